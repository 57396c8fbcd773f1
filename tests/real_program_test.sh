#!/usr/bin/env bash
# The shipped program as a user meets it: started as its own process,
# driven by keys from outside, its controls read back by a second process.
# The same scenario for each program; a profile says how to start it, how to
# read it, where its frame and close control are:
#   real_program_test.sh PROFILE SCREENSHOT_DIR [PROFILE ARGS...]
# What a profile defines, and what the harness gives it, is the profile
# contract: docs/testing.md#the-profile-contract. The scenario's steps, in
# order, are listed there too.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=harness/checks.sh
source "$here/harness/checks.sh"
# shellcheck source=harness/fields.sh
source "$here/harness/fields.sh"
# shellcheck source=harness/program.sh
source "$here/harness/program.sh"
# shellcheck source=harness/profile.sh
source "$here/harness/profile.sh"

profile=${1:?profile}
shots=${2:?folder for screenshots}
shift 2
mkdir -p "$shots"
# Screenshots and kept files are named for the run: the profile's folder
# (qt, wine, arm64), and its file too where that is not program.sh
# (web-chromium); a profile may add to it for a variant (-no-simd).
run_name=$(basename "$(dirname "$profile")")
[ "$(basename "$profile")" = program.sh ] || run_name+=-$(basename "$profile" .sh)
load_profile "$profile" "$@"

# The start: the window, its frame, the focus, what a screen reader reads.
# Without a window every check below fails, at once.
start_app && pass "window appeared" "$window" || give_up "no window appeared"
if [ -n "$window" ]; then check_frame; else fail "the window's frame: no window"; fi
expect "focus starts in the input" txtType focused 1
check_accessibility start

# Convert.
type_text 'Testing 123'
expect "typed text arrives" txtType text 'Testing 123'
keys alt+c
expect "Alt+C converts" txtVorbix text '73571n6 123'
expect "result wholly selected (start)" txtVorbix selection_start 0
expect "result wholly selected (end)" txtVorbix selection_end 11
expect "focus on Copy" cmdCopy focused 1
expect "input frozen" txtType enabled 0
expect "Convert disabled" cmdConvert enabled 0
check_accessibility converted '73571n6 123'
sleep 0.3
screenshot "$shots/$run_name.png"

# Copy, twice.
keys alt+o
expect_clipboard "Alt+O copies the result, with no line break" '73571n6 123'
# Something else on the clipboard first, so that the second Copy must copy.
printf 'something else' | clipboard_write
expect_clipboard "something else is on the clipboard" 'something else'
keys alt+o
expect_clipboard "Copy twice gives the same" '73571n6 123'

# Quit, answered No.
keys alt+q
if wait_question; then
    pass "Alt+Q asks 'Sure?'"
    check_question
    keys n
    wait_question_gone && pass "N answers No" || fail "the question stayed after N"
else
    fail "N answers No: no question to answer"
fi
wait_exit 1
check_is "No keeps the program running" "$code" running
# Where a window manager keeps track, the window is active again (skipped,
# by name, where none does).
expect_active "the window is active again after No"
expect "No keeps the result" txtVorbix text '73571n6 123'
expect "No keeps the input frozen" txtType enabled 0
expect "No leaves the focus on Quit, where the press put it" cmdQuit focused 1
expect_clipboard "No leaves the clipboard alone" '73571n6 123'

# Clear, and Copy after it.
keys alt+l
expect "Alt+L clears the result" txtVorbix text ''
expect "Alt+L clears the input" txtType text ''
expect "input enabled again" txtType enabled 1
expect "Convert enabled again" cmdConvert enabled 1
expect "focus back in the input" txtType focused 1
keys alt+o
expect_clipboard "Copy after Clear leaves an empty text" ''

# A sentence far beyond the 32,767 units of old: pasted in, copied out whole.
long=$(printf 'Great Success, literally. %.0s' $(seq 2000))
printf '%s' "$long" | clipboard_write
keys alt+l  # Copy took the focus; Clear brings it back to the input
expect "focus in the input for pasting" txtType focused 1
keys ctrl+v
expect "a ${#long}-character sentence pastes in" txtType length "${#long}"
keys alt+c alt+o
expect_clipboard "and is copied out converted, whole" "$(printf '%s' "$long" | tr 'aAeEgGiIloOrRsStT' '44336611L00225577')"

# Quit, answered Yes.
keys alt+q
# Without the question, the program runs on.
if wait_question; then
    keys Return
    wait_exit 15
fi
check_is "Quit answered Yes (Enter) ends the program with code 0" "$code" 0
program_stop

# The window's own close control.
start_app && close_window
wait_exit 15
check_is "${closed_by:-the close control} ends the program with code 0, without asking" "$code" 0
# Whether it hangs on the way out or is only slow tells the cause apart.
if [ "$code" = running ]; then
    wait_exit 30
    note "45 s after $closed_by the program is $([ "$code" = running ] && echo "still running" || echo "gone, with code $code")"
fi
program_stop

# Once given up, the profile's own checks would each fail at once too;
# some start a browser of their own first.
if [ -n "$given_up" ]; then
    fail "the profile's own checks (program_more_checks): not made"
else
    program_more_checks
fi
checks_done
