# How real_program_test.sh meets the Linux program: under a window manager,
# read back through AT-SPI as a screen reader reads it. Run inside
# dbus-run-session --config-file=tests/session-bus.conf, which gives the
# accessibility bus a session to join.
#   PROFILE ARGS: the build folder
build=${1:?build folder}
here=$(dirname "${BASH_SOURCE[0]}")

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
atspi_pid=$!
trap 'kill $atspi_pid 2>/dev/null' EXIT
# Qt starts its accessibility bridge only when something asks for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

program_start() {
    "$build/quorvane" &
    app_pid=$!
}

program_probe() { /usr/bin/python3 "$here/probe.py"; }

# shellcheck source=../openbox.sh
source "$here/../openbox.sh"

question_has_keys() { wait_active "$1"; }

# frame_centred [SLACK]: whether the window's frame is centred on the
# 1024 x 768 screen, to within SLACK pixels (none by default).
frame_centred() {
    local x y w h dx dy
    read -r x y w h < <(frame)
    dx=$((x - (1024 - w) / 2)) dy=$((y - (768 - h) / 2))
    [ "${dx#-}" -le "${1:-0}" ] && [ "${dy#-}" -le "${1:-0}" ]
}
# wait_placed: polls until the window is where it settles, for up to 10 s.
# It shows at the place it asked for and centres its frame only once
# openbox has framed it, a moment later; to within a pixel, which a
# fractional scale rounds away.
wait_placed() {
    for _ in $(seq 50); do
        frame_centred 1 && return 0
        sleep 0.2
    done
    return 1
}

check_frame() {
    expect_active "the window is active when it appears"
    [ "$(geometry Width)x$(geometry Height)" = 305x122 ] && pass "305 x 122 client" ||
        fail "client is $(geometry Width)x$(geometry Height), expected 305x122"
    local x y w h
    wait_placed
    read -r x y w h < <(frame)
    frame_centred && pass "its ${w} x ${h} frame centred on the 1024 x 768 screen" || fail "frame placed at $x,$y"
    # What the window asks of any window manager: a fixed size, and of the
    # Motif functions neither minimise (8) nor maximise (16).
    local hints functions
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'minimum size: 305 by 122' <<<"$hints" && grep -q 'maximum size: 305 by 122' <<<"$hints" &&
        pass "fixed size" || fail "size hints: $hints"
    functions=$(xprop -id "$window" _MOTIF_WM_HINTS | awk -F'[=,]' '{ print $3 }')
    [ $((functions & 24)) -eq 0 ] && pass "no minimise or maximise function ($functions)" ||
        fail "Motif functions $functions allow minimise or maximise"
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_NORMAL$' &&
        pass "a normal window, for taskbars and Alt+Tab" || fail "$(xprop -id "$window" _NET_WM_WINDOW_TYPE)"
}

program_more_checks() {
    # Where a clipboard manager runs, a copied result outlives the program.
    /usr/bin/python3 "$here/clipboard_manager.py" >"$shots/clipboard_manager.log" 2>&1 &
    local manager=$!
    for _ in $(seq 50); do grep -q ready "$shots/clipboard_manager.log" && break; sleep 0.1; done
    start_app || return
    # Keys typed before openbox gives it the keyboard go nowhere.
    expect_active "with a clipboard manager running, the window is active"
    xdotool type --delay 30 'Keep me'
    xdotool key alt+c alt+o
    expect_clipboard "copied with a clipboard manager running" 'K33p m3'
    xdotool key alt+q
    wait_question && xdotool key Return
    wait_exit 15
    [ "$code" = 0 ] && pass "ended by Quit, Yes" || fail "after Quit, Yes: $code"
    [ "$code" = running ] && kill "$app_pid" 2>/dev/null
    expect_clipboard "the clipboard manager keeps the result after the program ends" 'K33p m3'
    kill "$manager" 2>/dev/null

    # Clear after a long pasted text puts a new input in the old one's place
    # (Qt keeps a field's undo history, and its memory, as long as the field
    # lives): a screen reader still finds it by its label, with the focus,
    # and it takes the next sentence.
    start_app || return
    expect_active "for a long text, the window is active"
    printf 'Great Success, literally. %.0s' $(seq 100) | clipboard_write
    keys ctrl+v alt+c
    expect "a long pasted text converted" txtVorbix 7 2600
    keys alt+l
    # A control the probe cannot name reads as '', hence enabled first.
    expect "Clear after a long text: the input is named by its label, enabled" txtType 2 1
    expect "empty" txtType 6 ''
    expect "with the focus" txtType 3 1
    type_text 'Again'
    keys alt+c
    expect "and takes the next sentence" txtVorbix 6 '4641n'
    close_window
    wait_exit 15
    [ "$code" = running ] && kill "$app_pid" 2>/dev/null

    # Scaled by one and a half, the window keeps its layout, in more pixels.
    QT_SCALE_FACTOR=1.5 start_app || return
    [ "$(geometry Width)x$(geometry Height)" = 458x183 ] && pass "458 x 183 at a scale of 1.5" ||
        fail "at a scale of 1.5 the client is $(geometry Width)x$(geometry Height)"
    expect "scaled, the focus starts in the input" txtType 3 1
    screenshot "$shots/$profile_name-1.5x.png"
    close_window
    wait_exit 15
    [ "$code" = 0 ] && pass "scaled, the close control ends it" || fail "scaled, after the close control: $code"
    [ "$code" = running ] && kill "$app_pid" 2>/dev/null

    check_layouts
}
