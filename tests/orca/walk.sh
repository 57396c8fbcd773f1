#!/usr/bin/env bash
# What a blind user hears: the program driven by keys as such a user drives
# it, with Orca, the GNOME desktop's screen reader, listening on the same
# display, session bus and accessibility bus. Orca runs without braille and
# without a sound device, and writes each utterance to its debug log with
# the time it was said; each step is told apart by its time.
#   walk.sh PROFILE SHOTS [--tab] PROFILE ARGS...
# PROFILE is a real-program profile (tests/qt/program.sh, tests/web/*.sh):
# what starts the program and reads its controls. --tab opens a browser's
# page in an ordinary tab, gone to from another page, as page.sh's tab_start
# does (a tab that held the page alone, the page may close). Run under
# on_display.sh --wm.
set -uo pipefail
walk_dir=$(dirname "$0")
# shellcheck source=../harness/checks.sh
source "$walk_dir/../harness/checks.sh"
# shellcheck source=../harness/fields.sh
source "$walk_dir/../harness/fields.sh"
# shellcheck source=../harness/program.sh
source "$walk_dir/../harness/program.sh"
# shellcheck source=../harness/profile.sh
source "$walk_dir/../harness/profile.sh"
profile=${1:?profile}
shots=${2:?folder for logs}
shift 2
show=window
if [ "${1:-}" = --tab ]; then
    show=tab
    shift
fi
run_name=$(basename "$(dirname "$profile")")
[ "$(basename "$profile")" = program.sh ] || run_name+=-$(basename "$profile" .sh)
[ "$show" = tab ] && run_name+=-tab
mkdir -p "$shots"

# A home of its own, for Orca's settings and the speech server's; then the
# session bus, on which the profile starts the accessibility bus. (Orca
# stalls on an accessibility bus started before the home changed.)
home=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-orca.XXXXXX")
at_exit "rm -rf '$home'"
export HOME=$home
mkdir -p "$HOME/.config"
cp -r "$walk_dir/speech-dispatcher" "$HOME/.config/"
# The tests' own bus, which starts nothing on demand (session-bus.conf).
eval "$(dbus-launch --sh-syntax --config-file="$walk_dir/../session-bus.conf")"
at_exit 'kill $DBUS_SESSION_BUS_PID 2>/dev/null'
load_profile "$profile" "$@"

