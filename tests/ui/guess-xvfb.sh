#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program in a real X server under openbox: copies text that Windows-1251 text
# read as Windows-1252 made of a Russian text, pastes it into the input area, finds "Подбор" as
# the menu that Right opens after "Текст", opens "Подбор" > "Подобрать таблицу..." with the
# mouse, closes the dialog with Escape, which must not quit,
# opens it again, clicks "Применить" for the best candidate, and reads the output area back
# through the clipboard. Then pastes a text of which one line was pasted garbled, clicks the
# repair by lines and "Применить", and reads the output area back. Then quits with Escape and
# expects status 0.
set -euo pipefail
program=$1
source "$(dirname "$0")/../../tools/xsession.sh"

openbox=""
guess_cleanup() {
    [[ -n "$openbox" ]] && kill "$openbox" 2>/dev/null || true
    xsession_cleanup
}
trap guess_cleanup EXIT

fail() {
    echo "$1"
    cat "$xsession_work/app.log" 2>/dev/null || true
    exit 1
}

start_xvfb
openbox --sm-disable >"$xsession_work/openbox.log" 2>&1 &
openbox=$!
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until managed || fail "openbox does not manage the screen"
start_program "$program"

expected=$'Привет, мир!\nЭто проверка текста.\nСъешь же ещё этих мягких французских булок, да выпей чаю.'
garble=$(printf '%s' "$expected" | iconv -f UTF-8 -t CP1251 | iconv -f CP1252 -t UTF-8)
# xclip stays in the background serving the text until another client takes the clipboard.
printf '%s' "$garble" | xclip -selection clipboard -i
has_garble() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$garble" ]]; }
wait_until has_garble || fail "the clipboard does not hold the garble"

# The keys follow the click in the server's order once the window has the focus.
wait_until has_focus "$window" || fail "the window does not get the focus"
xdotool mousemove --window "$window" 250 200 click 1
xdotool key ctrl+v

# The program's open menu: "X Y WIDTH HEIGHT" of its visible override-redirect window.
open_menu() {
    local id info
    for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        info=$(xwininfo -id "$id")
        if grep -q 'Override Redirect State: yes' <<<"$info"; then
            awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                 /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}' <<<"$info"
            return 0
        fi
    done
    return 1
}
menu_open() { open_menu >/dev/null; }

# "Текст" opens at about 120 pixels from the window's left edge, the popup below a title where
# the title begins; Right in its open menu opens the next title, "Подбор".
read -r left _ < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} END {print x}')
xdotool mousemove --window "$window" 133 10 click 1
wait_until menu_open || fail "\"Текст\" does not open"
read -r text_x _ < <(open_menu)
beyond_text() { local x; read -r x _ < <(open_menu) && (( x > text_x )); }
xdotool key Right
wait_until beyond_text || fail "Right in \"Текст\" opens no menu beyond it"
read -r px _ _ ph < <(open_menu)
(( px - left > 150 )) || fail "the menu after \"Текст\" opens at x $((px - left))"
# Its one entry fills the menu.
(( ph < 60 )) || fail "the menu after \"Текст\" is $ph pixels high, more than one entry"
title_x=$((px - left + 12))
xdotool key Escape
menu_closed() { ! menu_open; }
wait_until menu_closed || fail "the menu stays open after Escape"

dialog=""
find_dialog() { dialog=$(xdotool search --onlyvisible --name '^Подбор таблицы$' 2>/dev/null | head -n 1) && [[ -n "$dialog" ]]; }
dialog_gone() { ! xdotool search --onlyvisible --name '^Подбор таблицы$' >/dev/null 2>&1; }
# Clicks "Подбор", then its entry, and waits until the dialog has the focus.
open_dialog() {
    xdotool mousemove --window "$window" "$title_x" 10 click 1
    wait_until menu_open || fail "\"Подбор\" does not open"
    local x y w h
    read -r x y w h < <(open_menu)
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    wait_until find_dialog || fail "no dialog titled \"Подбор таблицы\""
    wait_until has_focus "$dialog" || fail "the dialog does not get the focus"
}

# Escape closes the dialog and leaves the program running.
open_dialog
xdotool key Escape
wait_until dialog_gone || fail "Escape does not close the dialog"
# The main window gets the keys back unless the Escape went on to it and quit the program.
wait_until has_focus "$window" && kill -0 "$app" 2>/dev/null ||
    fail "Escape in the dialog quit the program"

open_dialog
# "Применить" is the button at 750, 478, 95 x 30 of the dialog; the best row is chosen.
xdotool mousemove --window "$dialog" 797 493 click 1
wait_until dialog_gone || fail "the dialog stays open after \"Применить\""

copy_output_area "$expected" ||
    fail "$(printf 'the output area holds %q, expected %q' "$clipboard" "$expected")"

# Lines pasted as UTF-8 read as Windows-1251 among right ones: the first row restores those
# lines alone; it is clicked, then "Применить".
right=$'Съешь же ещё этих мягких французских булок, да выпей чаю.'
pasted=$'Широкая электрификация южных губерний даст мощный толчок.'
mixed_expected="$right"$'\n'"$pasted"$'\n'"$right"
mixed="$right"$'\n'"$(printf '%s' "$pasted" | iconv -f CP1251 -t UTF-8)"$'\n'"$right"
printf '%s' "$mixed" | xclip -selection clipboard -i
has_mixed() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$mixed" ]]; }
wait_until has_mixed || fail "the clipboard does not hold the mixed text"
xdotool mousemove --window "$window" 250 200 click 1
xdotool key ctrl+a ctrl+v
sleep 0.3
open_dialog
# The first row of the list at 280, 62 of the dialog, under the header.
xdotool mousemove --window "$dialog" 450 110 click 1
xdotool mousemove --window "$dialog" 797 493 click 1
wait_until dialog_gone || fail "the dialog stays open after \"Применить\" on the repair by lines"
copy_output_area "$mixed_expected" ||
    fail "$(printf 'the output area holds %q, expected %q' "$clipboard" "$mixed_expected")"

xdotool key Escape
quit() { ! kill -0 "$app" 2>/dev/null; }
wait_until quit || fail "Escape did not quit"
status=0
wait "$app" || status=$?
app=""
[[ $status -eq 0 ]] || fail "exit status $status"
echo "guess test under openbox passed"
