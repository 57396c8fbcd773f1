#!/usr/bin/env bash
# The shipped program as a user meets it: started as its own process,
# driven by keys from outside, its controls read back by a second process.
# The same scenario for each program; a profile says how to start it, how to
# read it, where its frame and close control are:
#   real_program_test.sh PROFILE SCREENSHOT_DIR [PROFILE ARGS...]
# A profile defines program_start (sets app_pid), program_probe (prints one
# line per control: name, enabled, focused, selection start and end, text),
# check_frame, close_window (sets closed_by, how) and program_more_checks;
# where it defines them, expect_active DESCRIPTION (the window is active),
# question_has_keys ID (where a window manager decides which window gets the
# keys), check_question (on the quit question) and check_accessibility
# STAGE (at "start", and "converted" with the converted text).
# The window system's side is X11's here (xdotool, xclip, import); a profile
# for another replaces find_window, type_text, keys, clipboard_read,
# clipboard_write and screenshot; one whose quit question is not a window of
# its own (a dialog inside a page) replaces find_question.
set -uo pipefail
profile=${1:?profile}
shots=${2:?folder for screenshots}
shift 2
# Screenshots are named for the profile's folder (qt, wine, arm64), and for
# its file too where that is not program.sh (web-chromium).
profile_name=$(basename "$(dirname "$profile")")
[ "$(basename "$profile")" = program.sh ] || profile_name+=-$(basename "$profile" .sh)
mkdir -p "$shots"
failures=0
app_pid=

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# find_window PATTERN [created]: the id of a shown window whose title
# matches PATTERN; with "created", of one that may not be shown yet.
find_window() {
    local shown=--onlyvisible
    [ "${2:-}" = created ] && shown=
    xdotool search $shown --name "$1" 2>/dev/null | head -n 1
}
# type_text TEXT: types it into the focused window.
type_text() { xdotool type --delay 30 "$1"; }
# keys CHORD...: presses each chord in turn, written as xdotool writes them (alt+c, Return).
keys() { xdotool key "$@"; }
# find_question [created]: the quit question, as find_window finds it.
find_question() { find_window '^Sure\?$' "$@"; }
# clipboard_read: prints the clipboard's text; fails when nobody owns it,
# which is not an empty text.
clipboard_read() { xclip -o -selection clipboard 2>/dev/null; }
# clipboard_write: puts its input on the clipboard.
clipboard_write() { xclip -i -selection clipboard >/dev/null 2>&1; }

# probe NAME COLUMN: enabled=2 focused=3 selection start=4 end=5 text=6,
# and 7 for the text's length in characters
probe() {
    program_probe 2>/dev/null | tr -d '\r' |
        LC_ALL=C.UTF-8 awk -F'\t' -v name="$1" -v column="$2" \
            '$1 == name { print (column == 7 ? length($6) : $column) }'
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

# expect_clipboard DESCRIPTION TEXT [SECONDS]: the clipboard holds exactly TEXT.
# A program may hand a new clipboard to the window system a moment later, so
# poll, for up to SECONDS (10).
expect_clipboard() {
    # Named for this run alone: tests beside it write theirs in the same
    # folder. Kept when they differ, to be compared.
    local expected_file=$shots/clipboard-$profile_name-$$.expected seen_file=$shots/clipboard-$profile_name-$$.seen
    printf '%s' "$2" >"$expected_file"
    for _ in $(seq $((${3:-10} * 5))); do
        if clipboard_read >"$seen_file" && cmp -s "$seen_file" "$expected_file"; then
            rm -f "$expected_file" "$seen_file"
            pass "$1"
            return 0
        fi
        sleep 0.2
    done
    fail "$1: the clipboard holds '$(head -c 80 "$seen_file")' ($(wc -c <"$seen_file") bytes), kept in $seen_file"
}

# Keys typed before the question has them would go to the window below: a
# slow program (an emulated one) can show it well after creating it.
wait_question() {
    local question=
    for _ in $(seq 50); do
        question=$(find_question created)
        [ -n "$question" ] && break
        sleep 0.1
    done
    [ -n "$question" ] || { fail "no question titled 'Sure?' appeared"; return 1; }
    declare -F question_has_keys >/dev/null || return 0
    question_has_keys "$question" || { fail "the question never got the keyboard"; return 1; }
}

# An answered message box stays findable for up to about 2 s.
wait_question_gone() {
    for _ in $(seq 50); do
        [ -n "$(find_question)" ] || return 0
        sleep 0.1
    done
    return 1
}

# A browser on a loaded machine can take many seconds to show its window; a
# profile may give a slower start (an emulated machine's) more: start_seconds.
start_app() {
    program_start "$@"
    window=
    for _ in $(seq $((${start_seconds:-30} * 10))); do
        window=$(find_window '^Quorvane by Marbeck$')
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { fail "no window appeared"; return 1; }
}

# shellcheck source=program_process.sh
source "$(dirname "$0")/program_process.sh"

# fresh_window: the program as it starts, for a check that must not inherit
# what an earlier one did. A profile may give a quicker way (a page reloads).
fresh_window() {
    program_stop
    start_app
}

# check_layouts: the access keys follow the letter a key types in the
# keyboard's layout, not the key's place on a US keyboard. xdotool presses
# the key that types the letter it is given: on a French (AZERTY) layout Q
# is where a US keyboard has A, on a German (QWERTZ) one Y and Z swap. Each
# check starts afresh, so that one failing (a wrong key answering the
# question) cannot make the next pass. The program starts after the layout
# is switched, which is when a browser reads it.
layout_switch() {
    program_stop
    setxkbmap -layout "$1" || fail "setxkbmap could not switch to the layout $1"
    sleep 0.5  # for the X server to tell its clients
}
# layout_in_force NAME KEYCODES TYPED: the layout switched to is the one the
# program reads: in the input of a fresh one, the keys at KEYCODES (places on
# the keyboard, whatever they type) type TYPED. On a US layout every check
# below would pass as well, and so prove nothing.
layout_in_force() {
    fresh_window || return 1
    expect "$1 layout, before typing: the focus is in the input" txtType 3 1 || return 1
    # shellcheck disable=SC2086
    keys $2
    expect "$1 layout: the keys at US Q, A, Y and Z type '$3'" txtType 6 "$3" || return 1
}
check_layouts() {
    layout_switch fr
    layout_in_force French '24 38 29 52' 'aqyw' || { layout_switch us; return; }
    fresh_window || return
    expect "French layout: the focus starts in the input" txtType 3 1
    type_text 'Azerty'
    keys alt+c
    expect "French layout: Alt+C converts" txtVorbix 6 '4z327y'
    keys alt+o
    expect_clipboard "French layout: Alt+O copies" '4z327y'
    fresh_window || return
    keys alt+q
    wait_question && pass "French layout: Alt+Q asks 'Sure?'"
    fresh_window || return
    keys alt+a
    sleep 1
    [ -z "$(find_question created)" ] && pass "French layout: Alt+A does nothing" ||
        fail "French layout: Alt+A asks the question"

    layout_switch de
    layout_in_force German '24 38 29 52' 'qazy' || { layout_switch us; return; }
    fresh_window || return
    keys alt+q
    if wait_question; then
        keys z
        sleep 1
        wait_exit 0
        [ -n "$(find_question)" ] && [ "$code" = running ] &&
            pass "German layout: in the question, Z does nothing" ||
            fail "German layout: in the question, Z answered it (the program is $code)"
    fi
    fresh_window || return
    keys alt+q
    if wait_question; then
        keys y
        wait_exit 15
        [ "$code" = 0 ] && pass "German layout: in the question, Y answers Yes: the program ends with code 0" ||
            fail "German layout: after Y in the question the program is $code"
    fi
    layout_switch us
}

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
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1" && pass "screenshot in $1"
}

