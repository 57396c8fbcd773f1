#!/usr/bin/env bash
# The shipped quorvane.exe as a user meets it: started as its own process,
# driven by X input from outside (xdotool), read back by a second Windows
# process (probe.exe). Runs inside a session made by session.sh.
#   real_program_test.sh WIN64_BUILD_DIR SCREENSHOT_DIR
set -uo pipefail
build=${1:?64-bit build folder}
shots=${2:?folder for screenshots}
mkdir -p "$shots"
wine=/usr/lib/wine/wine64
failures=0
app_pid=

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# probe NAME COLUMN: enabled=2 focused=3 selection start=4 end=5 text=6
probe() {
    "$wine" "$build/tests/win32/probe.exe" 2>/dev/null | tr -d '\r' |
        awk -F'\t' -v name="$1" -v column="$2" '$1 == name { print $column }'
}

# expect DESCRIPTION NAME COLUMN VALUE: polls until it holds, for up to 10 s.
expect() {
    local seen
    for _ in $(seq 50); do
        seen=$(probe "$2" "$3")
        if [ "$seen" = "$4" ]; then pass "$1"; return 0; fi
        sleep 0.2
    done
    fail "$1: $2 column $3 is '$seen', expected '$4'"
    return 1
}

start_app() {
    "$wine" "$build/quorvane.exe" &
    app_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Quorvane by Marbeck$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { fail "no window appeared"; return 1; }
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# wait_exit SECONDS: the program's exit code, or 'running'.
wait_exit() {
    for _ in $(seq $(($1 * 10))); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            echo $?
            return
        fi
        sleep 0.1
    done
    echo running
}

geometry() { xwininfo -id "$window" | awk -F: "/$1/ { gsub(/ /, \"\", \$2); print \$2 }"; }

start_app || exit 1
pass "window appeared"
[ "$(geometry Width)x$(geometry Height)" = 311x144 ] &&
    pass "305 x 122 client in Wine's 311 x 144 tool frame" ||
    fail "frame is $(geometry Width)x$(geometry Height), expected 311x144"
left=$(geometry 'Absolute upper-left X')
top=$(geometry 'Absolute upper-left Y')
[ "$left,$top" = "356,312" ] && pass "centred on the 1024 x 768 screen" || fail "placed at $left,$top"
expect "focus starts in the input" txtType 3 1

xdotool type --delay 30 'Great Success'
expect "typed text arrives" txtType 6 'Great Success'
xdotool key alt+c
expect "Alt+C converts" txtVorbix 6 '62347 5ucc355'
expect "result wholly selected (start)" txtVorbix 4 0
expect "result wholly selected (end)" txtVorbix 5 13
expect "focus on Copy" cmdCopy 3 1
expect "input frozen" txtType 2 0
expect "Convert disabled" cmdConvert 2 0
sleep 0.3
import -window root -crop "$(geometry Width)x$(geometry Height)+$left+$top" +repage "$shots/quorvane.png" &&
    pass "screenshot in $shots/quorvane.png"

xdotool key alt+l
expect "Alt+L clears the result" txtVorbix 6 ''
expect "Alt+L clears the input" txtType 6 ''
expect "input enabled again" txtType 2 1
expect "focus back in the input" txtType 3 1

# The close control sits at the right end of the 16-pixel caption.
xdotool mousemove $((left + $(geometry Width) - 11)) $((top + 11)) click 1
code=$(wait_exit 15)
[ "$code" = 0 ] && pass "the close control ends the program with code 0" || fail "after the close control: $code"
[ "$code" = running ] && kill "$app_pid" 2>/dev/null

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
