# The profile of the Linux program (docs/testing.md#the-profile-contract):
# under a window manager, read back through AT-SPI as a screen reader reads
# it. Run inside dbus-run-session --config-file=tests/session-bus.conf,
# which gives the accessibility bus a session to join.
#   PROFILE ARGS: the build folder [--emulator EMULATOR]
# With --emulator, the program is run by it: the arm64 build by qemu's user
# mode emulation.
uses=(openbox keyboard_layouts question_language)
here=$(dirname "${BASH_SOURCE[0]}")

profile_setup() {
    build=${1:?build folder}
    emulator=()
    if [ "${2:-}" = --emulator ]; then
        emulator=("${3:?emulator}")
        run_name=arm64
    fi
    accessibility_bus_start
    # Qt starts its accessibility bridge only when something asks for it.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
profile_teardown() { accessibility_bus_stop; }

program_start() {
    "${emulator[@]}" "$build/quorvane" &
    app_pid=$!
}

program_probe() { /usr/bin/python3 "$here/probe.py"; }

question_has_keys() { wait_active "$1"; }

# frame_centred [SLACK]: whether the window's frame is centred on the
# 1024 x 768 screen, to within SLACK pixels (none by default).
frame_centred() {
    local x y w h dx dy
    read -r x y w h < <(frame)
    dx=$((x - (1024 - w) / 2)) dy=$((y - (768 - h) / 2))
    [ "${dx#-}" -le "${1:-0}" ] && [ "${dy#-}" -le "${1:-0}" ]
}
# wait_placed: waits until the window is where it settles. It shows at the
# place it asked for and centres its frame only once openbox has framed it,
# a moment later; to within a pixel, which a fractional scale rounds away.
wait_placed() { wait_until 10 frame_centred 1; }

check_frame() {
    expect_active "the window is active when it appears"
    check_is "305 x 122 client" "$(geometry Width)x$(geometry Height)" 305x122
    local x y w h
    wait_placed
    read -r x y w h < <(frame)
    frame_centred && pass "its ${w} x ${h} frame centred on the 1024 x 768 screen" "at $x,$y" ||
        fail "its ${w} x ${h} frame is at $x,$y, not centred on the 1024 x 768 screen"
    # What the window asks of any window manager: a fixed size, and of the
    # Motif functions neither minimise (8) nor maximise (16).
    local hints functions
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'minimum size: 305 by 122' <<<"$hints" && grep -q 'maximum size: 305 by 122' <<<"$hints" &&
        pass "fixed size" "305 by 122 at least and at most" || fail "size hints: $hints"
    functions=$(xprop -id "$window" _MOTIF_WM_HINTS | awk -F'[=,]' '{ print $3 }')
    [ $((functions & 24)) -eq 0 ] && pass "no minimise or maximise function" "Motif functions $functions" ||
        fail "Motif functions $functions allow minimise or maximise"
    check "a normal window, for taskbars and Alt+Tab" "$(xprop -id "$window" _NET_WM_WINDOW_TYPE)" \
        '.*_NET_WM_WINDOW_TYPE_NORMAL'
}

# start_in_language LANGUAGE: as on a desktop in that language, whose Qt
# translations the program loads.
start_in_language() {
    local locale=en_US.UTF-8
    [ "$1" = de ] && locale=de_DE.UTF-8
    LANG=$locale start_app
}
question_report() { /usr/bin/python3 "$here/probe.py" question; }

manager_ready() { grep -q ready "$shots/clipboard_manager.log"; }

program_more_checks() {
    # Where a clipboard manager runs, a copied result outlives the program.
    /usr/bin/python3 "$here/clipboard_manager.py" >"$shots/clipboard_manager.log" 2>&1 &
    local manager=$!
    wait_until 10 manager_ready || fail "the clipboard manager did not start: $(cat "$shots/clipboard_manager.log")"
    start_app || return
    # Keys typed before openbox gives it the keyboard go nowhere.
    expect_active "with a clipboard manager running, the window is active"
    type_text 'Keep me'
    keys alt+c alt+o
    expect_clipboard "copied with a clipboard manager running" 'K33p m3'
    keys alt+q
    wait_question && keys Return
    wait_exit 15
    check_is "ended by Quit, Yes" "$code" 0
    program_stop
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
    expect "a long pasted text converted" txtVorbix length 2600
    keys alt+l
    expect "Clear after a long text: the input is named by its label, enabled" txtType enabled 1
    expect "empty" txtType text ''
    expect "with the focus" txtType focused 1
    type_text 'Again'
    keys alt+c
    expect "and takes the next sentence" txtVorbix text '4641n'
    close_window
    wait_exit 15
    program_stop

    # Scaled by one and a half, the window keeps its layout, in more pixels.
    QT_SCALE_FACTOR=1.5 start_app || return
    check_is "at a scale of 1.5, the client" "$(geometry Width)x$(geometry Height)" 458x183
    expect "scaled, the focus starts in the input" txtType focused 1
    screenshot "$shots/$run_name-1.5x.png"
    close_window
    wait_exit 15
    check_is "scaled, the close control ends it" "$code" 0
    program_stop

    check_layouts
    check_question_language
}
