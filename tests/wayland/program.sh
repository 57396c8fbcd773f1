# The profile of the Linux program on a Wayland desktop
# (docs/testing.md#the-profile-contract): a native Wayland client of sway
# (Qt's wayland platform), typed into through the virtual-keyboard protocol
# (wtype), its clipboard read with wl-paste, its window known from the
# compositor's tree (swaymsg), its controls read through AT-SPI as a screen
# reader reads them. Run inside session.sh, whose session user runs every
# command here that meets the session (QUORVANE_RUN_AS).
#   PROFILE ARGS: the build folder
here=$(dirname "${BASH_SOURCE[0]}")

# The program as its package installs it, where the session user can reach
# it (a build tree may not be); what names its desktop entry is the app id
# desktops look for.
profile_setup() {
    local build=${1:?build folder} entries
    read -ra run_as <<<"${QUORVANE_RUN_AS:?run inside tests/wayland/session.sh}"
    local prefix=$QUORVANE_SESSION_DIR/prefix
    cmake --install "$build" --component linux --prefix "$prefix" >/dev/null || fail "cmake --install failed"
    program=$prefix/bin/quorvane
    cmp -s "$program" "$build/quorvane" && pass "the installed program is the one built" "$program, as $build/quorvane" ||
        fail "the installed $program differs from $build/quorvane"
    entries=("$prefix"/share/applications/*.desktop)
    [ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "not one desktop entry installed: ${entries[*]}"
    app_id=$(basename "${entries[0]}" .desktop)
    accessibility_bus_start "${run_as[@]}"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
profile_teardown() { accessibility_bus_stop; }

program_start() {
    QT_QPA_PLATFORM=wayland "${run_as[@]}" "$program" &
    app_pid=$!
}

program_probe() { "${run_as[@]}" /usr/bin/python3 - <"$here/../qt/probe.py"; }

# windows: one line per window in the compositor, of named fields (see windows.py).
windows() { "${run_as[@]}" swaymsg -r -t get_tree | /usr/bin/python3 "$here/windows.py"; }

# fact NAME: a field of windows' line for $window (focused, app_id,
# client_width, frame_x...).
fact() { field "$(windows)" "$window" "$1"; }

# Only this run's program's: a window of one that just ended may linger a moment.
find_window() {
    local report id
    report=$(windows)
    for id in $(rows "$report"); do
        [ "$(field "$report" "$id" pid)" = "$app_pid" ] && [[ "$(field "$report" "$id" title)" =~ $1 ]] &&
            { echo "$id"; return; }
    done
}
find_question() { find_window '^Sure\?$'; }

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
    local report
    report=$(windows)
    "${run_as[@]}" grim -g "$(field "$report" "$window" frame_x),$(field "$report" "$window" frame_y) $(
        field "$report" "$window" frame_width)x$(field "$report" "$window" frame_height)" - >"$1" &&
        pass "screenshot" "$1" || fail "screenshot: grim could not take window $window"
}

has_focus() { [ "$(fact focused)" = 1 ]; }
expect_active() {
    wait_until 5 has_focus && pass "$1" "sway's focus is on $window" ||
        fail "$1: sway's focus is on $(rows "$(windows | grep -P '\tfocused=1(\t|$)')")"
}

check_frame() {
    local report
    report=$(windows)
    note "sway's window: $(grep -P "^id=$window\t" <<<"$report")"
    check_is "app id, the desktop entry's name" "$(field "$report" "$window" app_id 2>&1)" "$app_id"
    check_is "the client area" \
        "$(field "$report" "$window" client_width 2>&1)x$(field "$report" "$window" client_height 2>&1)" 305x122
    check_is "sway floats it, as a fixed-size window" "$(field "$report" "$window" type 2>&1)" floating_con
    # sway centres the client area; the title bar stands above it.
    check_is "its client area centred on the 1024 x 768 output" \
        "$(field "$report" "$window" client_x 2>&1),$(field "$report" "$window" client_y 2>&1)" \
        "$(((1024 - 305) / 2)),$(((768 - 122) / 2))"
    expect_active "the window has sway's focus when it appears"
}

# The box must hold the focus and block the window beneath: with the window
# given sway's focus, Alt+L (Clear) must do nothing.
check_question() {
    local question main=$window result
    result=$(probe txtVorbix text)
    question=$(find_question)
    window=$question
    expect_active "the question has sway's focus"
    check_is "the question's app id" "$(fact app_id)" "$app_id"
    "${run_as[@]}" swaymsg "[con_id=$main] focus" >/dev/null
    window=$main
    expect_active "sway can focus the window beneath the question"
    keys alt+l
    sleep 0.5
    expect "the question is modal: Alt+L in the window beneath does nothing" txtVorbix text "$result"
    "${run_as[@]}" swaymsg "[con_id=$question] focus" >/dev/null
    window=$question
    expect_active "the question has sway's focus again"
    window=$main
}

# sway's close request (xdg_toplevel.close), sent once the window is ready,
# as a user sees it. The program takes it and quits at once; what once
# looked like a request going unanswered was Qt's Wayland teardown hanging
# after it, which ui/qt/shell.cpp steps past.
close_window() {
    closed_by="the compositor's close request"
    expect "ready to close: the focus in the input" txtType focused 1
    "${run_as[@]}" swaymsg "[con_id=$window] kill" >/dev/null
}
