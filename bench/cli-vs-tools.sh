#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-convert against tr and iconv on 64 MiB of text, run side by side.
#   - a one-character table (the QWERTY/ЯВЕРТЫ layout) against tr with the same mapping;
#   - the ready KOI8-R table against iconv -f koi8-r -t cp1251, as the output area shows
#     the file and, with --import-only, as the input area shows it (iconv's result).
# Builds velmora-convert in Release in build-bench-cli, writes its inputs and outputs in /tmp,
# runs each tool RUNS times, alternating, and prints the best and median times and the ratios
# of the best times. Usage: bench/cli-vs-tools.sh [RUNS]
set -euo pipefail

runs=${1:-7}
work_prefix=velmora-bench
source "$(dirname "$0")/cli-bench-setup.sh"

# 64 MiB of words and CR LF line ends: a 1 MiB random block repeated, Latin letters for the
# layout table, KOI8-R Russian for the KOI8-R table (only bytes iconv converts).
python3 - "$work" <<'EOF'
import random, sys
random.seed(1251)
def text(letters, codec):
    lines = []
    size = 0
    while size < 1 << 20:
        words = ("".join(random.choices(letters, k=random.randint(1, 10)))
                 for _ in range(random.randint(3, 12)))
        line = (" ".join(words) + random.choice(".,!?;:") + "\r\n").encode(codec)
        lines.append(line)
        size += len(line)
    return b"".join(lines)[: 1 << 20] * 64
folder = sys.argv[1]
latin = "abcdefghijklmnopqrstuvwxyz{|}~`ABCDEFGHIJ0123456789"
russian = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
open(f"{folder}/latin.txt", "wb").write(text(latin, "ascii"))
open(f"{folder}/koi8r.txt", "wb").write(text(russian, "koi8_r"))
EOF

# tr's sets: bytes 0x60 to 0x7E and what velmora-convert's layout table makes of them.
sources=$(printf '\\%03o' $(seq 96 126))
targets=$(printf '%b' "$sources" | "$cli" --layout upper | od -An -v -to1 |
    tr -s ' ' '\n' | sed '/^$/d; s/^/\\/' | tr -d '\n')

# Seconds of one run of the command line, its output going to $work/out.NAME. The clock is
# bash's own, so that no process is started around the command.
time_run() {
    local name=$1 input=$2 command=$3
    local start end
    start=$EPOCHREALTIME
    eval "$command" <"$input" >"$work/out.$name"
    end=$EPOCHREALTIME
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.4f\n", end - start }'
}

compare() {
    local label=$1 input=$2 name_a=$3 name_b=$4 cmd_a=$5 cmd_b=$6
    local times_a=() times_b=()
    for _ in $(seq "$runs"); do
        times_a+=("$(time_run "$name_a" "$input" "$cmd_a")")
        times_b+=("$(time_run "$name_b" "$input" "$cmd_b")")
    done
    local best_a best_b
    best_a=$(best "${times_a[@]}")
    best_b=$(best "${times_b[@]}")
    printf '%s\n' "$label"
    printf '  %-16s best %7.3f s  median %7.3f s\n' "$name_a" "$best_a" "$(median "${times_a[@]}")"
    printf '  %-16s best %7.3f s  median %7.3f s\n' "$name_b" "$best_b" "$(median "${times_b[@]}")"
    printf '  %s is %.2f times as fast as %s\n' "$name_a" "$(awk -v a="$best_a" -v b="$best_b" 'BEGIN { print b / a }')" "$name_b"
}

echo "64 MiB inputs, $runs runs each, alternating"
compare "One-character table (layout upper) against tr:" "$work/latin.txt" \
    velmora-convert tr '"$cli" --layout upper' 'tr "$sources" "$targets"'
cmp -s "$work/out.velmora-convert" "$work/out.tr" && echo "  outputs identical" ||
    echo "  OUTPUTS DIFFER"

compare "KOI8-R table against iconv:" "$work/koi8r.txt" \
    velmora-convert iconv '"$cli" --table "$root/tables/koi8-r.charset"' \
    'iconv -f koi8-r -t cp1251'
# The output area shows the file passed through the table twice; the input area, as
# --import-only writes it, is the file decoded once, which is what iconv gives.
compare "KOI8-R table with --import-only against iconv:" "$work/koi8r.txt" \
    velmora-import iconv '"$cli" --table "$root/tables/koi8-r.charset" --import-only' \
    'iconv -f koi8-r -t cp1251'
cmp -s "$work/out.velmora-import" "$work/out.iconv" && echo "  outputs identical" ||
    echo "  OUTPUTS DIFFER"
