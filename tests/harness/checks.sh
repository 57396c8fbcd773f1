# Sourced by every shell test: the one way to report a check and the one
# way to wait. Each check prints one line: what it saw on a pass too, and
# where in the scripts it was made on a failure.
#   check DESCRIPTION SEEN PATTERN     holds when SEEN as a whole (all its
#                                      lines) matches the extended regex PATTERN
#   check_is DESCRIPTION SEEN EXPECTED holds when SEEN is EXPECTED, as it stands
#   pass DESCRIPTION [SEEN]            a check that held, and what it saw
#   fail DESCRIPTION                   a check that did not hold: says what
#                                      it saw, and is told where it was made
#   skip NAME WHY                      a check this run cannot make, by a
#                                      name from docs/testing.md's list
#   note WORDS                         what a reader may want to know; no check
#   expect_failure RUNS NAME WHY       written before a check that fails in
#                                      the runs RUNS (an extended regex on
#                                      the whole of $run_name: 'wine|vm'), for
#                                      a known difference NAME from
#                                      docs/testing.md's list: there its
#                                      failure counts as expected, and its
#                                      pass fails the run, so that a fixed
#                                      engine is noticed
#   wait_until SECONDS COMMAND...      runs COMMAND every $poll_interval s
#                                      until it succeeds; fails once a try
#                                      begun after SECONDS fails, and at
#                                      once when given up
#   give_up CAUSE                      nothing awaited can come any more (the
#                                      program is gone): every wait from here
#                                      on fails at once, every failure names
#                                      CAUSE; a driver calls it from its
#                                      wait_guard, run before each try
#   run_checks COMMAND...              runs a command that reports as this
#                                      library does (tests/harness/checks.py's
#                                      users): its checks count as this
#                                      script's, its closing line folded in
#   at_exit COMMAND                    runs COMMAND as the script ends, the
#                                      last registered first
#   checks_done                        the closing line: how many passed,
#                                      failed and were skipped, and which
#                                      skips; then, where there are any, how
#                                      many failed as expected, and which;
#                                      exits 1 when any failed
# Output, a line each: "ok: DESCRIPTION: SEEN", "FAILED: DESCRIPTION (at
# FILE:LINE)", "skip: NAME: WHY", "xfail: NAME: DESCRIPTION: SEEN (WHY)",
# "info: WORDS"; tests/harness/checks.py prints the same for the Python
# checks.
[ -n "${checks_loaded:-}" ] && return 0
checks_loaded=1
checks_passed=0
checks_failed=0
checks_skipped=()
checks_expected=()
# The known difference the next check is expected to fail by: NAME, WHY.
expected_failure=()
# Every wait polls at the same pace.
poll_interval=0.2
# Why nothing awaited can come any more; set once, by give_up.
given_up=

# The files whose lines a failure does not name: this library and those
# that say so (harness_library), whose checks are made for their callers.
harness_files=("${BASH_SOURCE[0]}")
harness_library() { harness_files+=("$1"); }

# shown VALUE: VALUE as a report gives it, a long one cut to its start and length.
shown() {
    local LC_ALL=C.UTF-8
    if [ "${#1}" -gt 200 ]; then
        printf "'%s…' (%d characters)" "${1:0:120}" "${#1}"
    else
        printf "'%s'" "$1"
    fi
}

