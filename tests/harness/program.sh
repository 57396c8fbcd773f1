# Sourced by the drivers of a program started as its own process: starting
# it and finding its window, reading its controls by their named fields,
# waiting for what it shows, and its end. Uses the profile's program_start
# and program_probe; sets app_pid (the profile's program_start does),
# window, and code.
#   start_app                     starts the program; sets window once its
#                                 window shows (within start_seconds)
#   probe CONTROL FIELD           one field of a control, as program_probe reports it
#   expect DESCRIPTION CONTROL FIELD VALUE [SECONDS]
#                                 waits until CONTROL's FIELD is VALUE (20 s)
#   expect_clipboard DESCRIPTION TEXT [SECONDS]
#                                 waits until the clipboard holds exactly TEXT
#   expect_rows DESCRIPTION READER [SECONDS] < TABLE
#                                 waits until every row of TABLE holds in
#                                 READER's report, then checks each
#   wait_question, wait_question_gone, wait_exit SECONDS, program_stop
#   fresh_window                  the program as it starts, afresh
#   must_live PID WHAT            gives up (checks.sh) once PID has ended:
#                                 what the probe needs to answer at all
#   accessibility_bus_start [RUN_AS...], accessibility_bus_stop
# A program that ends unawaited, or that wait_exit sees ended with another
# code than 0, gives up the run at the next wait, unless program_stop came
# first: every later check fails at once, naming how it ended.
harness_library "${BASH_SOURCE[0]}"

app_pid=
window=
code=
# The pid whose exit code app_code is, once this shell has collected it;
# and the one whose end the run has taken in: stopped, or ended with code 0.
reaped=
app_code=
app_released=

# wait_exit SECONDS: sets code to the program's exit code, or 'running'.
# (Not run in a subshell: only this shell can wait for its child.)
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
reap() {
    [ "$reaped" = "$app_pid" ] && return
    wait "$app_pid" 2>/dev/null
    app_code=$?
    reaped=$app_pid
}
wait_exit() {
    code=running
    [ -n "$app_pid" ] || return
    # Read by wait_guard: this end is awaited.
    local exit_awaited=yes
    if [ "$reaped" = "$app_pid" ] || wait_until "$1" app_gone; then
        reap
        code=$app_code
        [ "$code" != 0 ] || app_released=$app_pid
    fi
}

# How an exit code came: a signal's (above 128) named.
ended_with() {
    if [ "$1" -gt 128 ] && [ "$1" -lt 160 ]; then
        echo "by signal $(kill -l "$1" 2>/dev/null || echo $(($1 - 128)))"
    else
        echo "with code $1"
    fi
}

lifelines=()
must_live() { lifelines+=("$1" "$2"); }

