#!/usr/bin/env bash
# The Linux program's memory through a long text, as a user takes it there:
# at rest after it starts, after a paste and Convert, and idle 5 s after
# Clear. Each program in turn, RUNS times; the medians, in MiB resident.
#   benchmarks/qt/memory_bench.sh RUNS TEXT_FILE PROGRAM...
# On the current X display with no window manager (the window makes itself
# active). The text, UTF-8, is pasted from the X clipboard, which xclip
# holds; the keys are xdotool's.
set -euo pipefail
runs=$1 text=$2
shift 2

rss_kib() { awk '/^Rss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# Processor time the process has used, in clock ticks (its name, in
# parentheses, comes first and is cut off).
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Waits for the process to be at rest: under 2 ticks used in each of two
# seconds running (a caret's blink in an empty field costs less). A paste
# and Convert run as one stretch of work, the keys queued one after the
# other, so no rest comes between them.
wait_idle() {
    local pid=$1 quiet=0 before now
    before=$(ticks "$pid")
    for _ in $(seq 120); do
        sleep 1
        now=$(ticks "$pid")
        if ((now - before < 2)); then quiet=$((quiet + 1)); else quiet=0; fi
        ((quiet < 2)) || return 0
        before=$now
    done
    echo "the program never came to rest" >&2
    return 1
}

# One run, in a subshell of its own, which ends the program and xclip as it
# ends (they hold its output open): prints the three figures, in KiB.
measure() {
    local program=$1 start converted cleared
    pid='' clip=''
    trap 'kill $pid $clip 2>/dev/null; wait' EXIT
    "$program" &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    wait_idle "$pid"
    start=$(rss_kib "$pid")

    xclip -quiet -i -selection clipboard <"$text" >/dev/null 2>&1 &
    clip=$!
    for _ in $(seq 50); do
        xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool key ctrl+v alt+c
    wait_idle "$pid"
    converted=$(rss_kib "$pid")
    # The text alone is twice its units in bytes, in each field.
    if ((converted - start < $(stat -c %s "$text") * 4 / 1024)); then
        echo "$program: the paste and Convert took almost no memory: they did not happen" >&2
        return 1
    fi

    xdotool key alt+l
    wait_idle "$pid"
    sleep 5
    cleared=$(rss_kib "$pid")
    echo "$start $converted $cleared"
}

declare -A seen
# Interleaved, so that the machine's moods fall on every program alike.
for ((run = 0; run < runs; run++)); do
    for program in "$@"; do
        seen[$program]+="$(measure "$program")"$'\n'
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-44s %10s %14s %14s %12s\n' "program (median of $runs)" "start MiB" "converted MiB" "cleared MiB" "÷ start"
for program in "$@"; do
    figures=${seen[$program]}
    start=$(cut -d' ' -f1 <<<"$figures" | grep . | median)
    converted=$(cut -d' ' -f2 <<<"$figures" | grep . | median)
    cleared=$(cut -d' ' -f3 <<<"$figures" | grep . | median)
    awk -v p="$program" -v s="$start" -v c="$converted" -v e="$cleared" \
        'BEGIN { printf "%-44s %10.1f %14.1f %14.1f %12.2f\n", p, s / 1024, c / 1024, e / 1024, e / s }'
done
