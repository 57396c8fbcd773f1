#!/usr/bin/env bash
# Validates the menu entry and shows the keys a menu acts on.
#   check_desktop_entry.sh FILE.desktop APP_ID
set -uo pipefail
entry=${1:?desktop entry}
app_id=${2:?application id}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
key() { sed -n "s/^$1=//p" "$entry"; }

report=$(desktop-file-validate "$entry" 2>&1)
check "desktop-file-validate" "${report:-no complaints}" 'no complaints'
# Wayland compositors match a window to its entry by the app id.
check "file named for the app id" "$(basename "$entry")" "${app_id//./\\.}\\.desktop"
check "Type" "$(key Type)" Application
check "Name" "$(key Name)" Quorvane
check "Exec (the installed program, no arguments)" "$(key Exec)" quorvane
check "Icon (the theme name the icons install under)" "$(key Icon)" "${app_id//./\\.}"
check "Terminal" "$(key Terminal)" false
check "Categories" "$(key Categories)" '([A-Za-z]+;)*Utility;([A-Za-z]+;)*'
check "Comment" "$(key Comment)" '.+'
checks_done
