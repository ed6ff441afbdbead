#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the program, its icons, desktop entry,
# file type and metainfo: present, where the desktop looks for them, and valid.
# Usage: check-install.sh <cmake> <build dir> <data source dir>
set -euo pipefail
cmake=$1
build_dir=$2
data_dir=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

share=$prefix/share
[[ -x $prefix/bin/velmora ]] || fail "bin/velmora is missing or not executable"
[[ -x $prefix/bin/velmora-convert ]] || fail "bin/velmora-convert is missing or not executable"
for table in cp866 koi8-r koi8-u iso-8859-5 mac-cyrillic koi8-7bit; do
    [[ -s $prefix/share/velmora/tables/$table.charset ]] || fail "the ready table $table.charset is missing"
done

# Each size in its own folder, and not some other size under its name.
for size in 16 32 48; do
    icon=$share/icons/hicolor/${size}x${size}/apps/velmora.png
    if [[ ! -f $icon ]]; then
        fail "$icon is missing"
    elif ! cmp -s "$icon" "$data_dir/icons/velmora-$size.png"; then
        fail "$icon is not velmora-$size.png"
    fi
done
[[ -f $share/icons/hicolor/scalable/apps/velmora.svg ]] || fail "scalable icon is missing"

desktop=$share/applications/velmora.desktop
metainfo=$share/metainfo/org.velmora.Velmora.metainfo.xml
mime=$share/mime/packages/velmora.xml
for file in "$desktop" "$metainfo" "$mime"; do
    [[ -f $file ]] || fail "$file is missing"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo"
xmllint --noout "$mime" || fail "$mime is not well-formed XML"

# The shared-mime-info database built from the entry must map *.charset to the type.
XDG_DATA_DIRS=$share update-mime-database "$share/mime" ||
    fail "update-mime-database rejects $mime"
grep -qx 'application/x-velmora-charset:\*\.charset' "$share/mime/globs" ||
    fail "the MIME database does not map *.charset to application/x-velmora-charset"
grep -qx 'application/x-velmora-charset text/plain' "$share/mime/subclasses" ||
    fail "application/x-velmora-charset is not a subclass of text/plain"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout OK"
