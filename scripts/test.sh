#!/usr/bin/env bash
# Checks the layout of our sources; builds every test and runs them all
# through ctest; compiles the DSP library with clang; then builds the
# processor, state and host tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer in a directory of their own and runs them there
# (cmake/VarnokSanitizers.cmake: the stock JUCE modules stay uninstrumented).
# The Linux programs that map windows start an Xvfb of their own each
# (tests/support/own_x_server.sh), so they run side by side; everything else
# runs on the current display, or on one virtual display when there is none
# (the Wine programs open their windows there).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VARNOK_BUILD_DIR:-$root/build}"
sanitize_dir="${VARNOK_SANITIZE_BUILD_DIR:-$build_dir-sanitize}"
jobs="$(nproc 2>/dev/null || echo 2)"

with_display() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        "$@"
    fi
}

# Our sources as .clang-format lays them out (seconds; fails first).
"$root/scripts/check_format.sh"

# The Windows deliverables and their test programs, run under Wine by ctest
# (VARNOK_WINDOWS=0 skips them).
windows_tree=""
if [ "${VARNOK_WINDOWS:-1}" = 1 ]; then
    "$root/scripts/build_windows.sh" tests
    windows_tree="$build_dir/windows"
    # The Wine tests keep one wine server up for the whole run.
    trap '"$root/tests/windows/run_under_wine.sh" --stop' EXIT
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVARNOK_WINDOWS_BUILD_DIR="$windows_tree"
cmake --build "$build_dir" -j "$jobs"
with_display ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

# The DSP library once with clang, warnings as errors, unoptimised: the fuzz
# build is clang's, and nothing else would notice code that only GCC accepts.
clang_dir="${VARNOK_CLANG_BUILD_DIR:-$build_dir-clang}"
CC=clang CXX=clang++ cmake -S "$root" -B "$clang_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 \
    -DVARNOK_BUILD_TESTS=OFF >/dev/null
cmake --build "$clang_dir" -j "$jobs" --target varnok_dsp

# Any sanitizer report aborts the test process, so ctest fails on it.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cmake -S "$root" -B "$sanitize_dir" -DCMAKE_BUILD_TYPE=Release -DVARNOK_SANITIZE=ON
cmake --build "$sanitize_dir" -j "$jobs" --target varnok_processor_tests varnok_processor_plain_tests varnok_host_tests
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$jobs" -R '^(processor|processor_plain|host_vst3|host_vst2)$'
