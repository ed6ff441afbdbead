#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks the program, its icons, desktop entry,
# file type, metainfo, manual pages and the completion of velmora-convert: present, where
# the desktop, man and bash-completion look for them, and valid.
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
# The entry declares the .charset type, so opening such a file must hand it to the program.
grep -qx 'Exec=velmora %f' "$desktop" || fail "$desktop does not pass the opened file to velmora"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo"
xmllint --noout "$mime" || fail "$mime is not well-formed XML"

# The shared-mime-info database built from the entry must map *.charset to the type.
XDG_DATA_DIRS=$share update-mime-database "$share/mime" ||
    fail "update-mime-database rejects $mime"
grep -qx 'application/x-velmora-charset:\*\.charset' "$share/mime/globs" ||
    fail "the MIME database does not map *.charset to application/x-velmora-charset"
grep -qx 'application/x-velmora-charset text/plain' "$share/mime/subclasses" ||
    fail "application/x-velmora-charset is not a subclass of text/plain"

# The manual pages render without a warning from groff and have the NAME line that whatis
# and apropos read.
for page in velmora velmora-convert; do
    man_page=$share/man/man1/$page.1
    if [[ ! -f $man_page ]]; then
        fail "$man_page is missing"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null) ||
        fail "man cannot render $man_page"
    [[ -z $warnings ]] || fail "$man_page renders with warnings: $warnings"
    lexgrog "$man_page" >/dev/null || fail "lexgrog finds no NAME section in $man_page"
done

# Completes the last word of a velmora-convert command line as bash does on Tab: in a bash
# without start-up files, with bash-completion's helpers sourced and the completion loaded
# as bash-completion finds it under the prefix. Prints the candidates sorted, one a line.
# Usage: complete_line <PATH for the completion> <command line>
bash_completion=$(pkg-config --variable=datadir bash-completion)/bash-completion/bash_completion
complete_line() {
    PATH=$1 XDG_DATA_DIRS=$share bash --norc -c '
        source "$1" || exit 1
        __load_completion velmora-convert || exit 1
        [[ $(complete -p velmora-convert) =~ -F\ ([^ ]+) ]] || exit 1
        function=${BASH_REMATCH[1]}
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        read -ra COMP_WORDS <<<"$COMP_LINE"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        "$function" velmora-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' bash "$bash_completion" "$2"
}
expect_completion() {
    local path=$1 line=$2 expected=$3 got
    got=$(complete_line "$path" "$line") || fail "the completion of velmora-convert does not load"
    [[ $got == "$expected" ]] ||
        fail "'$line' completes to '${got//$'\n'/ }', not '${expected//$'\n'/ }'"
}

# The table names come from the installed tables folder: a table added there is offered,
# and koi8-7bit is put there if this build does not ship it yet. Without the program on
# the PATH the completion falls back to the tables that Velmora ships.
tables=$share/velmora/tables
[[ -f $tables/koi8-7bit.charset ]] || cp "$tables/koi8-r.charset" "$tables/koi8-7bit.charset"
cp "$tables/koi8-r.charset" "$tables/koi8-test.charset"
installed_path=$prefix/bin:/usr/bin:/bin
expect_completion "$installed_path" 'velmora-convert --lay' '--layout'
expect_completion "$installed_path" 'velmora-convert --from k' $'koi8-7bit\nkoi8-r\nkoi8-test\nkoi8-u'
expect_completion /usr/bin:/bin 'velmora-convert --from k' $'koi8-7bit\nkoi8-r\nkoi8-u'
expect_completion "$installed_path" 'velmora-convert --preset strip-controls-' 'strip-controls-keep-breaks'

# Every long option that --help names is documented in the manual page and completed. The
# page is rendered wide so that no option is broken at one of its hyphens.
help_options=$("$prefix/bin/velmora-convert" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)
manual=$(LC_ALL=C.UTF-8 MANWIDTH=5000 man -l "$share/man/man1/velmora-convert.1" 2>/dev/null)
offered=$(complete_line "$installed_path" 'velmora-convert --')
for option in $help_options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z0-9-]|\$)" <<<"$manual" ||
        fail "velmora-convert(1) does not document $option"
    grep -qx -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout OK"