orca_pid=
orca_gone() { ! kill -0 "$orca_pid" 2>/dev/null; }
stop_orca() {
    [ -n "$orca_pid" ] || return 0
    # Orca may hang on its way out, waiting on an application that has gone;
    # its log is written line by line, so killing it then loses nothing.
    kill "$orca_pid" 2>/dev/null
    wait_until 10 orca_gone || kill -KILL "$orca_pid" 2>/dev/null
    wait "$orca_pid" 2>/dev/null
    orca_pid=
    # The speech server Orca started; it would outlive the test otherwise.
    local server
    server=$(cat "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid "$HOME"/.cache/speech-dispatcher/pid/*.pid 2>/dev/null)
    [ -n "$server" ] && kill $server 2>/dev/null
    return 0
}
at_exit stop_orca

log=$shots/orca-$run_name.log
rm -f "$log"
# Orca 48 hears no event after its first words once a speech server has
# started here (Debian 13's starts with no sound device, Debian 12's does
# not): it waits on the server for good as it hands it those words. There it
# runs without speech, and still writes each utterance to its log. Orca 43
# hears less without speech, and keeps it.
orca_version=$(/usr/bin/python3 -c 'from orca import orca_platform; print(orca_platform.version)')
disabled=braille
[ "${orca_version%%.*}" -ge 48 ] && disabled+=,speech
"$walk_dir/orca_logged.py" -d "$disabled" --debug-file "$log" >"$shots/orca-$run_name.out" 2>&1 &
orca_pid=$!
# Orca is known to listen once it has joined the accessibility bus, and has
# spoken a moment later.
orca_listens() {
    /usr/bin/python3 -c 'import pyatspi, sys
sys.exit(not any(app is not None and app.name == "orca" for app in pyatspi.Registry.getDesktop(0)))' 2>/dev/null
}
wait_until 30 orca_listens
sleep 2
orca_gone && { fail "Orca ended: $(cat "$shots/orca-$run_name.out")"; checks_done; }
pass "Orca runs" "Orca $orca_version, pid $orca_pid"

# step NAME: the words said from now on, until the next step, are NAME's.
steps=$shots/orca-$run_name.steps
: >"$steps"
step() { echo "$(date +%H:%M:%S.%6N) $1" >>"$steps"; }
# Orca speaks a moment after each key; 3 s is enough on a loaded machine.
listen() { sleep 3; }

step start
if [ "$show" = tab ]; then tab_start || checks_done; else program_start; fi
# A tab's window may carry the browser's name after the page's title.
title='^Quorvane by Marbeck$'
[ "$show" = tab ] && title=${title%\$}
walk_window() { window=$(find_window "$title") && [ -n "$window" ]; }
wait_until 30 walk_window || { fail "no window appeared"; checks_done; }
wait_until 20 shows txtType focused 1
listen

step typed
type_text 'Great Success'
listen
# Orca echoes every key it hears, whoever takes it; the letters must also
# have reached the field (Orca 48 may start a page in browse mode, where
# letters are its commands: docs/accessibility.md#orca-48-and-the-page-in-chromium).
check_is "typed: the field holds what was typed" "$(probe txtType text 2>&1)" 'Great Success'
step alt+c
keys alt+c
listen
step alt+q
keys alt+q
listen
step tab
keys Tab
listen
step no
keys Return
listen
step alt+q-again
keys alt+q
listen
step yes
keys Return
if [ "$show" = tab ]; then
    listen
else
    wait_exit 15
    check_is "Yes ends it with code 0" "$code" 0
fi
step end
stop_orca

# What Orca must say at each step, in this order (other words may come
# between), a line each: who must say it (all, qt: the Linux program, web:
# the page, web43 and web48: the page with Orca 43 or 48), the step, the words ("..." for whatever one version of Orca
# or another says around them). The Linux program's are its toolkit's own;
# the page says the question's title and message as a description of Yes,
# after it. Whoever says it, the question is said once each time it opens,
# and not again once it is answered; each key typed is echoed.
# - start: where the user is. In the Linux program Orca says the input,
#   and Orca 43 the window's name first. Of a page, what Orca says depends
#   on how its load and its focus come: Orca 43 says the window's name as
#   the load finishes, but not always in a tab gone to from another page
#   (there it said the input, then "Loading. Please wait.", and nothing
#   once the load had finished), and in Chromium's app window only "Focus
#   mode" of the input; Orca 48 may say nothing but "frame". What must hold
#   in a page, whatever is said, is where Orca is once the page has
#   started: in the field (the window's name alone would come from the
#   page's title, there before the page has made its controls).
# - alt+c: the focus on Copy, and right after Copy, the result: in the page
#   Copy's description (which Orca 48 says after Copy's access key, in one
#   utterance: web48), in the Linux program the result's selection.
# - alt+q: the key gives Quit the focus and opens the question a moment
#   later. Whether Orca says Quit first depends on how soon it comes to that
#   focus: Orca 43 skips a focus that a newer one has overtaken, Orca 48 one
#   whose window is no longer the active one. Nothing expects it; Quit's name
#   is heard once the question is answered.
# - yes: the window goes, and on this bare desktop (openbox, no other
#   window) nothing takes the focus after it: there is nothing to say. In a
#   tab (tab) the page stays, and says that Quorvane has ended.
# - end: where Orca is stopped; it says its own goodbye.
# A push button's role is said in AT-SPI's words for it, which change
# between versions ("push button" in 2.46, "button" in 2.56). Orca before 48
# (qt43) also says a selection made outside the focus, and the window's
# title as the focus comes back to it from the question; Orca 48 says
# neither, only where the focus is.
engine=qt
declare -F page_eval >/dev/null && engine=web
button=$(/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi
print(Atspi.role_get_name(Atspi.Role.PUSH_BUTTON))')
older=
[ "$engine" = qt ] && [ "${orca_version%%.*}" -lt 48 ] && older=qt43
era=43
[ "${orca_version%%.*}" -ge 48 ] && era=48
question='Are you sure you want to quit?'
at_start=()
[ "$engine" = web ] && at_start=(--focus start entry 'Type Here:')
run_checks /usr/bin/python3 "$walk_dir/heard.py" "$log" "$steps" --echoed typed 'Great Success' \
    --once "$question" alt+q..no --once "$question" alt+q-again..yes "${at_start[@]}" \
    < <(awk -F'\t' -v engine="$engine" -v show="$show" -v older="$older" -v button="$button" -v era="$era" '
        {
            delete field
            for (i = 1; i <= NF; i++) field[substr($i, 1, index($i, "=") - 1)] = substr($i, index($i, "=") + 1)
            runs = field["runs"]
            if (!(runs == "all" || runs == engine || runs == show || runs == older || runs == engine era)) next
            says = field["says"]
            sub(/push button/, button, says)
            print "step=" field["step"] "\tsays=" says
        }' <<'EXPECTED'
runs=qt43	step=start	says=...Quorvane by Marbeck...
runs=qt	step=start	says=Type Here:...
runs=qt	step=alt+c	says=Copy push button. + 62347 5ucc355
runs=web43	step=alt+c	says=Copy push button. + 62347 5ucc355
runs=web48	step=alt+c	says=Copy push button. + Alt+O 62347 5ucc355
runs=qt43	step=alt+c	says=selected
runs=qt	step=alt+q	says=alert Sure?
runs=qt	step=alt+q	says=Are you sure you want to quit?
runs=qt	step=alt+q	says=Yes push button.
runs=web	step=alt+q	says=Yes push button.
runs=web	step=alt+q	says=Sure? Are you sure you want to quit?
runs=all	step=tab	says=No push button.
runs=qt43	step=no	says=Quorvane by Marbeck.
runs=all	step=no	says=Quit push button.
runs=qt	step=alt+q-again	says=alert Sure?
runs=qt	step=alt+q-again	says=Are you sure you want to quit?
runs=qt	step=alt+q-again	says=Yes push button.
runs=web	step=alt+q-again	says=Yes push button.
runs=web	step=alt+q-again	says=Sure? Are you sure you want to quit?
runs=tab	step=yes	says=...Quorvane has ended...
EXPECTED
)
checks_done
