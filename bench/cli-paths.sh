#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-convert's paths against its plainest one, on 1 GiB of text, run side by side: the
# Windows-1251 output without a width is the baseline, and each path is timed in turn with it:
#   - --encoding utf8 (the output is about twice the bytes);
#   - --width 80;
#   - --encoding utf8 --width 80.
# The text is Russian and Latin words in Windows-1251, lines ending in CR LF or LF, one in a
# hundred about a megabyte long. Builds velmora-convert in Release in build-bench-cli, or times
# PROGRAM when given; the output goes to /dev/null, so that the conversion is what is timed.
# Prints each path's best and median, and the median of its run-by-run ratios to the baseline.
# Usage: bench/cli-paths.sh [RUNS] [PROGRAM]
set -euo pipefail

runs=${1:-5}
work_prefix=velmora-bench-paths
source "$(dirname "$0")/cli-bench-setup.sh"
program=${2:-$cli}

# 16 MiB of lines repeated to 1 GiB.
python3 - "$work/text.txt" <<'PYTHON'
import random, sys
random.seed(1251)
russian = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
latin = "abcdefghijklmnopqrstuvwxyz0123456789"
lines, size = [], 0
while size < 16 << 20:
    words = random.randint(20, 200) if random.random() > 0.01 else 150000
    letters = russian if random.random() > 0.2 else latin
    line = " ".join("".join(random.choices(letters, k=random.randint(1, 10))) for _ in range(words))
    line += random.choice(".,!?;:«»—№") + random.choice(["\r\n", "\n"])
    encoded = line.encode("cp1251")
    lines.append(encoded)
    size += len(encoded)
block = b"".join(lines)[: 16 << 20]
with open(sys.argv[1], "wb") as out:
    for _ in range(64):
        out.write(block)
PYTHON

# Seconds of one run with the given options, on bash's own clock.
time_run() {
    local start end
    start=$EPOCHREALTIME
    "$program" "$@" "$work/text.txt" >/dev/null
    end=$EPOCHREALTIME
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.4f\n", end - start }'
}

compare() {
    local label=$1
    shift
    local plain=() timed=() ratios=()
    time_run --encoding cp1251 >/dev/null
    for _ in $(seq "$runs"); do
        local a b
        a=$(time_run --encoding cp1251)
        b=$(time_run "$@")
        plain+=("$a")
        timed+=("$b")
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", b / a }')")
    done
    printf '%s\n' "$label"
    printf '  %-28s best %6.3f s  median %6.3f s\n' "plain (cp1251, no width)" \
        "$(best "${plain[@]}")" "$(median "${plain[@]}")"
    printf '  %-28s best %6.3f s  median %6.3f s\n' "$*" "$(best "${timed[@]}")" \
        "$(median "${timed[@]}")"
    printf '  median ratio to plain: %sx\n' "$(median "${ratios[@]}")"
}

echo "1 GiB of CR LF and LF text, $runs runs each, alternating with the plain path"
compare "UTF-8 output:" --encoding utf8
compare "Cut at 80:" --encoding cp1251 --width 80
compare "UTF-8 output cut at 80:" --encoding utf8 --width 80
