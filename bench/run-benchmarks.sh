#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every benchmark in a Release tree of its own and runs them one after another.
# Arguments are passed to each benchmark, e.g. --benchmark_filter=Convert.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$source_dir/build-bench

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCHMARKS=ON \
    -DBUILD_TESTING=OFF >/dev/null
mapfile -t benchmarks < <(cmake --build "$build_dir" --target help |
    grep -o '[A-Za-z0-9_]*_bench\b' | sort -u)
if ((${#benchmarks[@]} == 0)); then
    echo "no benchmark targets found" >&2
    exit 1
fi
cmake --build "$build_dir" --parallel "$(nproc)" --target "${benchmarks[@]}"

for benchmark in "${benchmarks[@]}"; do
    echo "== $benchmark"
    "$build_dir/bench/$benchmark" "$@"
done
