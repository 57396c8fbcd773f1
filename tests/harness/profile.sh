# Sourced by the drivers of a program through its profile (the real-program
# scenario, the Orca walk): the profile contract, written out in
# docs/testing.md#the-profile-contract, and loading a profile by it.
#   load_profile PROFILE ARGS...
# sources the window system's defaults (x11.sh), the sides the profile
# names in its setting uses (each a file under tests/, without .sh), then
# the profile, so that what a profile defines always wins; stops at once,
# naming them, when any function the contract requires is missing; then
# runs each side's setup and the profile's (profile_setup) with ARGS, and
# has their tear-downs run as the script ends, the profile's first.
harness_library "${BASH_SOURCE[0]}"
tests_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")

# What every profile must define.
required_functions=(program_start program_probe check_frame close_window)

# The optional hooks, which do nothing unless a profile defines them; but
# a check the scenario names is skipped, by name, so that it is counted.
profile_setup() { :; }
profile_teardown() { :; }
program_more_checks() { :; }
check_accessibility() { :; }
check_question() { :; }
expect_active() { skip no_window_manager "$1: no window manager here keeps track of the active window"; }
question_has_keys() { :; }
wait_placed() { :; }

# Settings a profile may give, with their defaults.
start_seconds=30

load_profile() {
    local profile=$1 side missing=() name
    shift
    [ -f "$profile" ] || { echo "FAILED: no profile $profile" >&2; exit 2; }
    # shellcheck source=x11.sh
    source "$tests_dir/harness/x11.sh"
    # The sides are read before the profile is: a profile's own
    # definitions come last.
    local -a sides
    mapfile -t sides < <(uses=(); source "$profile" >/dev/null 2>&1; [ ${#uses[@]} -eq 0 ] || printf "%s\n" "${uses[@]}")
    for side in "${sides[@]}"; do
        [ -f "$tests_dir/$side.sh" ] || { echo "FAILED: $profile uses $side, which is not tests/$side.sh" >&2; exit 2; }
        # shellcheck source=/dev/null
        source "$tests_dir/$side.sh"
    done
    # shellcheck source=/dev/null
    source "$profile"
    for name in "${required_functions[@]}"; do
        declare -F "$name" >/dev/null || missing+=("$name")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAILED: the profile ${profile##*/tests/} lacks ${missing[*]}, which the profile contract requires (docs/testing.md#the-profile-contract)"
        exit 2
    fi
    # Torn down in the reverse order of their set-up, the profile's first.
    for side in "${sides[@]}"; do
        name=${side##*/}
        if declare -F "${name}_setup" >/dev/null; then
            declare -F "${name}_teardown" >/dev/null && at_exit "${name}_teardown"
            "${name}_setup" "$@" || { fail "the side $side did not set up"; exit 1; }
        fi
    done
    at_exit profile_teardown
    profile_setup "$@" || { fail "the profile ${profile##*/tests/} did not set up"; exit 1; }
}
