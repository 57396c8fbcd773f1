#!/usr/bin/env bash
# Checks a Windows zip as a user unpacks it: one folder holding the program
# the cross build made and a readme Notepad shows as lines.
#   check_zip.sh PACKAGE.zip BUILT.exe OBJDUMP_FORMAT VERSION
set -uo pipefail
zip=${1:?zip}
exe=${2:?the built quorvane.exe}
format=${3:?pei-x86-64 or pei-i386}
version=${4:?version}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
[ -f "$zip" ] || { fail "no package $zip"; checks_done; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-zip.XXXXXX")
trap 'rm -rf "$dir"' EXIT
folder=$(basename "$zip" .zip)

check "entries" "$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")" \
    "$folder/ $folder/README.txt $folder/quorvane.exe"
python3 -m zipfile -e "$zip" "$dir" || exit 1

packed=$dir/$folder/quorvane.exe
# The 64-bit objdump reads both formats, so a swapped exe shows as such.
check "program format" "$(x86_64-w64-mingw32-objdump -f "$packed" | sed -n 's/.*file format //p')" "$format"
check "program is the one built" "$(cmp -s "$packed" "$exe" && echo "same bytes as $exe" || echo "differs from $exe")" "same bytes as .*"

readme=$dir/$folder/README.txt
check "readme" "$(file -b "$readme")" 'ASCII text, with CRLF line terminators'
check "readme lines without CR" "$(grep -c $'[^\r]$\|^$' "$readme")" 0
check "readme names the program and version" "$(head -n 1 "$readme" | tr -d '\r')" "Quorvane ${version//./\\.} for Windows .*"
check "readme says how to run it" "$(grep -o 'double-click quorvane.exe' "$readme")" 'double-click quorvane.exe'

checks_done
