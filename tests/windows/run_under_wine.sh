#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, in a prefix kept in the user's
# cache folder (its first start takes a while, so every clone shares it).
#   run_under_wine.sh <program.exe> [arguments...]
#   run_under_wine.sh --stop     ends the prefix's wine server (scripts/test.sh)
# Arguments that name existing files or folders, and the render files the
# cross-build render test is given in the environment, are handed over as
# paths on Wine's Z: drive.
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/varnok"
export WINEPREFIX="$cache/wine64-prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ "${1:-}" = --stop ]; then
    if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    exit 0
fi

mkdir -p "$cache"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.varnok-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.varnok-ready"
    fi
    # One wine server that stays up while ctest starts the programs one after
    # another: Debian's wineserver ends the moment its last program does
    # (-p0), and a program starting just then failed to connect ("recvmsg:
    # Connection reset by peer"). scripts/test.sh ends it (--stop). Wine's
    # own processes (services, the desktop) live as long as the server and
    # keep the output of the program that started them: started here, on
    # /dev/null, they hold no test's output pipe (ctest would wait for it),
    # nor this lock.
    if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$cache/wine64-prefix.lock"

windows_path() { echo "Z:${1//\//\\}"; }
for v in VARNOK_RENDER_WRITE VARNOK_RENDER_COMPARE; do
    if [ -n "${!v:-}" ]; then export "$v=$(windows_path "${!v}")"; fi
done

# The program runs in this very process once wine has replaced the shell, so
# its tests find its threads under /proc/$$.
export VARNOK_WINE_UNIX_PID=$$

program="$1"
shift
args=()
for a in "$@"; do
    if [[ "$a" == /* && -e "$a" ]]; then args+=("$(windows_path "$a")"); else args+=("$a"); fi
done
exec wine "$program" "${args[@]}"
