#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window started with a table file, under Xvfb: the time from the start until the window
# takes a key (Escape, pressed until the program ends; a message box takes one press more) and
# the peak memory, from /usr/bin/time. The files: a small table (the baseline), one slot of
# 65 MiB, 200 MB of ordinary lines, and 256 slots filled to a cell's bound (4 KiB each).
# Usage: bench/window-table-file.sh [PROGRAM], PROGRAM build/src/ui/velmora by default.
set -euo pipefail
program=$(realpath "${1:-build/src/ui/velmora}")
source "$(dirname "$0")/../tools/xsession.sh"
start_xvfb

python3 - "$xsession_work" <<'PYTHON'
import sys
folder = sys.argv[1]
open(f"{folder}/small.charset", "wb").write(b"065=Z\r\n")
open(f"{folder}/slot-65mib.charset", "wb").write(b"065=" + b"W" * (65 << 20) + b"\r\n")
table = b"".join(b"%03d=%c\r\n" % (i, 65 + i % 26) for i in range(256))
open(f"{folder}/table-200mb.charset", "wb").write(table * (200_000_000 // len(table) + 1))
with open(f"{folder}/cells-4kib.charset", "wb") as full:
    for i in range(256):
        full.write(b"%03d=" % i + bytes([65 + i % 26]) * 4096 + b"\r\n")
PYTHON

printf '%-20s %10s %12s\n' file seconds "peak MB"
for name in small slot-65mib table-200mb cells-4kib; do
    /usr/bin/time -f '%e %M' -o "$xsession_work/time" "$program" "$xsession_work/$name.charset" \
        >/dev/null 2>&1 &
    app=$!
    while kill -0 "$app" 2>/dev/null; do
        xdotool key Escape 2>/dev/null || true
        sleep 0.05
    done
    wait "$app" || true
    app=""
    # A program that fails has a line about it before the figures.
    read -r seconds kilobytes < <(tail -n 1 "$xsession_work/time")
    note=$(head -n -1 "$xsession_work/time")
    printf '%-20s %10s %12d %s\n' "$name" "$seconds" $((kilobytes / 1024)) "$note"
done
