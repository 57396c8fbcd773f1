#!/usr/bin/env bash
# The 32-bit Wine in the guest (tests/vm/boot.sh). Each guest makes its own
# prefix in its memory and uses it at once: one boot, and none of the
# prefix's hundreds of MB goes over 9p.
#   wine32.sh boot VM_DIR JOB SECONDS CMD...   on the host: boot a guest that runs the next
#   wine32.sh run JOB CMD...                   in the guest: make a prefix (its log in
#                                              JOB/wineboot.log), then run CMD with it on
#                                              a new virtual display
# Its failures say which part failed: the prefix's begin "FAILED: the
# 32-bit prefix", Wine's start "FAILED: Wine", the command's are its own.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=../display.sh
source "$here/../display.sh"
# shellcheck source=../wine/env.sh
source "$here/../wine/env.sh"

action=${1:?boot or run}
shift
wine_env /tmp/prefix 32

# make_prefix LOG: a new 32-bit prefix, as wineboot makes it under emulation.
# Its Wine session goes on into the command's: the services that the
# prefix's boot starts serve the command too, not started afresh, which
# takes minutes under emulation on a busy machine.
make_prefix() {
    local log=$1 start boot
    start=$(date +%s)
    mkdir -p "$WINEPREFIX"
    for boot in -i -u; do
        # Kept 30 s past its last program, so that the next one finds it.
        "$WINESERVER" -p30
        "$WINELOADER" wineboot $boot >"$log.last" 2>&1 </dev/null ||
            note "wineboot $boot ended with $? after $(($(date +%s) - start)) s"
        cat "$log.last" >>"$log"
        # Wine gives a new prefix's first boot 5 minutes, which a busy
        # machine can outlast under emulation; the boot goes on, and what
        # Wine started meanwhile fails. So let it end, in a session of its
        # own, and finish it once more if need be.
        if grep -q 'boot event wait timed out' "$log.last"; then
            note "wineboot $boot outlasted Wine's wait, after $(($(date +%s) - start)) s"
            "$WINESERVER" -w
            "$WINESERVER" -p30
        fi
        # No window manager runs here: Wine places and focuses windows itself.
        "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            >>"$log" 2>&1 </dev/null && break
        "$WINESERVER" -w
    done
    rm -f "$log.last"
    [ -f "$WINEPREFIX/.update-timestamp" ] ||
        { fail "the 32-bit prefix was not made:"; tail -n 30 "$log"; return 1; }
    note "the 32-bit prefix took $(($(date +%s) - start)) s to make ($(du -sm "$WINEPREFIX" | cut -f 1) MB)"
}

# desktop_driver: whether the desktop process has loaded its display
# driver, or failed to; sets driver to what the registry says of it.
desktop_driver() {
    driver=$("$WINELOADER" reg query 'HKLM\System\CurrentControlSet\Control\Video' /s 2>/dev/null |
        tr -d '\r' | grep -o 'GraphicsDriver.*\|DriverError.*' | head -n 1)
    [ -n "$driver" ]
}

# start_wine: Wine's services and desktop up before the command's first
# program, which would otherwise wait on them under emulation; errors
# shown, to explain a program that never comes up.
start_wine() {
    local start driver attempt
    start=$(date +%s)
    "$WINESERVER" -p
    "$WINELOADER" wineboot </dev/null
    note "Wine's services were up after $(($(date +%s) - start)) s"
    # Every program's windows go through the X11 driver that the desktop
    # process loads. On a busy machine its start can fail, and then for
    # good ("The explorer process failed to start"): start it here, see
    # that its driver loaded, and start it afresh when not.
    for attempt in 1 2 3; do
        "$WINELOADER" explorer.exe /desktop </dev/null &
        driver=
        wait_until 60 desktop_driver
        case $driver in GraphicsDriver*) break ;; esac
        note "Wine's desktop has no display driver (${driver:-none after 60 s}); starting Wine again"
        "$WINESERVER" -k
        "$WINESERVER" -w
        "$WINESERVER" -p
    done
    case $driver in GraphicsDriver*) ;; *) fail "Wine's desktop never loaded its display driver"; return 1 ;; esac
    note "Wine's desktop was up after $(($(date +%s) - start)) s: $driver"
}

case "$action" in
boot)
    vm=${1:?folder with the kernel and initramfs}
    job=${2:?job folder}
    seconds=${3:?time limit}
    shift 3
    [ -x "$WINELOADER" ] ||
        { fail "no 32-bit Wine at $WINELOADER: scripts/install-deps.sh installs it (wine32:i386)"; exit 1; }
    exec "$here/boot.sh" "$vm" "$job" "$seconds" "$(realpath "$0")" run "$(realpath -m "$job")" "$@"
    ;;
run)
    job=${1:?job folder}
    shift
    rm -f "$job/wineboot.log"
    display_start /tmp/display || exit 1
    set +e
    export WINEDEBUG=-all,err+all
    make_prefix "$job/wineboot.log" || exit 1
    start_wine || exit 1
    start=$(date +%s)
    "$@"
    status=$?
    note "the command took $(($(date +%s) - start)) s"
    "$WINESERVER" -k 2>/dev/null
    display_stop /tmp/display
    exit $status
    ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
