# A side of the profiles run under openbox (tests/qt, tests/web): what the
# window manager decides, read and driven through X11. Uses the profile's
# wait_placed.

# wait_active WINDOW: waits until the window manager has made WINDOW active.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_active() { wait_until 10 is_active "$1"; }

# expect_active DESCRIPTION: the program's window is the active one.
expect_active() {
    wait_active "$window" && pass "$1" "window $window is active" ||
        fail "$1: the active window is $(xdotool getactivewindow 2>/dev/null), not $window"
}

close_window() {
    closed_by="the close control"
    local x y w h
    # A window that moves itself once framed is clicked where it settles.
    wait_placed
    read -r x y w h < <(frame)
    # openbox's close button ends its title bar.
    xdotool mousemove $((x + w - 12)) $((y + 10)) click 1
}
