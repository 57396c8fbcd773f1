# How real_program_test.sh meets the Linux program on a Wayland desktop: a
# native Wayland client of sway (Qt's wayland platform), typed into through
# the virtual-keyboard protocol (wtype), its clipboard read with wl-paste,
# its window known from the compositor's tree (swaymsg), its controls read
# through AT-SPI as a screen reader reads them. Run inside session.sh.
#   PROFILE ARGS: the build folder
build=${1:?build folder}
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=user.sh
source "$here/user.sh"

# The program as its package installs it, where the session user can reach
# it (a build tree may not be); what names its desktop entry is the app id
# desktops look for.
prefix=$QUORVANE_SESSION_DIR/prefix
cmake --install "$build" --component linux --prefix "$prefix" >/dev/null || fail "cmake --install failed"
program=$prefix/bin/quorvane
cmp -s "$program" "$build/quorvane" && pass "runs $program as $session_user, the same bytes as $build/quorvane" ||
    fail "the installed $program differs from $build/quorvane"
entries=("$prefix"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "not one desktop entry installed: ${entries[*]}"
app_id=$(basename "${entries[0]}" .desktop)

"${run_as[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
atspi_pid=$!
trap 'kill $atspi_pid 2>/dev/null' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

program_start() {
    QT_QPA_PLATFORM=wayland "${run_as[@]}" "$program" &
    app_pid=$!
}

program_probe() { "${run_as[@]}" /usr/bin/python3 - <"$here/../qt/probe.py"; }

# windows: one line per window in the compositor (see windows.py).
windows() { "${run_as[@]}" swaymsg -r -t get_tree | /usr/bin/python3 "$here/windows.py"; }

# fact COLUMN: a column of windows' line for $window: pid=2 focused=3 type=4
# app_id=5, client x y width height=6-9, frame x y width height=10-13.
fact() { windows | awk -F'\t' -v id="$window" -v column="$1" '$1 == id { print $column }'; }

# Only this run's program's: a window of one that just ended may linger a moment.
find_window() {
    windows | awk -F'\t' -v pid="$app_pid" -v pattern="$1" '$2 == pid && $14 ~ pattern { print $1; exit }'
}

# Every wtype run brings a new virtual keyboard, and the first key after
# that keymap change can be lost: a lone Shift goes first.
wtype_run() { "${run_as[@]}" wtype -k shift_l -s 300 "$@"; }

type_text() { wtype_run "$1"; }

# keys CHORD...: xdotool's chords (alt+c, Return) as wtype's modifiers and keys.
keys() {
    local chord args=() modifiers part
    for chord in "$@"; do
        IFS=+ read -ra modifiers <<<"$chord"
        part=${modifiers[-1]}
        unset 'modifiers[-1]'
        for m in "${modifiers[@]}"; do args+=(-M "$m"); done
        args+=(-k "$part")
        for m in "${modifiers[@]}"; do args+=(-m "$m"); done
        args+=(-s 50)
    done
    wtype_run "${args[@]}"
}

# The type a pasting program asks for first.
clipboard_read() { "${run_as[@]}" wl-paste -n -t 'text/plain;charset=utf-8' 2>/dev/null; }
clipboard_write() { "${run_as[@]}" wl-copy 2>/dev/null; }

screenshot() {
    local x y w h
    read -r x y w h < <(windows | awk -F'\t' -v id="$window" '$1 == id { print $10, $11, $12, $13 }')
    "${run_as[@]}" grim -g "$x,$y ${w}x$h" - >"$1" && pass "screenshot in $1"
}

expect_active() {
    for _ in $(seq 50); do
        [ "$(fact 3)" = 1 ] && { pass "$1"; return; }
        sleep 0.1
    done
    fail "$1: sway's focus is on $(windows | awk -F'\t' '$3 == 1 { print $14 }')"
}

check_frame() {
    local line
    line=$(windows | awk -F'\t' -v id="$window" '$1 == id')
    echo "info: sway's window: $line"
    [ "$(fact 5)" = "$app_id" ] && pass "app id '$(fact 5)', the desktop entry's name" ||
        fail "app id '$(fact 5)', expected '$app_id' (${entries[0]})"
    [ "$(fact 8)x$(fact 9)" = 305x122 ] && pass "305 x 122 client" ||
        fail "client is $(fact 8)x$(fact 9), expected 305x122"
    [ "$(fact 4)" = floating_con ] && pass "sway floats it, as a fixed-size window" ||
        fail "sway's container is a $(fact 4), not floating"
    # sway centres the client area; the title bar stands above it.
    [ "$(fact 6),$(fact 7)" = "$(((1024 - 305) / 2)),$(((768 - 122) / 2))" ] &&
        pass "its client area centred on the 1024 x 768 output, at $(fact 6),$(fact 7)" ||
        fail "client area placed at $(fact 6),$(fact 7)"
    expect_active "the window has sway's focus when it appears"
}

# The box must hold the focus and block the window beneath: with the window
# given sway's focus, Alt+L (Clear) must do nothing.
check_question() {
    local question main=$window result
    result=$(probe txtVorbix 6)
    question=$(find_window '^Sure\?$')
    window=$question
    expect_active "the question has sway's focus"
    [ "$(fact 5)" = "$app_id" ] && pass "the question's app id is '$(fact 5)' too" || fail "the question's app id is '$(fact 5)'"
    "${run_as[@]}" swaymsg "[con_id=$main] focus" >/dev/null
    window=$main
    expect_active "sway can focus the window beneath the question"
    keys alt+l
    sleep 0.5
    expect "the question is modal: Alt+L in the window beneath does nothing" txtVorbix 6 "$result"
    "${run_as[@]}" swaymsg "[con_id=$question] focus" >/dev/null
    window=$question
    expect_active "the question has sway's focus again"
    window=$main
}

# A close request sent the moment the window maps can go unanswered (Qt 6.4
# under sway, about one in twelve on a busy machine); a user sees the window
# ready first.
close_window() {
    closed_by="the compositor's close request"
    expect "ready to close: the focus in the input" txtType 3 1
    "${run_as[@]}" swaymsg "[con_id=$window] kill" >/dev/null
}

program_more_checks() { :; }
