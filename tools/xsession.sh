# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the program in an X server of its own: starts Xvfb and the
# program, finds its window, and stops both when the script exits.
# After start_program PROGRAM: $window is the window's id, $app the program's process id.

xsession_work=$(mktemp -d)
xsession_cleanup() {
    [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$xsession_work"
}
trap xsession_cleanup EXIT

start_xvfb() {
    # The server picks a free display itself and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$xsession_work/display" \
        >"$xsession_work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [[ -s "$xsession_work/display" ]] && break; sleep 0.1; done
    [[ -s "$xsession_work/display" ]] || { echo "Xvfb did not start"; cat "$xsession_work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n 1 "$xsession_work/display")" QT_QPA_PLATFORM=xcb
}

start_program() {
    "$1" >"$xsession_work/app.log" 2>&1 &
    app=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Velmora 1\.3$' 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] || { echo "no window titled 'Velmora 1.3'"; cat "$xsession_work/app.log"; exit 1; }
}

# Polls "$@" every 0.1 s until it succeeds, for up to 10 s, as long as a busy machine needs.
wait_until() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}

# Whether the X server gives the keys to window $1.
has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# Copies the whole output area (a click into it, Ctrl+A, Ctrl+C) and waits until the clipboard
# holds $1; $clipboard is what it last held. The program handles the click and the keys in the
# order the server sends them, and serves the clipboard once it has handled them.
copy_output_area() {
    local expected=$1
    xdotool mousemove --window "$window" 750 200 click 1
    xdotool key ctrl+a ctrl+c
    clipboard=""
    holds_expected() {
        clipboard=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ "$clipboard" == "$expected" ]]
    }
    wait_until holds_expected
}
