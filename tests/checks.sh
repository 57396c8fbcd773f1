# Sourced by the check scripts: one line per check with the value seen.
#   check DESCRIPTION VALUE PATTERN   passes when VALUE as a whole matches
#                                     the extended regex PATTERN
#   checks_done                       exits 1 when any check failed
failures=0

check() {
    if grep -qxE -e "$3" <<<"$2"; then
        echo "ok: $1: $2"
    else
        echo "FAILED: $1: '$2' (expected $3)"
        failures=$((failures + 1))
    fi
}

checks_done() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
}
