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
    # Each wait is its own test under `set -e` too: a bare wait that ran out
    # ended the 32-bit guest's job there, saying nothing. In that guest,
    # emulated on a busy machine, Xvfb may take well over 10 s to start.
    local started=$SECONDS
    if ! wait_until 60 test -s "$dir/display"; then
        fail "Xvfb did not start within 60 s: $(tail -n 5 "$dir/xvfb.log" | paste -sd ' ')"
        return 1
    fi
    display=$(head -n 1 "$dir/display")
    export DISPLAY=":$display"
    if ! wait_until 60 eval 'xdpyinfo >/dev/null 2>&1'; then
        fail "Xvfb on $DISPLAY did not answer within 60 s: $(tail -n 5 "$dir/xvfb.log" | paste -sd ' ')"
        return 1
    fi
    [ $((SECONDS - started)) -lt 10 ] || note "Xvfb took $((SECONDS - started)) s to answer"
    echo "export DISPLAY=$DISPLAY" >"$dir/env"
}

display_stop() {
    # Gone already is fine: an interrupted run may have left only the file.
    if [ -f "$1/xvfb.pid" ]; then kill "$(cat "$1/xvfb.pid")" 2>/dev/null || true; fi
}
