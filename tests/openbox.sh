# Sourced by the real-program profiles of programs run under openbox
# (tests/qt, tests/web): what the window manager decides, read and driven
# through X11. Uses real_program_test.sh's window, frame, pass and fail, and
# the profile's wait_placed where it has one.

# wait_active WINDOW: polls until the window manager has made WINDOW active.
wait_active() {
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# expect_active DESCRIPTION: the program's window is the active one.
expect_active() {
    wait_active "$window" && pass "$1" ||
        fail "$1: the active window is $(xdotool getactivewindow 2>/dev/null), not $window"
}

close_window() {
    closed_by="the close control"
    local x y w h
    # A window that moves itself once framed is clicked where it settles.
    declare -F wait_placed >/dev/null && wait_placed
    read -r x y w h < <(frame)
    # openbox's close button ends its title bar.
    xdotool mousemove $((x + w - 12)) $((y + 10)) click 1
}
