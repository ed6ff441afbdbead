#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program in a real X server: checks the title and the client size, types
# into the input area, copies the output area with Ctrl+A and Ctrl+C, compares the
# clipboard, then quits with Escape and expects exit status 0.
set -euo pipefail
program=$1
source "$(dirname "$0")/../../tools/xsession.sh"
start_xvfb
start_program "$program"

size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ "$size" == "1000x640" ]] || { echo "client size is $size, not 1000x640"; exit 1; }

# The menu bar is at most 30 pixels high, so these points lie inside the two text areas. The
# keys follow the click in the server's order once the window has the focus.
wait_until has_focus "$window" || { echo "the window does not get the focus"; exit 1; }
xdotool mousemove --window "$window" 250 200 click 1
xdotool type --delay 20 'Hello'
xdotool key Return
xdotool type --delay 20 'world 42'
expected=$'Hello\nworld 42'
copy_output_area "$expected" || { printf 'clipboard holds %q, expected %q\n' "$clipboard" "$expected"; exit 1; }

xdotool key Escape
quit() { ! kill -0 "$app" 2>/dev/null; }
wait_until quit || { echo "Escape did not quit"; exit 1; }
status=0
wait "$app" || status=$?
app=""
[[ $status -eq 0 ]] || { echo "exit status $status"; exit 1; }
echo "smoke test passed"
