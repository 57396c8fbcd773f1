#!/usr/bin/env bash
# A private Wine prefix on a private virtual X display, for the window tests.
#   session.sh start DIR [DPI]   make the display and the prefix (DPI default 96)
#   session.sh run DIR CMD...    run CMD inside them
#   session.sh stop DIR          end Wine and the display
set -euo pipefail
# shellcheck source=../display.sh
source "$(dirname "$0")/../display.sh"
# shellcheck source=env.sh
source "$(dirname "$0")/env.sh"

action=${1:?start, run or stop}
dir=${2:?session folder}
shift 2

case "$action" in
start)
    dpi=${1:-96}
    "$0" stop "$dir"  # what an interrupted run may have left
    rm -rf "$dir"
    display_start "$dir"
    wine_env "$dir/prefix"
    /usr/lib/wine/wine64 wineboot -i >"$dir/wineboot.log" 2>&1 </dev/null
    # No window manager runs here: Wine places and focuses windows itself.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$dir/wineboot.log" 2>&1 </dev/null
    if [ "$dpi" != 96 ]; then
        for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
            /usr/lib/wine/wine64 reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f \
                >>"$dir/wineboot.log" 2>&1 </dev/null
        done
    fi
    /usr/lib/wine/wineserver64 -w
    echo "Wine session in $dir on display $DISPLAY at $dpi DPI"
    ;;
run)
    # shellcheck disable=SC1091
    source "$dir/env"
    wine_env "$dir/prefix"
    exec "$@"
    ;;
stop)
    if [ -f "$dir/env" ]; then
        # shellcheck disable=SC1091
        source "$dir/env"
        wine_env "$dir/prefix"
        /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    fi
    display_stop "$dir"
    ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
