#!/usr/bin/env bash
# What VARNOK's editors cost Ardour 7 after their windows were closed: a
# session of N tracks with one VARNOK VST3 each, on Ardour's Dummy backend,
# under its own Xvfb and window manager. Ardour hides a plug-in window when it
# is closed and keeps the editor, so a closed editor that goes on working
# costs the host for the rest of the session.
#
# In one Ardour process it measures the session as loaded (no editor ever
# opened), then opens every instance's window from the mixer, closes it again,
# and measures once more: each time the CPU of Ardour's process (utime+stime,
# percent of one core) and the wake-ups a second of its threads (voluntary and
# involuntary context switches), the busiest threads by name. A measurement
# tool for a developer's machine, not a test: it prints figures, asserts
# nothing, and the machine's load shows in them.
#
# usage: scripts/ardour_editor_idle.sh <VARNOK.vst3> [seconds=10] [instances=8] [runs=3]
# PLUGIN_NAME=VarnokPlain with bench/host/plain's bundle measures a plain JUCE
# plug-in the same way, for what the framework itself costs.
set -euo pipefail

bundle=${1:?usage: $0 <VARNOK.vst3> [seconds] [instances] [runs]}
seconds=${2:-10}
instances=${3:-8}
runs=${4:-3}
name=${PLUGIN_NAME:-VARNOK}
bundle=$(cd "$bundle" && pwd)

missing=()
for tool in ardour:ardour ardour7-lua:ardour Xvfb:xvfb openbox:openbox xdotool:xdotool xwininfo:x11-utils; do
    command -v "${tool%%:*}" > /dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing tools; install them with: apt-get install ${missing[*]}" >&2
    exit 2
fi

