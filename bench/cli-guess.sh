#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-convert --guess on 64 MiB of garbled Russian text, against the plain conversion.
#   - the guess alone (--candidates 10), which reads only the start of the file;
#   - a KOI8-R file: the winner is a byte table and goes through the block converter, timed
#     against --from koi8-r on the same file;
#   - 1 KiB of the KOI8-R text, --guess against --from koi8-r: what the search adds to the
#     start of a run;
#   - Windows-1251 text shown as Windows-1252 and saved as UTF-8, and UTF-8 text encoded
#     twice: the winner goes through UTF-8 and is undone block by block, timed against the
#     plain conversion of the same text in Windows-1251 written as UTF-8 (--utf8).
# Builds velmora-convert in Release in build-bench-cli, writes its inputs and outputs in /tmp,
# runs each command RUNS times, alternating, prints the best and median times, the
# throughput of the best run in MB/s of input, the peak memory of one run, and checks that
# each guess restored the original text. Usage: bench/cli-guess.sh [RUNS]
set -euo pipefail

runs=${1:-5}
work_prefix=velmora-guess-bench
source "$(dirname "$0")/cli-bench-setup.sh"
# For the run under /usr/bin/time that measures the peak memory.
export cli work

# 64 MiB of Russian sentences with CR LF line ends, a 1 MiB random block repeated, in
# Windows-1251 (the original), in KOI8-R, shown as Windows-1252 and saved as UTF-8, and as
# UTF-8 read as Windows-1251 and saved as UTF-8 again.
python3 - "$work" <<'PYTHON'
import random, sys
random.seed(1251)
words = ("привет мир как дела сегодня хорошая погода мы пойдём гулять в парк и на речку где "
         "много людей широкая электрификация южных губерний даст мощный толчок").split()
lines, size = [], 0
while size < 1 << 20:
    count = random.randint(3, 12)
    line = " ".join(random.choice(words) for _ in range(count)).capitalize()
    line += random.choice(".,!?") + "\r\n"
    lines.append(line)
    size += len(line)
text = "".join(lines)[: 1 << 20]
original = text.encode("cp1251")
# Python's Windows-1251 has no character for byte 0x98, which the UTF-8 of "И" holds;
# Velmora reads it as U+0098.
def as_cp1251(data):
    return "".join("\x98" if byte == 0x98 else bytes([byte]).decode("cp1251") for byte in data)
folder = sys.argv[1]
open(f"{folder}/original.txt", "wb").write(original * 64)
open(f"{folder}/koi8r.txt", "wb").write(text.encode("koi8_r") * 64)
open(f"{folder}/koi8r-1k.txt", "wb").write(text.encode("koi8_r")[:1024])
open(f"{folder}/latin.txt", "wb").write(original.decode("cp1252").encode("utf-8") * 64)
open(f"{folder}/twice.txt", "wb").write(as_cp1251(text.encode("utf-8")).encode("utf-8") * 64)
PYTHON

# Seconds of one run of the command line, its output going to $work/out.NAME.
time_run() {
    local name=$1 command=$2
    local start end
    start=$EPOCHREALTIME
    eval "$command" >"$work/out.$name"
    end=$EPOCHREALTIME
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.4f\n", end - start }'
}


# The best and median times of RUNS runs of each named command, run in turn.
declare -A best_of median_of
measure() {
    local -a names=("$@")
    local -A times=()
    for _ in $(seq "$runs"); do
        for name in "${names[@]}"; do
            times[$name]+=" $(time_run "$name" "${commands[$name]}")"
        done
    done
    for name in "${names[@]}"; do
        # shellcheck disable=SC2086 # the times are words on purpose
        best_of[$name]=$(best ${times[$name]})
        # shellcheck disable=SC2086
        median_of[$name]=$(median ${times[$name]})
    done
}

# NAME INPUT: the times, the throughput in MB of INPUT per second (none without INPUT: the
# guess reads only the start) and the peak memory.
report() {
    local name=$1 input=${2:-}
    local bytes=0 peak
    [[ -n $input ]] && bytes=$(stat -c %s "$input")
    peak=$(/usr/bin/time -f %M bash -c "${commands[$name]}" 2>&1 >/dev/null | tail -1)
    local throughput='                    '
    if ((bytes > 0)); then
        throughput=$(awk -v b="$bytes" -v t="${best_of[$name]}" \
            'BEGIN { printf "%6.0f MB/s of input", b / t / 1e6 }')
    fi
    printf '  %-22s best %6.3f s  median %6.3f s  %s  peak %4d MiB\n' \
        "$name" "${best_of[$name]}" "${median_of[$name]}" "$throughput" $((peak / 1024))
}

declare -A commands=(
    [guess-only]='"$cli" --guess --candidates 10 "$work/koi8r.txt"'
    [from-koi8-r]='"$cli" --from koi8-r "$work/koi8r.txt"'
    [guess-koi8-r]='"$cli" --guess "$work/koi8r.txt"'
    [plain-utf8]='"$cli" --utf8 "$work/original.txt"'
    [guess-latin]='"$cli" --guess "$work/latin.txt"'
    [guess-latin-utf8]='"$cli" --guess --utf8 "$work/latin.txt"'
    [guess-twice]='"$cli" --guess "$work/twice.txt"'
    [from-koi8-r-1k]='"$cli" --from koi8-r "$work/koi8r-1k.txt"'
    [guess-koi8-r-1k]='"$cli" --guess "$work/koi8r-1k.txt"'
)
echo "64 MiB of text, $runs runs each, alternating"
measure guess-only from-koi8-r guess-koi8-r plain-utf8 guess-latin guess-latin-utf8 guess-twice
echo "The guess alone:"
report guess-only
echo "A byte table, through the block converter:"
report from-koi8-r "$work/koi8r.txt"
report guess-koi8-r "$work/koi8r.txt"
printf '  the guess costs %.3f s of it; applying the table takes %.3f s against %.3f s\n' \
    "${best_of[guess-only]}" \
    "$(awk -v a="${best_of[guess-koi8-r]}" -v b="${best_of[guess-only]}" 'BEGIN { print a - b }')" \
    "${best_of[from-koi8-r]}"
echo "Through UTF-8, undone block by block:"
report plain-utf8 "$work/original.txt"
report guess-latin "$work/latin.txt"
report guess-latin-utf8 "$work/latin.txt"
report guess-twice "$work/twice.txt"

for name in guess-koi8-r guess-latin guess-twice; do
    cmp -s "$work/out.$name" "$work/original.txt" && echo "  $name: original restored" ||
        echo "  $name: OUTPUT DIFFERS"
done
echo "1 KiB of KOI8-R text: the start of a run and the search, against the plain conversion:"
measure from-koi8-r-1k guess-koi8-r-1k
report from-koi8-r-1k
report guess-koi8-r-1k
printf '  --guess takes %.2f times as long as --from koi8-r\n' \
    "$(awk -v a="${best_of[guess-koi8-r-1k]}" -v b="${best_of[from-koi8-r-1k]}" 'BEGIN { print a / b }')"

cmp -s "$work/out.guess-latin-utf8" "$work/out.plain-utf8" &&
    echo "  guess-latin-utf8: the original in UTF-8" || echo "  guess-latin-utf8: OUTPUT DIFFERS"
