#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources the project tracks, and nothing else: clang-format reflows whatever it
# is given, CMake files and scripts included, and its C++ rules break them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
cpp=()
for f in "${files[@]}"; do
    [[ "$f" == *.cpp || "$f" == *.h ]] && cpp+=("$f")
done
[[ ${#cpp[@]} -eq 0 ]] || clang-format -i "${cpp[@]}"
