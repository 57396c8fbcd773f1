#!/usr/bin/env bash
# Validates the menu entry and shows the keys a menu acts on.
#   check_desktop_entry.sh FILE.desktop
set -uo pipefail
entry=${1:?desktop entry}
# shellcheck source=../checks.sh
source "$(dirname "$0")/../checks.sh"
key() { sed -n "s/^$1=//p" "$entry"; }

report=$(desktop-file-validate "$entry" 2>&1)
check "desktop-file-validate" "${report:-no complaints}" 'no complaints'
check "Type" "$(key Type)" Application
check "Name" "$(key Name)" Quorvane
check "Exec (the installed program, no arguments)" "$(key Exec)" quorvane
check "Icon (the theme name the icons install under)" "$(key Icon)" quorvane
check "Terminal" "$(key Terminal)" false
check "Categories" "$(key Categories)" '([A-Za-z]+;)*Utility;([A-Za-z]+;)*'
check "Comment" "$(key Comment)" '.+'
checks_done
