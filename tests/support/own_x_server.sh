#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own:
#   own_x_server.sh <program> [arguments...]
# The windowed tests read their windows back from the server and move its
# pointer, so a window or the pointer of another program sharing a screen
# would show in what they compare. Each program therefore gets a fresh Xvfb,
# and ctest may run them side by side. Xvfb picks a free display number itself
# (-displayfd), so parallel starts never race for one; -terminate ends the
# server with its last client, should this script itself be killed.
# Without Xvfb the program runs on the current DISPLAY, shared, as before.
set -uo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
    if [ -n "${DISPLAY:-}" ]; then
        echo "own_x_server.sh: no Xvfb, running on the shared display $DISPLAY" >&2
        exec "$@"
    fi
    echo "own_x_server.sh: needs Xvfb (Debian package xvfb) or a DISPLAY" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/varnok-x.XXXXXX")"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$work/display" 2>"$work/log" &
server=$!
cleanup() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Xvfb writes the number once it accepts connections; a server that fails
# closes the pipe without writing one.
number=""
read -r number <"$work/display"
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "own_x_server.sh: Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
fi

export DISPLAY=":$number"
unset XAUTHORITY
"$@"
