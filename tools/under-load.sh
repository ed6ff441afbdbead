#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with every core busy, as on a loaded CI machine: one busy loop per core that
# this process may use, started here and stopped when the command ends. The command gets at
# most SECONDS; then it is stopped, and killed 10 seconds later if it is still running.
# Usage: under-load.sh SECONDS COMMAND...
set -uo pipefail
limit=$1
shift
loops=()
stop_loops() { [[ ${#loops[@]} -eq 0 ]] || kill "${loops[@]}" 2>/dev/null; }
trap stop_loops EXIT
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    loops+=("$!")
done
status=0
timeout --kill-after=10 "$limit" "$@" || status=$?
[[ $status -ne 124 ]] || echo "under-load.sh: $* did not finish in $limit s"
exit "$status"
