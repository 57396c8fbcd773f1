# Sourced by the test scripts: a private virtual X display (Xvfb) whose
# files live in a folder of its own.
#   display_start DIR   starts it, exports DISPLAY and writes DIR/env
#   display_stop DIR    ends it
# shellcheck source=harness/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness/checks.sh"

display_start() {
    local dir=$1 display
    mkdir -p "$dir"
    # Xvfb picks a free display itself, so sessions started together never share one.
    # -noreset: otherwise the server resets whenever its last client leaves
    # (xdpyinfo below), and a program connecting meanwhile is turned away.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    wait_until 10 test -s "$dir/display"
    display=$(head -n 1 "$dir/display")
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
    export DISPLAY=":$display"
    wait_until 10 eval 'xdpyinfo >/dev/null 2>&1' ||
        { echo "Xvfb did not answer" >&2; cat "$dir/xvfb.log" >&2; return 1; }
    echo "export DISPLAY=$DISPLAY" >"$dir/env"
}

display_stop() {
    # Gone already is fine: an interrupted run may have left only the file.
    if [ -f "$1/xvfb.pid" ]; then kill "$(cat "$1/xvfb.pid")" 2>/dev/null || true; fi
}
