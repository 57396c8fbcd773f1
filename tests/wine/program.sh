# How real_program_test.sh meets the Windows program: under Wine, with no
# window manager (Wine draws the frame), read back by probe.exe.
#   PROFILE ARGS: the 64-bit build folder
build=${1:?64-bit build folder}
wine=/usr/lib/wine/wine64

program_start() {
    "$wine" "$build/quorvane.exe" &
    app_pid=$!
}

program_probe() { "$wine" "$build/tests/win32/probe.exe"; }

check_frame() {
    # Nothing but the program activates it here; give it the keyboard.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    [ "$(geometry Width)x$(geometry Height)" = 311x144 ] &&
        pass "305 x 122 client in Wine's 311 x 144 tool frame" ||
        fail "frame is $(geometry Width)x$(geometry Height), expected 311x144"
    left=$(geometry 'Absolute upper-left X')
    top=$(geometry 'Absolute upper-left Y')
    [ "$left,$top" = "356,312" ] && pass "centred on the 1024 x 768 screen" || fail "placed at $left,$top"
}

close_window() {
    closed_by="the close control"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    # The close control sits at the right end of the 16-pixel caption.
    xdotool mousemove $((left + $(geometry Width) - 11)) $((top + 11)) click 1
}

program_more_checks() { :; }
