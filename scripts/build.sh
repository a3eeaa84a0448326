#!/usr/bin/env bash
# Set-up and build: installs the Debian packages the build needs (when missing),
# configures in Release and builds the deliverables, then installs them for the
# current user (~/.vst3/VARNOK.vst3, ~/.vst/VARNOK.so).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VARNOK_BUILD_DIR:-$root/build}"

mapfile -t packages < <(grep -v '^\s*#' "$root/scripts/packages.txt" | sed '/^\s*$/d')
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"

# The Windows libraries build alongside the Linux plug-ins: their configure
# scripts run on one core, which the Linux build then keeps busy.
deps_pid=""
if [ "${VARNOK_WINDOWS:-1}" = 1 ]; then
    mkdir -p "$build_dir"
    "$root/scripts/build_windows_deps.sh" >"$build_dir/windows-deps.log" 2>&1 &
    deps_pid=$!
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --target VARNOK_VST3 VARNOK_VST -j "$jobs"

if [ -n "$deps_pid" ] && ! wait "$deps_pid"; then
    cat "$build_dir/windows-deps.log" >&2
    echo "The Windows libraries did not build (log above)." >&2
    exit 1
fi

bundle="$build_dir/plugin/VARNOK_artefacts/Release/VST3/VARNOK.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/VARNOK.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/VARNOK.vst3"

module="$build_dir/plugin/VARNOK_artefacts/Release/VST/VARNOK.so"
mkdir -p "$HOME/.vst"
cp "$module" "$HOME/.vst/VARNOK.so"
echo "Installed $HOME/.vst/VARNOK.so"

# The 64-bit Windows deliverables, cross-built from the same sources
# (VARNOK_WINDOWS=0 skips them).
if [ "${VARNOK_WINDOWS:-1}" = 1 ]; then
    "$root/scripts/build_windows.sh"
fi
