#!/bin/sh
# Compiler launcher of the sanitizer build (-DVARNOK_SANITIZE=ON).
#   sanitize-compile.sh <stock JUCE modules folder> <compiler command...>
# Every source is compiled with AddressSanitizer and UndefinedBehaviorSanitizer
# except Debian's stock JUCE modules under the given folder (and the build
# tree's patched copy of juce_gui_basics, whose fixes lie in its platform
# window code, not the code under test there): those keep the
# Release tree's exact command line, so ccache hands back the objects that
# tree already compiled instead of compiling them a second time. Line tables
# (-g1) are all a sanitizer report needs for its file:line frames.
stock="$1"
shift
src=""
prev=""
for arg in "$@"; do
    [ "$prev" = "-c" ] && src="$arg"
    prev="$arg"
done
case "$src" in
    "$stock"/*|*/juce-patched/juce_gui_basics/*) exec "$@" ;;
    *) exec "$@" -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1 ;;
esac
