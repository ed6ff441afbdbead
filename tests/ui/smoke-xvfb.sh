#!/usr/bin/env bash
# Runs the real program in a real X server: checks the title and the client size, types
# into the input area, copies the output area with Ctrl+A and Ctrl+C, compares the
# clipboard, then quits with Escape and expects exit status 0.
set -euo pipefail
program=$1
work=$(mktemp -d)
cleanup() {
    [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

"$program" >"$work/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Velmora 1\.3$' 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "no window titled 'Velmora 1.3'"; cat "$work/app.log"; exit 1; }

size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ "$size" == "1000x640" ]] || { echo "client size is $size, not 1000x640"; exit 1; }

# The menu bar is at most 30 pixels high, so these points lie inside the two text areas.
xdotool mousemove --window "$window" 250 200 click 1
sleep 0.3
xdotool type --delay 20 'Hello'
xdotool key Return
xdotool type --delay 20 'world 42'
sleep 0.3
xdotool mousemove --window "$window" 750 200 click 1
sleep 0.3
xdotool key ctrl+a
sleep 0.2
xdotool key ctrl+c
sleep 0.5
clipboard=$(xclip -o -selection clipboard)
expected=$'Hello\nworld 42'
[[ "$clipboard" == "$expected" ]] || { printf 'clipboard holds %q, expected %q\n' "$clipboard" "$expected"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "Escape did not quit"; exit 1; fi
status=0
wait "$app" || status=$?
app=""
[[ $status -eq 0 ]] || { echo "exit status $status"; exit 1; }
echo "smoke test passed"