# where: the script lines that led to the failing check, from the
# innermost one outside the harness's libraries to the test's own.
where() {
    local i file sites=() own
    for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
        file=${BASH_SOURCE[i]}
        own=no
        for library in "${harness_files[@]}"; do [ "$file" -ef "$library" ] && own=yes; done
        [ "$own" = yes ] && continue
        sites+=("${file##*/tests/}:${BASH_LINENO[i - 1]}")
    done
    [ ${#sites[@]} -eq 0 ] && return
    if [ ${#sites[@]} -eq 1 ]; then
        echo "at ${sites[0]}"
    else
        echo "at ${sites[0]}, from ${sites[-1]}"
    fi
}

expect_failure() {
    [[ "${run_name:-}" =~ ^($1)$ ]] && expected_failure=("$2" "$3")
    return 0
}

pass() {
    if [ ${#expected_failure[@]} -gt 0 ]; then
        local name=${expected_failure[0]} why=${expected_failure[1]}
        expected_failure=()
        fail "$name, expected to fail here ($why), passed: $1${2:+: $2}"
        return 0
    fi
    checks_passed=$((checks_passed + 1))
    if [ $# -gt 1 ]; then echo "ok: $1: $2"; else echo "ok: $1"; fi
}

fail() {
    # Given up, a check fails for that cause, not for the known difference.
    if [ ${#expected_failure[@]} -gt 0 ] && [ -z "$given_up" ]; then
        checks_expected+=("${expected_failure[0]}")
        echo "xfail: ${expected_failure[0]}: $1 (${expected_failure[1]})"
        expected_failure=()
        return 1
    fi
    checks_failed=$((checks_failed + 1))
    local made
    made=$(where)
    [ -z "$given_up" ] || made+="${made:+; }given up: $given_up"
    echo "FAILED: $1${made:+ ($made)}"
    return 1
}

# A dead program makes every later wait a full one: some 420 s in all,
# past CTest's timeout, and the closing line would be lost.
give_up() {
    [ -z "$given_up" ] || return 0
    given_up=$1
    note "given up: $1; every check from here on fails at once"
}
# A driver's test, before each try of a wait, of whether to give up.
wait_guard() { :; }

skip() {
    expected_failure=()
    checks_skipped+=("$1")
    echo "skip: $1: $2"
}

note() { echo "info: $*"; }

check() {
    # NUL-separated records: the whole of SEEN, line breaks and all, is one.
    if printf '%s\0' "$2" | grep -qzxE -e "$3"; then
        pass "$1" "$(shown "$2")"
    else
        fail "$1: $(shown "$2"), expected $3"
    fi
}

check_is() {
    if [ "$2" = "$3" ]; then
        pass "$1" "$(shown "$2")"
    else
        fail "$1: $(shown "$2"), expected $(shown "$3")"
    fi
}

# Polls by the clock, not by a count of tries: a command that takes its
# time itself does not stretch the wait. It fails only once a try begun
# after SECONDS (whole ones) has failed too: a try that was slow because
# the program was busy is followed by one more.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
wait_until() {
    local seconds=$1 deadline began
    shift
    deadline=$(($(now_us) + ${seconds%.*} * 1000000))
    while true; do
        wait_guard
        [ -z "$given_up" ] || return 1
        began=$(now_us)
        "$@" && return 0
        [ "$began" -ge "$deadline" ] && return 1
        sleep "$poll_interval"
    done
}

# counted_names "NAME, NAME x2": each name once a line, as often as counted.
counted_names() {
    local name count
    while IFS= read -r name; do
        [ -n "$name" ] || continue
        count=1
        [[ "$name" =~ ^(.*)\ x([0-9]+)$ ]] && name=${BASH_REMATCH[1]} count=${BASH_REMATCH[2]}
        for ((; count > 0; count--)); do echo "$name"; done
    done < <(tr ',' '\n' <<<"$1" | sed 's/^ //')
}
# names_counted NAME...: the names as a closing line lists them, " (a, b x2)".
names_counted() {
    [ $# -gt 0 ] || return 0
    echo " ($(printf '%s\n' "$@" | sort | uniq -c |
        awk '{ printf "%s%s%s", (NR > 1 ? ", " : ""), $2, ($1 > 1 ? " x" $1 : "") }'))"
}

run_checks() {
    local line counted=no status=gone
    while IFS= read -r line; do
        if [[ "$line" =~ ^run_checks\ exit\ ([0-9]+)$ ]]; then
            status=${BASH_REMATCH[1]}
        elif [[ "$line" =~ ^passed\ ([0-9]+),\ failed\ ([0-9]+),\ skipped\ ([0-9]+)(\ \(([^\)]*)\))?(,\ expected\ to\ fail\ ([0-9]+)\ \((.*)\))?$ ]]; then
            counted=yes
            checks_passed=$((checks_passed + BASH_REMATCH[1]))
            checks_failed=$((checks_failed + BASH_REMATCH[2]))
            local expected=${BASH_REMATCH[8]}
            mapfile -t -O ${#checks_skipped[@]} checks_skipped < <(counted_names "${BASH_REMATCH[5]}")
            mapfile -t -O ${#checks_expected[@]} checks_expected < <(counted_names "$expected")
        else
            printf '%s\n' "$line"
        fi
    done < <("$@" 2>&1; echo "run_checks exit $?")
    [ "$counted" = yes ] || fail "$1 ended ($status) without its closing line"
    [ "$status" = 0 ] || [ "$checks_failed" -gt 0 ] || fail "$1 ended with status $status"
}

checks_exits=()
run_at_exit() {
    local i
    for ((i = ${#checks_exits[@]} - 1; i >= 0; i--)); do eval "${checks_exits[i]}"; done
    checks_exits=()
}
at_exit() {
    checks_exits+=("$1")
    trap run_at_exit EXIT
}

checks_done() {
    local expected=""
    [ ${#checks_expected[@]} -eq 0 ] ||
        expected=", expected to fail ${#checks_expected[@]}$(names_counted "${checks_expected[@]}")"
    echo "passed $checks_passed, failed $checks_failed, skipped ${#checks_skipped[@]}$(names_counted "${checks_skipped[@]}")$expected"
    [ "$checks_failed" -eq 0 ] || exit 1
    exit 0
}
