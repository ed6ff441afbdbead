#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the velmora-convert benchmarks share, sourced by them: a Release build of the program in
# build-bench-cli ($cli), a work folder in /tmp removed on exit ($work), and the best and median
# of a list of times. The sourcing script names its work folder in $work_prefix.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench-cli"
work=$(mktemp -d "/tmp/${work_prefix:-velmora-bench}.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVELMORA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target velmora-convert -j "$(nproc)" >/dev/null
cli="$build/src/cli/velmora-convert"

best() { printf '%s\n' "$@" | sort -n | head -1; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
