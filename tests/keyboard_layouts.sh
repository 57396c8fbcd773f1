# A side of the profiles run on X11 (tests/qt, tests/web): the access keys
# on other keyboard layouts.
#   check_layouts    called by the profile's program_more_checks
# The access keys follow the letter a key types in the keyboard's layout,
# not the key's place on a US keyboard. xdotool presses the key that types
# the letter it is given: on a French (AZERTY) layout Q is where a US
# keyboard has A, on a German (QWERTZ) one Y and Z swap. Each check starts
# afresh, so that one failing (a wrong key answering the question) cannot
# make the next pass. The program starts after the layout is switched,
# which is when a browser reads it.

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
    expect "$1 layout, before typing: the focus is in the input" txtType focused 1 || return 1
    # shellcheck disable=SC2086
    keys $2
    expect "$1 layout: the keys at US Q, A, Y and Z type '$3'" txtType text "$3" || return 1
}

no_question_after() { sleep "$1"; ! question_created; }

check_layouts() {
    layout_switch fr
    layout_in_force French '24 38 29 52' 'aqyw' || { layout_switch us; return; }
    fresh_window || return
    expect "French layout: the focus starts in the input" txtType focused 1
    type_text 'Azerty'
    keys alt+c
    expect "French layout: Alt+C converts" txtVorbix text '4z327y'
    keys alt+o
    expect_clipboard "French layout: Alt+O copies" '4z327y'
    fresh_window || return
    keys alt+q
    wait_question && pass "French layout: Alt+Q asks 'Sure?'"
    fresh_window || return
    keys alt+a
    no_question_after 1 && pass "French layout: Alt+A does nothing" ||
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
            pass "German layout: in the question, Z does nothing" "the question is open, the program $code" ||
            fail "German layout: in the question, Z answered it (the program is $code)"
    fi
    fresh_window || return
    keys alt+q
    if wait_question; then
        keys y
        wait_exit 15
        check_is "German layout: in the question, Y answers Yes: the program ends with code 0" "$code" 0
    fi
    layout_switch us
}
