# Sourced by profile.sh: the window system's side of a profile, X11's
# (xdotool, xclip, xwininfo, import), which a profile for another window
# system (Wayland) replaces as a whole. Reads $window, the window the
# driver found.
harness_library "${BASH_SOURCE[0]}"

# find_window PATTERN [created]: the id of a shown window whose title
# matches PATTERN; with "created", of one that may not be shown yet.
find_window() {
    local shown=--onlyvisible
    [ "${2:-}" = created ] && shown=
    xdotool search $shown --name "$1" 2>/dev/null | head -n 1
}
# find_question [created]: the quit question, as find_window finds it.
find_question() { find_window '^Sure\?$' "$@"; }
# type_text TEXT: types it into the focused window.
type_text() { xdotool type --delay 30 "$1"; }
# keys CHORD...: presses each chord in turn, written as xdotool writes them (alt+c, Return).
keys() { xdotool key "$@"; }
# clipboard_read: prints the clipboard's text; fails when nobody owns it,
# which is not an empty text.
clipboard_read() { xclip -o -selection clipboard 2>/dev/null; }
# clipboard_write: puts its input on the clipboard.
clipboard_write() { xclip -i -selection clipboard >/dev/null 2>&1; }

# geometry FIELD: a field of xwininfo's report on the window.
geometry() { xwininfo -id "$window" | awk -F: "/$1/ { gsub(/ /, \"\", \$2); print \$2 }"; }

# frame: left top width height of the window on the screen, a window
# manager's frame (_NET_FRAME_EXTENTS) included where there is one.
frame() {
    local l r t b
    read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.* = //p' | tr -d , | grep . || echo 0 0 0 0)
    echo "$(($(geometry 'Absolute upper-left X') - l)) $(($(geometry 'Absolute upper-left Y') - t))" \
        "$(($(geometry Width) + l + r)) $(($(geometry Height) + t + b))"
}

# screenshot FILE: the window as seen on the screen, frame included.
screenshot() {
    local x y w h
    read -r x y w h < <(frame)
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1" && pass "screenshot" "$1" ||
        fail "screenshot: import could not take ${w}x${h}+${x}+${y} of the screen"
}
