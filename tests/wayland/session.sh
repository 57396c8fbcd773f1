#!/usr/bin/env bash
# Runs a command beside a Wayland compositor of its own: sway, headless,
# with no GPU and no input devices, on a 1024 x 768 output.
#   session.sh CMD...
# sway, its session bus and every client run as the session user (see
# user.sh); CMD runs as the caller and finds them through WAYLAND_DISPLAY,
# SWAYSOCK and DBUS_SESSION_BUS_ADDRESS; QUORVANE_SESSION_DIR, a private
# folder the session user owns; and QUORVANE_RUN_AS, the words that run a
# command as the session user. All of it goes when CMD ends.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=user.sh
source "$here/user.sh"
# shellcheck source=../harness/checks.sh
source "$here/../harness/checks.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wayland.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait
    rm -rf "$dir"
}
trap cleanup EXIT
[ "$(id -u)" -eq 0 ] && chown "$session_user:$(id -g "$session_user")" "$dir"
runtime=$dir/runtime
"${run_as[@]}" mkdir -m 700 "$runtime" "$dir/config" "$dir/cache"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache
export QUORVANE_SESSION_DIR=$dir QUORVANE_RUN_AS="${run_as[*]}"
# Nothing may fall back to an X display.
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK

printf '%s\n' 'output HEADLESS-1 resolution 1024x768' 'xwayland disable' >"$dir/sway.config"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "${run_as[@]}" sway -c "$dir/sway.config" >"$dir/sway.log" 2>&1 </dev/null &
pids+=($!)
sway_up() { compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$runtime/wayland-[0-9]" >/dev/null; }
wait_until 10 sway_up || true
SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1) || true
WAYLAND_DISPLAY=$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)") || true
[ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] || { echo "sway did not start" >&2; cat "$dir/sway.log" >&2; exit 1; }
export SWAYSOCK WAYLAND_DISPLAY

# A keyboard, as every desktop has: a seat whose only keyboard is a client's
# virtual one (wtype's) loses it when that client ends, and the focused
# window its keyboard focus. This virtual one stays, idle, for half an hour.
"${run_as[@]}" wtype -s 600000 -s 600000 -s 600000 >/dev/null 2>&1 </dev/null &
pids+=($!)

# A session bus, for the accessibility bus to join, which starts nothing on
# demand (see session-bus.conf); a copy, which the session user can read.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
install -m 644 "$here/../session-bus.conf" "$dir/bus.conf"
"${run_as[@]}" dbus-daemon --config-file="$dir/bus.conf" --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$dir/dbus.log" 2>&1 </dev/null &
pids+=($!)
wait_until 10 test -S "$runtime/bus" || { echo "the session bus did not start" >&2; cat "$dir/dbus.log" >&2; exit 1; }

echo "sway as $session_user on $WAYLAND_DISPLAY in $runtime"
"$@"
