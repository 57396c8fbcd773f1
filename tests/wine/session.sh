#!/usr/bin/env bash
# A private Wine prefix on a private virtual X display, for the window tests.
#   session.sh start DIR [DPI]   make the display and the prefix (DPI default 96)
#   session.sh run DIR CMD...    run CMD inside them
#   session.sh stop DIR          end Wine and the display
set -euo pipefail

action=${1:?start, run or stop}
dir=${2:?session folder}
shift 2

wine_env() {
    export WINEPREFIX="$dir/prefix" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
    # No Mono or Gecko install prompts, no menu entries written to the host.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

case "$action" in
start)
    dpi=${1:-96}
    "$0" stop "$dir"  # what an interrupted run may have left
    rm -rf "$dir"
    mkdir -p "$dir"
    # Xvfb picks a free display itself, so sessions started together never share one.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    display=$(head -n 1 "$dir/display")
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$display"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
    wine_env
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
    cat >"$dir/env" <<ENV
export DISPLAY=$DISPLAY
ENV
    echo "Wine session in $dir on display $DISPLAY at $dpi DPI"
    ;;
run)
    # shellcheck disable=SC1091
    source "$dir/env"
    wine_env
    exec "$@"
    ;;
stop)
    if [ -f "$dir/env" ]; then
        # shellcheck disable=SC1091
        source "$dir/env"
        wine_env
        /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    fi
    [ -f "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
