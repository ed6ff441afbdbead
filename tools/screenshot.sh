#!/usr/bin/env bash
# Makes docs/screenshot.png: starts the built program in an X server of its own, types a
# line of KOI-7 text, applies "qwerty/яверты" from the "Текст" menu and photographs the
# window. Run by hand after `make test` (needs Xvfb, xdotool and ImageMagick's `import`).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/src/ui/velmora}
output=${2:-docs/screenshot.png}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
"$program" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Velmora' 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the window did not appear"; exit 1; }

# KOI-7 puts the Cyrillic letters on the Latin ones: this reads "здравствуй, мир! это текст...".
xdotool mousemove --window "$window" 250 150 click 1
sleep 0.3
xdotool type --delay 15 'zdrawstwuj, mir! |to tekst w kodirowke koi-7.'
sleep 0.3
# "Текст" is the third menu; "qwerty/яверты" is its fifth entry.
xdotool mousemove --window "$window" 142 8 click 1
sleep 0.5
xdotool key Down Down Down Down Down Return
sleep 0.5
xdotool mousemove --window "$window" 990 630
sleep 0.3
import -window "$window" "$output"
echo "wrote $output"
