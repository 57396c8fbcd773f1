#!/usr/bin/env bash
# Checks the web edition's zip as a site owner unpacks it: one folder that
# holds the built page's files, each as built, and nothing else.
#   check_web_zip.sh PACKAGE.zip BUILT_FOLDER
set -uo pipefail
zip=${1:?zip}
built=${2:?the built web folder}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
[ -f "$zip" ] || { fail "no package $zip"; checks_done; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-zip.XXXXXX")
trap 'rm -rf "$dir"' EXIT
folder=$(basename "$zip" .zip)

expected=$( (echo "$folder/"; cd "$built" && find . -type f | sed "s|^\./|$folder/|") | LC_ALL=C sort | paste -sd ' ')
check "entries" "$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")" \
    "${expected//./\\.}"
python3 -m zipfile -e "$zip" "$dir" || exit 1
check "every file as built" "$(diff -r "$dir/$folder" "$built" >/dev/null && echo same || diff -rq "$dir/$folder" "$built" | head -n 3)" same
check "the page is at the top of the folder" "$(ls "$dir/$folder/index.html" 2>&1)" ".*/$folder/index\.html"

checks_done
