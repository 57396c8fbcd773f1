#!/usr/bin/env bash
# The 32-bit Wine in the guest (tests/vm/boot.sh). Its prefix is made once
# per build folder and kept on the host; each session uses it through the
# guest's throwaway overlay, so no run changes it for the next.
#   wine32.sh prefix DIR VM_DIR   on the host: boot a guest to make DIR/prefix, unless made
#   wine32.sh make DIR            in the guest: make DIR/prefix (DIR is the job's folder)
#   wine32.sh run DIR CMD...      in the guest: run CMD with DIR/prefix on a new virtual display
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=../display.sh
source "$here/../display.sh"
# shellcheck source=../wine/env.sh
source "$here/../wine/env.sh"

action=${1:?prefix or run}
dir=${2:?folder of the prefix}
shift 2
wine_env "$dir/prefix" 32

case "$action" in
prefix)
    if [ -f "$dir/prefix.made" ]; then
        echo "the 32-bit prefix in $dir/prefix is made already"
        exit 0
    fi
    [ -x "$WINELOADER" ] ||
        { echo "FAILED: no 32-bit Wine at $WINELOADER: scripts/install-deps.sh installs it (wine32:i386)"; exit 1; }
    # Under emulation it takes minutes, more while other tests run.
    exec "$here/boot.sh" "${1:?folder with the kernel and initramfs}" "$dir" 840 "$0" make "$dir"
    ;;
make)
    rm -rf "$dir/prefix" "$dir/wineboot.log"
    # Made in the guest's memory, then copied to the host at once: Wine
    # writing it over 9p file by file failed.
    wine_env /tmp/prefix 32
    display_start /tmp/display
    start=$(date +%s)
    # Wine gives a new prefix's first boot 5 minutes, which a busy machine
    # can outlast under emulation; the boot goes on, and what Wine started
    # meanwhile fails. So let it end, and finish it once more if need be.
    export WINEDEBUG=-all,err+all
    for boot in -i -u; do
        "$WINELOADER" wineboot $boot >>"$dir/wineboot.log" 2>&1 </dev/null ||
            echo "info: wineboot $boot ended with $? after $(($(date +%s) - start)) s"
        "$WINESERVER" -w
        # No window manager runs here: Wine places and focuses windows itself.
        "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            >>"$dir/wineboot.log" 2>&1 </dev/null && break
    done
    [ -f /tmp/prefix/.update-timestamp ] && "$WINESERVER" -w ||
        { echo "FAILED: no 32-bit prefix:"; tail -n 30 "$dir/wineboot.log"; exit 1; }
    echo "info: the 32-bit prefix took $(($(date +%s) - start)) s to make"
    display_stop /tmp/display
    cp -a /tmp/prefix "$dir/prefix"
    echo "info: and $(($(date +%s) - start)) s with its copy to the host"
    touch "$dir/prefix.made"
    ;;
run)
    [ -f "$dir/prefix.made" ] || { echo "FAILED: no 32-bit prefix in $dir"; exit 1; }
    display_start /tmp/display
    set +e
    # Wine's services up before the command's first program, which would
    # otherwise wait on them under emulation; errors shown, to explain a
    # program that never comes up.
    start=$(date +%s)
    "$WINESERVER" -p
    "$WINELOADER" wineboot </dev/null
    echo "info: Wine's services were up after $(($(date +%s) - start)) s"
    # Every program's windows go through the X11 driver that the desktop
    # process loads. On a busy machine its start can fail, and then for
    # good ("The explorer process failed to start"): start it here, see
    # that its driver loaded, and start it afresh when not.
    for attempt in 1 2 3; do
        "$WINELOADER" explorer.exe /desktop </dev/null &
        driver=
        for _ in $(seq 60); do
            driver=$("$WINELOADER" reg query 'HKLM\System\CurrentControlSet\Control\Video' /s 2>/dev/null |
                tr -d '\r' | grep -o 'GraphicsDriver.*\|DriverError.*' | head -n 1)
            [ -n "$driver" ] && break
            sleep 1
        done
        case $driver in GraphicsDriver*) break ;; esac
        echo "info: Wine's desktop has no display driver (${driver:-none after 60 s}); starting Wine again"
        "$WINESERVER" -k
        "$WINESERVER" -w
        "$WINESERVER" -p
    done
    echo "info: Wine's desktop was up after $(($(date +%s) - start)) s: $driver"
    export WINEDEBUG=-all,err+all
    "$@"
    status=$?
    "$WINESERVER" -k 2>/dev/null
    display_stop /tmp/display
    exit $status
    ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
