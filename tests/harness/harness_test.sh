#!/usr/bin/env bash
# The harness's own promises, on small made-up profiles and scripts: a
# profile that breaks the contract is stopped at once, before anything
# starts, with what it lacks named; a failing check says where it was made;
# the closing line counts what passed, failed and was skipped; a field the
# probe does not give is named as such.
#   harness_test.sh
set -uo pipefail
tests=$(realpath "$(dirname "$0")/..")
# shellcheck source=checks.sh
source "$tests/harness/checks.sh"
# shellcheck source=fields.sh
source "$tests/harness/fields.sh"
work=$(mktemp -d)
at_exit "rm -rf '$work'"

# scenario_with LINES...: the scenario's output, then its exit status, with
# a profile of those lines. It must stop before starting anything: the
# profile's program_start would leave a file behind.
scenario_with() {
    printf '%s\n' "$@" >"$work/profile.sh"
    rm -f "$work/started"
    local output status
    output=$(timeout 20 "$tests/real_program_test.sh" "$work/profile.sh" "$work/shots" 2>&1)
    status=$?
    echo "$output exit $status$([ -e "$work/started" ] && echo ", started")" | paste -sd ' '
}
start="program_start() { touch '$work/started'; }"
probe='program_probe() { :; }'
frame='check_frame() { :; }'
close='close_window() { :; }'

check "a profile without its probe is stopped, the probe named" "$(scenario_with "$start" "$frame" "$close")" \
    "FAILED: the profile .*/profile\.sh lacks program_probe, which the profile contract requires .* exit 2"
check "every missing function is named" "$(scenario_with "$start" "$close")" \
    "FAILED: .* lacks program_probe check_frame, .* exit 2"
check "a browser's profile without page_eval is stopped, page_eval named" \
    "$(scenario_with 'uses=(openbox web/page)' 'browser_start() { :; }')" "FAILED: .* lacks page_eval, .* exit 2"
check "a side that is not there is named" "$(scenario_with 'uses=(nowhere)' "$start" "$probe" "$frame" "$close")" \
    "FAILED: .* uses nowhere, which is not tests/nowhere\.sh exit 2"

# A failing check names its file and line; the closing line counts each
# kind and names the skips.
cat >"$work/script.sh" <<SCRIPT
source "$tests/harness/checks.sh"
check_is "holds" 1 1
check_is "does not hold" 0 1
skip no_touch "made up"
checks_done
SCRIPT
check "a failing check says where it was made" "$(bash "$work/script.sh" | grep FAILED)" \
    "FAILED: does not hold: '0', expected '1' \(at .*script\.sh:3\)"
check "the closing line counts each kind, and names the skips" "$(bash "$work/script.sh" | tail -n 1)" \
    'passed 1, failed 1, skipped 1 \(no_touch\)'

# A field the probe does not give is told apart from a control it does not report.
report=$'control=cmdCopy\tenabled=1\tfocused=0\ttext=Copy'
check_is "a field is read by its name" "$(field "$report" cmdCopy focused)" 0
check_is "length is the text's, in characters" "$(field "$report" cmdCopy length)" 4
check_is "a field the row lacks" "$(field "$report" cmdCopy focsed 2>&1; echo "status $?")" \
    $'cmdCopy has no field focsed (it has control enabled focused text)\nstatus 3'
check_is "a row the report lacks" "$(field "$report" cmdQuit focused 2>&1; echo "status $?")" $'no row cmdQuit\nstatus 2'
checks_done