wait_guard() {
    local i
    for ((i = 0; i < ${#lifelines[@]}; i += 2)); do
        kill -0 "${lifelines[i]}" 2>/dev/null || { give_up "${lifelines[i + 1]} has ended"; return; }
    done
    # An end that wait_exit saw with another code than 0 (a kill, a crash)
    # gives up too, once something else is awaited.
    [ -z "${exit_awaited:-}" ] && [ -n "$app_pid" ] && [ "$app_released" != "$app_pid" ] && app_gone || return 0
    reap
    give_up "the program ended $(ended_with "$app_code") while the checks still ran"
}

# program_stop: ends the program where it still runs.
program_stop() {
    wait_exit 0
    if [ "$code" = running ]; then
        kill "$app_pid" 2>/dev/null
        wait_exit 15
    fi
    app_released=$app_pid
}

window_shown() { window=$(find_window '^Quorvane by Marbeck$') && [ -n "$window" ]; }
# A browser on a loaded machine can take many seconds to show its window; a
# profile may give a slower start (an emulated machine's) more: start_seconds.
start_app() {
    window=
    [ -z "$given_up" ] || { fail "a new start: not made"; return 1; }
    program_start "$@"
    wait_until "$start_seconds" window_shown ||
        { fail "no window appeared$([ -n "$given_up" ] || echo " within $start_seconds s")"; return 1; }
}

# fresh_window: the program as it starts, for a check that must not inherit
# what an earlier one did. A profile may give a quicker way (a page reloads).
fresh_window() {
    program_stop
    start_app
}

# probe CONTROL FIELD: prints the field; fails as field does (2: no such
# control in the report, 3: no such field).
probe() {
    local report
    report=$(program_probe 2>/dev/null | tr -d '\r')
    field "$report" "$1" "$2"
}

# shows CONTROL FIELD VALUE: whether it does now; sets seen to what it
# shows, or to why it shows nothing (seen_status 2: no such control, 3: no
# such field).
seen=
seen_status=
shows() {
    seen=$(probe "$1" "$2" 2>&1)
    seen_status=$?
    # A field the probe never gives is the harness's mistake: no use waiting.
    [ "$seen_status" = 3 ] && return 0
    [ "$seen_status" = 0 ] && [ "$seen" = "$3" ]
}

expect() {
    seen_status=
    if wait_until "${5:-20}" shows "$2" "$3" "$4" && [ "$seen_status" = 0 ]; then
        pass "$1" "$2 $3 is $(shown "$seen")"
    elif [ -n "$given_up" ]; then
        fail "$1: not awaited$([ "$seen_status" = 0 ] && echo ", $2 $3 last read as $(shown "$seen")")"
    elif [ "$seen_status" = 0 ]; then
        fail "$1: $2 $3 is $(shown "$seen"), expected $(shown "$4")"
    else
        fail "$1: the probe's report: $seen"
    fi
}

# expect_clipboard DESCRIPTION TEXT [SECONDS]: the clipboard holds exactly
# TEXT. A program may hand a new clipboard to the window system a moment
# later, so wait for it, for up to SECONDS (10).
clipboard_holds() { clipboard_read >"$1" && cmp -s "$1" "$2"; }
expect_clipboard() {
    # Named for this run alone: tests beside it write theirs in the same
    # folder. Kept when they differ, to be compared.
    local expected=$shots/clipboard-$run_name-$$.expected seen_file=$shots/clipboard-$run_name-$$.seen
    printf '%s' "$2" >"$expected"
    : >"$seen_file"
    if wait_until "${3:-10}" clipboard_holds "$seen_file" "$expected"; then
        rm -f "$expected" "$seen_file"
        pass "$1" "the clipboard holds $(shown "$2")"
    elif [ -n "$given_up" ]; then
        rm -f "$expected" "$seen_file"
        fail "$1: not awaited"
    else
        fail "$1: the clipboard holds $(shown "$(head -c 200 "$seen_file")") ($(wc -c <"$seen_file") bytes; kept in $seen_file), expected $(shown "$2")"
    fi
}

# expect_rows DESCRIPTION READER [SECONDS] < TABLE: TABLE has a line per
# check, "DESCRIPTION|ROW|FIELD|VALUE"; READER prints a report of named
# fields (fields.sh). Waits, up to SECONDS (20), until every check
# holds on one report, then reports each on that report.
rows_report=
rows_hold() {
    local description row name value
    rows_report=$("$1" 2>/dev/null | tr -d '\r')
    while IFS='|' read -r description row name value; do
        [ "$(field "$rows_report" "$row" "$name" 2>/dev/null)" = "$value" ] || return 1
    done <<<"$2"
}
expect_rows() {
    local table description row name value got
    table=$(cat)
    rows_report=
    wait_until "${3:-20}" rows_hold "$2" "$table"
    while IFS='|' read -r description row name value; do
        got=$(field "$rows_report" "$row" "$name" 2>&1)
        if [ -n "$given_up" ] && [ -z "$rows_report" ]; then
            fail "$1: $description: not awaited"
            continue
        fi
        [ "$got" = "$value" ] && pass "$1: $description" "$row $name is $(shown "$got")" ||
            fail "$1: $description: $row $name is $(shown "$got"), expected $(shown "$value")"
    done <<<"$table"
}

# Keys typed before the question has them would go to the window below: a
# slow program (an emulated one) can show it well after creating it.
question_created() { [ -n "$(find_question created)" ]; }
question_shown() { [ -n "$(find_question)" ]; }
wait_question() {
    wait_until 10 question_created || { fail "no question titled 'Sure?' appeared"; return 1; }
    question_has_keys "$(find_question created)" || { fail "the question never got the keyboard"; return 1; }
}
# An answered message box stays findable for up to about 2 s.
question_gone() { ! question_shown; }
wait_question_gone() { wait_until 10 question_gone; }

# The accessibility bus, which what reads the program through AT-SPI needs,
# on the session bus the test runs on; run as RUN_AS... where given.
accessibility_bus_pid=
accessibility_bus_start() {
    "$@" /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    accessibility_bus_pid=$!
}
accessibility_bus_stop() { [ -z "$accessibility_bus_pid" ] || kill "$accessibility_bus_pid" 2>/dev/null; }
