#!/usr/bin/env bash
# Cross-builds the 64-bit Windows deliverables with MinGW-w64: the VST3 bundle
# (VARNOK.vst3/Contents/x86_64-win/VARNOK.vst3) and the VST2 VARNOK.dll, from
# the same sources as the Linux ones.
#
#   build_windows.sh           the two deliverables
#   build_windows.sh tests     also the host and DSP test programs that run under Wine
#
# The tree is <build dir>/windows; the libraries come from
# scripts/build_windows_deps.sh (built once per machine, in the user's cache).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VARNOK_BUILD_DIR:-$root/build}"
windows_dir="$build_dir/windows"
jobs="${VARNOK_JOBS:-$(nproc 2>/dev/null || echo 2)}"

targets=(VARNOK_VST3 VARNOK_VST)
[ "${1:-}" = tests ] && targets+=(varnok_host_tests varnok_dsp_tests)

prefix="$("$root/scripts/build_windows_deps.sh" | tail -n 1)"

# A new library prefix invalidates every library path the tree has cached.
cache_file="$windows_dir/CMakeCache.txt"
if [ -f "$cache_file" ] && ! grep -q "^VARNOK_WINDOWS_DEPS_PREFIX:[A-Z]*=$prefix\$" "$cache_file"; then
    rm -f "$cache_file"
fi

cmake -S "$root" -B "$windows_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MinGW-w64-x86_64.cmake" \
    -DVARNOK_WINDOWS_DEPS_PREFIX="$prefix" -DVARNOK_BUILD_TESTS=OFF \
    -DJUCE_DIR="$(dirname "$(ls /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake | head -n 1)")" >/dev/null
cmake --build "$windows_dir" --target "${targets[@]}" -j "$jobs"

artefacts="$windows_dir/plugin/VARNOK_artefacts/Release"
echo "Built $artefacts/VST3/VARNOK.vst3"
echo "Built $artefacts/VST/VARNOK.dll"
