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

# A made-up program, a process with a window system of its own, that ends
# when the first text is typed into it: every later check fails at once,
# naming how it ended, and the run ends with its closing line.
cat >"$work/dies.sh" <<'PROFILE'
program_start() { sleep 300 & app_pid=$!; }
program_probe() { printf 'control=txtType\tenabled=1\tfocused=1\ttext=\n'; }
check_frame() { :; }
close_window() { closed_by='the close control'; }
find_window() { [[ 'Quorvane by Marbeck' =~ $1 ]] && echo 1; }
type_text() { kill -KILL "$app_pid"; }
keys() { :; }
clipboard_read() { return 1; }
clipboard_write() { cat >/dev/null; }
screenshot() { :; }
PROFILE
began=$(now_us)
ended=$(timeout 60 "$tests/real_program_test.sh" "$work/dies.sh" "$work/shots" 2>&1; echo "exit $?")
took=$((($(now_us) - began) / 1000))
# Every check the scenario names is counted: one this profile cannot make
# (it defines no expect_active) skipped by name, the answers to a question
# that never came failed.
check_is "a program that ends midway fails the run" "$(tail -n 1 <<<"$ended")" 'exit 1'
check "which ends with its closing line, the skip named" "$(tail -n 2 <<<"$ended" | head -n 1)" \
    'passed [0-9]+, failed [0-9]+, skipped 1 \(no_window_manager\)'
check_is "the answers to a question that never came, failed" \
    "$(grep -E "^FAILED: (N answers No|Quit answered Yes)" <<<"$ended" | sed 's/ (at .*//')" \
    $'FAILED: N answers No: no question to answer\nFAILED: Quit answered Yes (Enter) ends the program with code 0: \'137\', expected \'0\''
# Its end may come a try after the wait began.
check "the first check after its end names how it ended" "$(grep -m 1 FAILED <<<"$ended")" \
    "FAILED: typed text arrives: not awaited(, txtType text last read as '')? \(at .*real_program_test\.sh:[0-9]+; given up: the program ended by signal KILL while the checks still ran\)"
check_is "every check after it fails, naming that too" \
    "$(grep FAILED <<<"$ended" | grep -vc 'given up: the program ended by signal KILL')" 0
check "the run ends within seconds, not a full wait per check" "$took ms" '[0-9]{1,4} ms'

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

# An expected failure, written at its check for the runs it applies to:
# failing there, it is counted by name; passing, it fails the run, naming
# it; in another run it is an ordinary check. The Python checks' count
# alike, folded into a shell script's.
cat >"$work/known.py" <<PYTHON
import sys
sys.path.insert(0, "$tests/harness")
from checks import check, done, expect_failure
expect_failure("py_known", "made up")
check("differs in Python", 0, 1)
sys.exit(done())
PYTHON
cat >"$work/known.sh" <<SCRIPT
source "$tests/harness/checks.sh"
run_name=wine
expect_failure 'wine|vm' known "made up"
check_is "differs as known" 0 1
expect_failure 'wine|vm' fixed "made up"
check_is "differs no more" 1 1
expect_failure 'qt' elsewhere "made up"
check_is "holds in this run" 1 1
run_checks python3 "$work/known.py"
checks_done
SCRIPT
known=$(bash "$work/known.sh"; echo "exit $?")
check_is "a known difference's failure, counted by name" "$(grep -c '^xfail: known: differs as known' <<<"$known")" 1
check "one that passes fails the run, naming it" "$(grep FAILED <<<"$known")" \
    "FAILED: fixed, expected to fail here \(made up\), passed: differs no more: '1' \(at .*known\.sh:6\)"
check_is "the closing line counts each kind, and names the expected failures; a pass fails the run" \
    "$(tail -n 2 <<<"$known")" $'passed 1, failed 1, skipped 0, expected to fail 2 (known, py_known)\nexit 1'

# A field the probe does not give is told apart from a control it does not report.
report=$'control=cmdCopy\tenabled=1\tfocused=0\ttext=Copy'
check_is "a field is read by its name" "$(field "$report" cmdCopy focused)" 0
check_is "length is the text's, in characters" "$(field "$report" cmdCopy length)" 4
check_is "a field the row lacks" "$(field "$report" cmdCopy focsed 2>&1; echo "status $?")" \
    $'cmdCopy has no field focsed (it has control enabled focused text)\nstatus 3'
check_is "a row the report lacks" "$(field "$report" cmdQuit focused 2>&1; echo "status $?")" $'no row cmdQuit\nstatus 2'
checks_done
