#!/usr/bin/env bash
# Our C++ sources as .clang-format lays them out: exits non-zero and names
# every file that differs. `scripts/check_format.sh --fix` rewrites them.
# Our own VST 2.4 declarations (plugin/vst2sdk) keep the interface's layout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files '*.cpp' '*.h'
    else
        find bench dsp editor platform plugin processor resources tests tools \( -name '*.cpp' -o -name '*.h' \) | sort
    fi
}
mapfile -t files < <(list_sources | grep -v '^plugin/vst2sdk/')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

status=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f (scripts/check_format.sh --fix)" >&2
        status=1
    fi
done
exit $status