work=$(mktemp -d /tmp/varnok-ardour.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private HOME: Ardour's configuration, its plug-in cache and the bundle.
export HOME=$work/home
mkdir -p "$HOME/.vst3" "$HOME/.config/ardour7"
# Timestamps kept: Ardour takes the scanner's cache only when it is newer
# than the module, to the second, and a copy made in the same second as the
# scan would not be.
cp -a "$bundle" "$HOME/.vst3/"
find "$HOME/.vst3" -exec touch -d '-1 minute' {} +
# Been here before: no first-run wizard. The Dummy backend offered (it is
# hidden by default) and the engine started without asking where it can be.
touch "$HOME/.config/ardour7/.a7"
cat > "$HOME/.config/ardour7/config" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
</Ardour>
EOF
export ARDOUR_TRY_AUTOSTART_ENGINE=1
# Its VST3 scanner runs outside the wrapper script that sets the path.
export LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$work/openbox.log" 2>&1 &
pids+=($!)

# Ardour itself only reads the scanner's cache; index the bundle first.
/usr/lib/ardour7/ardour-vst3-scanner -q -f "$HOME/.vst3/${bundle##*/}" > "$work/scan.log" 2>&1 || {
    cat "$work/scan.log" >&2
    exit 1
}

echo "making a session of $instances tracks, one $name each" >&2
cat > "$work/make.lua" << EOF
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = create_session("$work/sess", "sess", 48000)
if not s then print("no session") os.exit(1) end
-- new_plugin finds a plug-in by its name as well as by its ID.
local id = "$name"
local tracks = s:new_audio_track(2, 2, nil, $instances, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
for t in tracks:iter() do
  local p = ARDOUR.LuaAPI.new_plugin(s, id, ARDOUR.PluginType.VST3, "")
  if p:isnil() then print("$name VST3 not found") os.exit(1) end
  t:add_processor_by_index(p, 0, nil, true)
end
s:save_state("", false, false, false, false, false)
close_session()
EOF
ardour7-lua "$work/make.lua" > "$work/make.log" 2>&1 || { cat "$work/make.log" >&2; exit 1; }

echo "starting Ardour" >&2
ardour -a -n "$work/sess/sess.ardour" > "$work/ardour.log" 2>&1 &
ardour=$!
pids+=($ardour)

# One line per thread: tid name switches (voluntary + involuntary); then
# "cpu <clock ticks>" for the whole process.
snapshot() {
    local task
    for task in /proc/"$ardour"/task/*; do
        awk -v tid="${task##*/}" -v name="$(tr ' ' _ < "$task/comm" 2> /dev/null)" \
            '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print tid, name, n }' "$task/status" 2> /dev/null || true
    done
    awk '{ print "cpu", $14 + $15 }' /proc/"$ardour"/stat
}

# measure <label>: CPU and wake-ups over `seconds`, the busiest threads too.
measure() {
    local before after
    before=$(snapshot)
    local t0 t1
    t0=$(date +%s.%N)
    sleep "$seconds"
    after=$(snapshot)
    t1=$(date +%s.%N)
    awk -v label="$1" -v dt="$(echo "$t1 - $t0" | bc -l)" -v hz="$(getconf CLK_TCK)" '
        FNR == NR { if ($1 == "cpu") c0 = $2; else { n0[$1] = $3; name[$1] = $2 } next }
        $1 == "cpu" { c1 = $2; next }
        ($1 in n0) { d = ($3 - n0[$1]) / dt; total += d; byName[$2] += d }
        END {
            printf "%-28s %6.2f %% of a core  %8.1f wake-ups/s\n", label, 100 * (c1 - c0) / hz / dt, total
            for (n in byName) if (byName[n] >= 5) printf "    %-24s %8.1f wake-ups/s\n", n, byName[n]
        }' <(echo "$before") <(echo "$after")
}

# The newest visible window whose title matches.
window() { { xdotool search --onlyvisible --name "$1" 2> /dev/null || true; } | tail -1; }
shown() { [ -n "$(window "$1")" ]; }
waitFor() { # waitFor <what> <command...>: until the command succeeds, 120 s at most
    local what=$1
    shift
    for _ in $(seq 1200); do
        [ -n "${ardour:-}" ] && alive
        "$@" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "gave up waiting for $what" >&2
    exit 1
}
alive() { kill -0 "$ardour" 2> /dev/null || { echo "Ardour has exited; its log: $work/ardour.log" >&2; tail -20 "$work/ardour.log" >&2; exit 1; }; }
geometry() { # geometry <window>: X=, Y= of its position
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# Through the dialogs to the session's window. The positions inside the
# Audio/MIDI Setup dialog (its backend menu, the Dummy entry, Start) and the
# mixer's strips below are those of Ardour 7.3's default theme at 1920x1080.
main=""
for _ in $(seq 600); do
    alive
    main=$(window '^\*?sess - Ardour')
    [ -n "$main" ] && break
    setup=$(window '^Audio/MIDI Setup$')
    if [ -n "$setup" ]; then
        geometry "$setup"
        xdotool mousemove $((X + 286)) $((Y + 29)) click 1
        sleep 1
        xdotool mousemove $((X + 266)) $((Y + 74)) click 1
        sleep 1
        xdotool mousemove $((X + 497)) $((Y + 331)) click 1
        sleep 3
        continue
    fi
    # An untitled message box ("Engine I/O device has changed ..."): OK.
    for w in $(xdotool search --onlyvisible --classname 'ardour' 2> /dev/null || true); do
        if [ -z "$(xdotool getwindowname "$w" 2> /dev/null || true)" ]; then
            xdotool windowactivate --sync "$w" key Return || true
        fi
    done
    sleep 0.2
done
[ -n "$main" ] || { echo "no session window" >&2; exit 1; }
xdotool windowactivate --sync "$main" key alt+m
sleep 5
geometry "$main"

echo "Ardour 7 with $instances $name VST3 instances (${bundle}), $runs runs of $seconds s" >&2
for run in $(seq "$runs"); do measure "no editor ever opened, run $run"; done

for k in $(seq 0 $((instances - 1))); do
    alive
    xdotool mousemove $((X + 329 + 110 * k)) $((Y + 186)) click --repeat 2 --delay 80 1
    waitFor "the window of T $((k + 1))" shown "^T $((k + 1)): $name"
    plugin=$(window "^T $((k + 1)): $name")
    sleep 2 # shown and painted for a moment, as a user would look at it
    # Closed the way the user closes it: through the window manager, which
    # asks Ardour; Ardour hides the window and keeps the editor.
    xdotool windowactivate --sync "$plugin" key alt+F4
    waitFor "T $((k + 1))'s window to close" bash -c "! xdotool search --onlyvisible --name '^T $((k + 1)): $name'"
    alive
done
sleep 5
for run in $(seq "$runs"); do
    alive
    measure "each editor opened once and closed, run $run"
done
alive
echo "Ardour still running after all windows closed" >&2
