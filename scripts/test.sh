#!/usr/bin/env bash
# Builds every test and runs them all through ctest (editor and host tests
# under a virtual X display when there is no display).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VARNOK_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"

# The Windows deliverables and their test programs, run under Wine by ctest
# (VARNOK_WINDOWS=0 skips them).
windows_tree=""
if [ "${VARNOK_WINDOWS:-1}" = 1 ]; then
    "$root/scripts/build_windows.sh" tests
    windows_tree="$build_dir/windows"
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVARNOK_WINDOWS_BUILD_DIR="$windows_tree"
cmake --build "$build_dir" -j "$jobs"

ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure -j "$jobs")

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
    "${ctest_cmd[@]}"
fi
