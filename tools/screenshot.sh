#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
source "$(dirname "$0")/xsession.sh"
start_xvfb
start_program "$program"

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
