#!/usr/bin/env bash
# Runs a command on a private virtual X display of its own, for the Linux
# program's tests:
#   on_display.sh [--wm] CMD...
# With --wm the openbox window manager runs there first, as on a desktop;
# without it nothing manages or activates windows but the program itself.
set -euo pipefail
# shellcheck source=../display.sh
source "$(dirname "$0")/../display.sh"

wm=no
if [ "${1:-}" = --wm ]; then
    wm=yes
    shift
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-display.XXXXXX")
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    display_stop "$dir"
    rm -rf "$dir"
}
trap cleanup EXIT
display_start "$dir"

if [ "$wm" = yes ]; then
    openbox >"$dir/openbox.log" 2>&1 </dev/null &
    wm_pid=$!
    # A loaded machine can take a while; a test without it would mislead.
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 30 wm_running || { echo "openbox did not start" >&2; cat "$dir/openbox.log" >&2; exit 1; }
fi

# The real X11 clipboard, which other programs can read; offscreen has none.
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$@"