# shellcheck source=/dev/null
source "$profile"

start_app || exit 1
pass "window appeared"
check_frame
expect "focus starts in the input" txtType 3 1
declare -F check_accessibility >/dev/null && check_accessibility start

type_text 'Testing 123'
expect "typed text arrives" txtType 6 'Testing 123'
keys alt+c
expect "Alt+C converts" txtVorbix 6 '73571n6 123'
expect "result wholly selected (start)" txtVorbix 4 0
expect "result wholly selected (end)" txtVorbix 5 11
expect "focus on Copy" cmdCopy 3 1
expect "input frozen" txtType 2 0
expect "Convert disabled" cmdConvert 2 0
declare -F check_accessibility >/dev/null && check_accessibility converted '73571n6 123'
sleep 0.3
screenshot "$shots/$profile_name.png"

keys alt+o
expect_clipboard "Alt+O copies the result, with no line break" '73571n6 123'
# Something else on the clipboard first, so that the second Copy must copy.
printf 'something else' | clipboard_write
expect_clipboard "something else is on the clipboard" 'something else'
keys alt+o
expect_clipboard "Copy twice gives the same" '73571n6 123'

keys alt+q
if wait_question; then
    pass "Alt+Q asks 'Sure?'"
    declare -F check_question >/dev/null && check_question
    keys n
    wait_question_gone && pass "N answers No" || fail "the question stayed after N"
fi
wait_exit 1
[ "$code" = running ] && pass "No keeps the program running" || fail "No ended the program: $code"
# Where a window manager keeps track, the window is active again.
declare -F expect_active >/dev/null && expect_active "the window is active again after No"
expect "No keeps the result" txtVorbix 6 '73571n6 123'
expect "No keeps the input frozen" txtType 2 0
expect "No leaves the focus on Quit, where the press put it" cmdQuit 3 1
expect_clipboard "No leaves the clipboard alone" '73571n6 123'

keys alt+l
expect "Alt+L clears the result" txtVorbix 6 ''
expect "Alt+L clears the input" txtType 6 ''
expect "input enabled again" txtType 2 1
expect "focus back in the input" txtType 3 1
keys alt+o
expect_clipboard "Copy after Clear leaves an empty text" ''

# A sentence far beyond the 32,767 units of old: pasted in, copied out whole.
long=$(printf 'Great Success, literally. %.0s' $(seq 2000))
printf '%s' "$long" | clipboard_write
keys alt+l  # Copy took the focus; Clear brings it back to the input
expect "focus in the input for pasting" txtType 3 1
keys ctrl+v
expect "a ${#long}-character sentence pastes in" txtType 7 "${#long}"
keys alt+c alt+o
expect_clipboard "and is copied out converted, whole" "$(printf '%s' "$long" | tr 'aAeEgGiIloOrRsStT' '44336611L00225577')"

keys alt+q
if wait_question; then
    keys Return
    wait_exit 15
    [ "$code" = 0 ] && pass "Quit answered Yes (Enter) ends the program with code 0" || fail "after Yes: $code"
fi
wait_exit 0
[ "$code" = running ] && kill "$app_pid" 2>/dev/null

start_app || exit 1
close_window
wait_exit 15
[ "$code" = 0 ] && pass "$closed_by ends the program with code 0, without asking" ||
    fail "after $closed_by: $code"
# Whether it hangs on the way out or is only slow tells the cause apart.
if [ "$code" = running ]; then
    wait_exit 30
    echo "info: 45 s after $closed_by the program is $([ "$code" = running ] && echo "still running" || echo "gone, with code $code")"
fi
[ "$code" = running ] && kill "$app_pid" 2>/dev/null

program_more_checks

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
