#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks that the installed velmora-convert finds
# the ready tables under its own prefix, a table added there included.
# Usage: check-installed-tables.sh <cmake> <build dir>
set -euo pipefail
cmake=$1
build_dir=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null
program=$prefix/bin/velmora-convert
tables=$prefix/share/velmora/tables
printf '065=Z\r\n' >"$tables/zz-added.charset"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

listed=$("$program" --list-tables) || fail "--list-tables failed"
for table in "$tables"/*.charset; do
    name=$(basename "$table" .charset)
    grep -q "^$name " <<<"$listed" || fail "--list-tables does not list $name"
done
grep -qx 'zz-added  *text written in zz-added' <<<"$listed" ||
    fail "an added table is not listed with the plain line: $listed"
[[ $(printf 'AB' | "$program" --from zz-added) == ZB ]] || fail "--from does not find an added table"
[[ $(printf '\xf0' | "$program" --from koi8-r --encoding utf8) == П ]] ||
    fail "--from koi8-r does not decode KOI8-R"
[[ $(cd / && printf 'A' | "$program" --table zz-added) == Z ]] ||
    fail "--table NAME does not find an installed table"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed ready tables OK"
