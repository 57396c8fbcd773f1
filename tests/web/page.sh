# How real_program_test.sh meets the web edition, in any browser: the built
# folder served on 127.0.0.1, the page's own state read by the browser's
# automation protocol (probe.js, layout.js), and what a screen reader reads
# through AT-SPI (atspi.py). Sourced by a browser's profile, which defines
#   browser_start URL app|tab   starts the browser with its profile in
#                               $browser_dir showing URL, as an app window or
#                               in an ordinary tab; sets app_pid
#   page_eval EXPRESSION        prints what EXPRESSION gives in the page
#                               (awaited when it is a promise), evaluated as a
#                               user's action would run it (with activation)
#   page_reload_uncached READY  reloads the page past the browser's HTTP cache
#                               and waits until the expression READY holds in
#                               the new page (not needed with offline_unchecked)
# and may define browser_checks, run with the page open, for what only that
# browser can tell; may set
#   title_prefix, title_suffix  what the browser adds to the page's title in
#                               its window's (patterns, as xdotool reads them)
#   browser_helpers             processes to end with the test (a driver)
#   wasm_simd=on|off            whether it has started the browser with
#                               WebAssembly SIMD: the page must then load its
#                               SIMD build, or its portable one (unset: as the
#                               browser validates a SIMD module)
#   field_limit=N WHY           where the engine keeps at most N characters in
#                               a text field: the long text is checked cut there
#   offline_unchecked=WHY       where the offline check cannot run
#   unfocused_copy=WHY          where the engine may let a page copy while
#                               another window has the keyboard: a Copy it
#                               allows there is checked as such, one it
#                               refuses as a refusal
# and may define touch_tap ID FRACTION, a tap on element ID at FRACTION of
# its width on a touch screen the browser emulates, and after_address_typed,
# for a browser that keeps the keyboard in its location bar once an address
# is typed there.
# then sources this, with the profile's own arguments:
#   PROFILE ARGS: the built web folder
# Run inside dbus-run-session --config-file=tests/session-bus.conf, which gives the
# accessibility bus a session to join.
web=${1:?the built web folder}
web_tests=$(dirname "${BASH_SOURCE[0]}")
controls_table=$web_tests/../../ui/controls.hpp
# The module marks the window once it has taken it over.
page_running="'running' in document.getElementById('frmVorbix').dataset"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
atspi_pid=$!
server_pid=
browser_dirs=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-browser.XXXXXX")
browser_helpers=
trap 'kill $atspi_pid $server_pid $app_pid $browser_helpers 2>/dev/null; rm -rf "$browser_dirs"' EXIT

# find_window PATTERN [created]: as real_program_test.sh's, with what the
# browser adds around the page's title in its window's.
find_window() {
    local pattern=$1 shown=--onlyvisible
    [ "${2:-}" = created ] && shown=
    pattern=${pattern/#^/^${title_prefix:-}}
    [[ "$pattern" = *\$ ]] && pattern=${pattern%\$}${title_suffix:-}\$
    xdotool search $shown --name "$pattern" 2>/dev/null | head -n 1
}

# new_browser_dir: a fresh profile for the browsers started from now on.
new_browser_dir() { browser_dir=$(mktemp -d "$browser_dirs/profile.XXXXXX"); }
new_browser_dir

# serve_start: serves the folder on a free port of 127.0.0.1, at $page_url
# (the same address again after serve_stop, so the origin stays the same).
serve_start() {
    local log=$browser_dirs/server.log port=${page_port:-0}
    python3 -u -m http.server "$port" --bind 127.0.0.1 --directory "$web" >"$log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        page_port=$(grep -o 'port [0-9]*' "$log" | cut -d' ' -f2) && [ -n "$page_port" ] && break
        sleep 0.1
    done
    [ -n "$page_port" ] || { echo "the server did not start: $(cat "$log")"; exit 1; }
    page_url=http://127.0.0.1:$page_port/
}
serve_stop() {
    check_requests
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null
    server_pid=
}

# check_requests: the page asked its server for nothing but its own files.
check_requests() {
    local method path code count=0 strays=
    while read -r method path code; do
        count=$((count + 1))
        path=${path#/}
        path=${path%%\?*}
        [ "$method" = GET ] && [[ "$code" =~ ^(200|304)$ ]] && [ -f "$web/${path:-index.html}" ] ||
            strays+=" $method /$path $code"
    done < <(sed -nE 's|.*"([A-Z]+) ([^ ]*) HTTP/[0-9.]+" ([0-9]+).*|\1 \2 \3|p' "$browser_dirs/server.log")
    [ -z "$strays" ] &&
        pass "this test's server was asked for the folder's own files only ($count requests; it sees no other server's)" ||
        fail "the server was asked for:$strays"
}
serve_start

program_start() { browser_start "$page_url" app; }

# Chromium and WebKitGTK hold an empty text as a clipboard they own with no
# text in it, which pastes as nothing: that is the empty text. Nobody owning
# it is not.
clipboard_read() {
    xclip -o -selection clipboard 2>/dev/null && return
    local targets
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null) && [ -n "$targets" ] &&
        ! grep -qxE 'UTF8_STRING|STRING|TEXT|text/plain.*' <<<"$targets"
}

program_probe() { page_eval "$(cat "$web_tests/probe.js")"; }

# page_holds EXPRESSION: polls, for up to 10 s, until EXPRESSION is true in the page.
page_holds() {
    for _ in $(seq 50); do
        [ "$(page_eval "$1" 2>/dev/null)" = true ] && return 0
        sleep 0.2
    done
    return 1
}

# The quit question is a dialog inside the page, not a window of its own.
find_question() {
    page_eval "document.querySelector('dialog[open]') ? 'dialog' : ''" 2>/dev/null
}
question_has_keys() {
    page_holds "document.hasFocus() && document.activeElement.closest('dialog[open]') !== null"
}

# shellcheck source=../openbox.sh
source "$web_tests/../openbox.sh"

# expect_active DESCRIPTION: the browser window is the active one and the
# page in it has the keyboard.
expect_active() {
    if ! wait_active "$window"; then
        fail "$1: the active window is $(xdotool getactivewindow 2>/dev/null), not $window"
    elif page_holds 'document.hasFocus()'; then
        pass "$1"
    else
        fail "$1: the window is active, but the page does not have the keyboard"
    fi
}

# table_rows: each row of the control table, as "name kind left top width height" in twips.
table_rows() {
    tr -d '\n' <"$controls_table" |
        grep -oE '\{ControlId::\w+, "\w+", ControlKind::\w+, u"[^"]*",\s*[0-9]+, [0-9]+, [0-9]+, [0-9]+' |
        sed -E 's/.*"(\w+)", ControlKind::(\w+), u"[^"]*",\s*([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)/\1 \2 \3 \4 \5 \6/'
}

check_frame() {
    page_holds "document.readyState === 'complete' && $page_running" ||
        fail "the page did not show the form"
    # The loader picks a build by what the browser offers: where it offers
    # WebAssembly SIMD (a profile says so, or the browser validates a SIMD
    # module), the SIMD build; where it was started without, the portable one.
    local loaded simd=${wasm_simd:-}
    loaded=$(page_eval "performance.getEntriesByType('resource')
        .map((r) => r.name.split('/').pop()).filter((n) => n.endsWith('.wasm')).join(' ')")
    [ -n "$simd" ] || simd=$(page_eval "WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0,
        1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1, 20, 0, 253, 12].concat(new Array(16).fill(0), [11])))
        ? 'on' : 'off'")
    local expected=quorvane-simd128
    [ "$simd" = off ] && expected=quorvane-portable
    [[ "$loaded" =~ ^$expected\.[0-9a-f]{16}\.wasm$ ]] &&
        pass "with WebAssembly SIMD $simd the page runs $loaded" ||
        fail "with WebAssembly SIMD $simd the page runs '$loaded', not $expected.HASH.wasm"
    local title
    title=$(page_eval document.title)
    [ "$title" = "Quorvane by Marbeck" ] && pass "the page's title is the window's: '$title'" ||
        fail "the page's title is '$title'"
    # The form and each control where the table puts them, at 15 twips to a CSS pixel.
    local placed name kind left top width height seen expected
    placed=$(page_eval "$(cat "$web_tests/layout.js")")
    read -r _ width height zoom < <(grep '^viewport ' <<<"$placed")
    [ "$zoom" = 1 ] && pass "at 100 % zoom in a ${width} x ${height} viewport" || fail "zoom is $zoom"
    read -r _ left top seen expected < <(grep '^frmVorbix ' <<<"$placed")
    [ "${seen}x${expected}" = 305x122 ] && pass "the form is 305 x 122 CSS pixels" ||
        fail "the form is ${seen}x${expected}"
    [ "$left,$top" = "$(awk -v w="$width" -v h="$height" 'BEGIN { print (w - 305) / 2 "," (h - 122) / 2 }')" ] &&
        pass "the form is centred in the viewport, at $left,$top" || fail "the form is at $left,$top in ${width}x${height}"
    while read -r name kind left top width height; do
        seen=$(awk -v n="$name" '$1 == n { print $2, $3, $4, $5 }' <<<"$placed")
        expected="$((left / 15)) $((top / 15)) $((width / 15)) $((height / 15))"
        # Today's fonts are wider than the layout was drawn for: a label may
        # grow to the right, never shrink.
        if [ "$kind" = Label ]; then
            seen=$(awk -v least=$((width / 15)) '{ print $1, $2, ($3 >= least ? least : $3), $4 }' <<<"$seen")
        fi
        [ "$seen" = "$expected" ] && pass "$name placed as the table says: $expected" ||
            fail "$name is at '$seen' (left top width height), the table says '$expected'"
    done < <(table_rows)
}

# check_question: the question as the page shows it and as a screen reader reads it.
check_question() {
    local seen
    # The page turns inert a frame after the question opens.
    page_holds "Array.from(document.body.children).every((e) => e.matches('dialog[open]') || e.inert)"
    seen=$(page_eval "(() => {
        const d = document.querySelector('dialog[open]');
        const icon = d.querySelector('img');
        const rest = Array.from(document.body.children).filter((e) => e !== d);
        return [rest.every((e) => e.inert), d.querySelector('h2').textContent, d.querySelector('p').textContent,
                icon !== null && icon.complete && icon.naturalWidth > 0,
                Array.from(d.querySelectorAll('button'), (b) => b.innerHTML).join(' '),
                document.activeElement.textContent].join('|');
    })()")
    [ "$seen" = "true|Sure?|Are you sure you want to quit?|true|<u>Y</u>es <u>N</u>o|Yes" ] &&
        pass "the question: the rest of the page inert, titled 'Sure?', its message and icon, Yes and No, Yes focused" ||
        fail "the question in the page: '$seen'"
    seen=$(/usr/bin/python3 "$web_tests/atspi.py" question | paste -sd '|')
    [ "$seen" = $'Sure?\tAre you sure you want to quit?|Yes\t1|No\t0' ] &&
        pass "AT-SPI: a dialog 'Sure?' described by its message, Yes focused, then No" ||
        fail "AT-SPI reads the question as '$seen'"
}

# What AT-SPI must give at each stage, a line per check: description,
# control, column of atspi.py's report (role=2 enabled=3 focused=4
# read-only=5 access key=6 text=7), value.
atspi_expected() {
    case $1 in
    start)
        # Each field is found by the name its label gives it, each button by its caption.
        local control
        for control in txtType txtVorbix; do echo "$control's role|$control|2|entry"; done
        for control in cmdConvert cmdCopy cmdClear cmdQuit; do echo "$control's role|$control|2|push button"; done
        echo "cmdConvert announces its access key|cmdConvert|6|Alt+C
cmdCopy announces its access key|cmdCopy|6|Alt+O
cmdClear announces its access key|cmdClear|6|Alt+L
cmdQuit announces its access key|cmdQuit|6|Alt+Q
txtVorbix is read-only|txtVorbix|5|1
txtType is not read-only|txtType|5|0
txtType has the focus at start|txtType|4|1"
        ;;
    converted)
        echo "txtVorbix's text is the converted sentence|txtVorbix|7|$2
cmdCopy has the focus|cmdCopy|4|1
txtType is not enabled|txtType|3|0
cmdConvert is not enabled|cmdConvert|3|0"
        ;;
    esac
}

# atspi_report STAGE [CONVERTED TEXT]: each of the stage's checks on
# atspi_seen, a line each: 1 where it holds, else 0; the description, what
# was seen, what was expected.
atspi_report() {
    local description control column value seen
    while IFS='|' read -r description control column value; do
        seen=$(awk -F'\t' -v name="$control" -v column="$column" '$1 == name { print $column }' <<<"$atspi_seen")
        printf '%s\t%s\t%s\t%s\n' "$([ "$seen" = "$value" ] && echo 1 || echo 0)" "$description" "$seen" "$value"
    done < <(atspi_expected "$@")
}

# check_accessibility STAGE [CONVERTED TEXT]: reads the page through AT-SPI
# (atspi.py controls) until the stage's checks hold (up to about 10 s), then
# reports each.
atspi_seen=
check_accessibility() {
    local report holds description seen value
    for _ in $(seq 25); do
        atspi_seen=$(/usr/bin/python3 "$web_tests/atspi.py" controls 2>/dev/null)
        report=$(atspi_report "$@")
        grep -q '^0' <<<"$report" || break
        sleep 0.2
    done
    while IFS=$'\t' read -r holds description seen value; do
        [ "$holds" = 1 ] && pass "AT-SPI: $description: '$seen'" ||
            fail "AT-SPI: $description: '$seen', expected '$value'"
    done <<<"$report"
    # Chromium gives a read-only field no enabled state, where Qt's is enabled.
    [ "$1" = start ] && echo "info: AT-SPI's enabled state of the read-only result: $(
        awk -F'\t' '$1 == "txtVorbix" { print $3 }' <<<"$atspi_seen")"
    return 0
}

# A text of a million characters, beyond ASCII too, pasted in and copied out
# converted, whole.
check_million() {
    local LC_ALL=C.UTF-8  # counted in characters
    local piece='Great Success, literally: été, ☃ and 1234. ' million
    million=$(printf "$piece%.0s" $(seq $((1000000 / ${#piece}))))
    printf '%s' "$million" | clipboard_write
    start_app || return
    # The window has its title before the page has made its controls.
    expect "the focus starts in the input for pasting" txtType 3 1
    keys ctrl+v
    local kept=$million
    if [ -n "${field_limit:-}" ]; then
        kept=${million:0:${field_limit%% *}}
        echo "info: ${field_limit#* }: the ${#million}-character text is checked cut there"
    fi
    page_holds "document.getElementById('txtType').value.length === ${#kept}" &&
        pass "a ${#million}-character text pastes in, ${#kept} characters kept" ||
        fail "pasted, the input holds $(page_eval "document.getElementById('txtType').value.length") characters"
    keys alt+c alt+o
    # WebKitGTK takes over 10 s to convert and copy half a million
    # characters while a screen reader's bus listens to the page.
    expect_clipboard "and is copied out converted, whole" \
        "$(printf '%s' "$kept" | tr 'aAeEgGiIloOrRsStT' '44336611L00225577')" 60
}

# refused_copy_click: clicks Copy as the browser refuses it the clipboard:
# while the page does not have the keyboard (another window does).
refused_copy_click() { page_eval "document.getElementById('cmdCopy').click()" >/dev/null; }

# Copy that the browser refuses leaves the old clipboard and says so.
check_refused_copy() {
    keys alt+l
    type_text 'Refused'
    keys alt+c
    expect "converted before the refused Copy" txtVorbix 6 '23fu53d'
    printf 'kept' | clipboard_write
    xmessage -geometry +0+0 'Another window' &
    local other=$!
    if page_holds '!document.hasFocus()'; then
        # Emptied first, so that only what this Copy announces can pass.
        page_eval "document.getElementById('status').textContent = ''" >/dev/null
        refused_copy_click
        local said
        page_holds "document.getElementById('status').textContent.startsWith('Nothing was copied')"
        said=$(page_eval "document.getElementById('status').textContent")
        if [ -n "${unfocused_copy:-}" ] && [ -z "$said" ] && [ "$(clipboard_read)" = 23fu53d ]; then
            # The engine allowed it: then the copy must be whole and said
            # to be nothing else.
            echo "info: the browser let the page copy without the keyboard: $unfocused_copy"
            pass "a Copy the browser allows is copied whole, and not announced as refused"
        else
            [[ "$said" = "Nothing was copied"* ]] && pass "a refused Copy is announced: '$said'" ||
                fail "a refused Copy is not announced: '$said'"
            [ "$(/usr/bin/python3 "$web_tests/atspi.py" alerts)" = "$said" ] &&
                pass "AT-SPI reads it as an alert" ||
                fail "AT-SPI's alerts: '$(/usr/bin/python3 "$web_tests/atspi.py" alerts)'"
            expect_clipboard "a refused Copy leaves the old clipboard" kept
        fi
    else
        fail "another window did not take the keyboard from the page"
    fi
    kill "$other"
    expect_active "the page has the keyboard again"
    keys alt+o
    expect_clipboard "with the keyboard back, Copy copies" '23fu53d'
}

# fresh_window: the page loaded afresh where the browser still shows it.
fresh_window() {
    wait_exit 0
    if [ "$code" != running ] || [ -z "$(find_window '^Quorvane by Marbeck$')" ]; then
        program_stop
        start_app || return
    else
        page_eval "(() => { window.quorvaneStale = true; setTimeout(() => location.reload()); })()" >/dev/null
    fi
    # The window has its title before the page has made its controls.
    page_holds "!window.quorvaneStale && document.readyState === 'complete' &&
        $page_running && document.hasFocus() &&
        document.activeElement.id === 'txtType'" || { fail "the page did not load afresh"; return 1; }
}

# pointer_calibrate: where the page's viewport lies in its window, from a
# move of the pointer that the page sees.
pointer_offset='0 0'
pointer_calibrate() {
    page_eval "(() => { window.quorvaneMoved = '';
        addEventListener('mousemove', (e) => { window.quorvaneMoved = e.clientX + ' ' + e.clientY; }); })()" >/dev/null
    xdotool mousemove --window "$window" 150 150
    sleep 0.2
    xdotool mousemove --window "$window" 160 160
    page_holds "window.quorvaneMoved !== ''" || fail "the page saw no move of the pointer"
    local x y
    read -r x y < <(page_eval window.quorvaneMoved)
    pointer_offset="$((160 - x)) $((160 - y))"
}
# pointer_at ID FRACTION: the point of element ID at FRACTION of its width,
# half way down, in the window's coordinates.
pointer_at() {
    local x y
    read -r x y < <(page_eval "(() => { const r = document.getElementById('$1').getBoundingClientRect();
        return Math.round(r.left + r.width * $2) + ' ' + Math.round(r.top + r.height / 2); })()")
    echo "$((x + ${pointer_offset% *})) $((y + ${pointer_offset#* }))"
}
# click_at ID FRACTION: a real click of the mouse there.
click_at() {
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(pointer_at "$1" "$2") click 1
}

# expect_caret DESCRIPTION ID [FROM]: ID has the focus and nothing selected,
# a moment after the pointer placed the caret; with FROM, where the caret
# was before, the caret has moved from there.
expect_caret() {
    sleep 0.5
    local seen focused start end
    seen=$(program_probe | awk -F'\t' -v name="$2" '$1 == name { print $3, $4, $5 }')
    read -r focused start end <<<"$seen"
    if [ "$focused" != 1 ] || [ "$start" != "$end" ]; then
        fail "$1: focused, selection start and end: '$seen'"
    elif [ -n "${3:-}" ] && [ "$start" = "$3" ]; then
        fail "$1: the caret is still at $start, where it was"
    else
        pass "$1: the caret at $start${3:+ (it was at $3)}, nothing selected"
    fi
}

# expect_all DESCRIPTION ID LENGTH: ID has the focus and its whole text selected.
expect_all() {
    expect "$1: the focus" "$2" 3 1 && expect "$1: selected from the start" "$2" 4 0 &&
        expect "$1: to the end" "$2" 5 "$3"
}

# check_pointer: a field focused by a click or a tap selects its text, as
# the desktop programs' do, once: the next click or tap places the caret. A
# press that focuses a field and is released outside it leaves nothing
# behind to select on a later click. With the real pointer, and where the
# profile has one (touch_tap ID FRACTION), on an emulated touch screen.
check_pointer() {
    fresh_window || return
    pointer_calibrate
    type_text 'Point here'
    keys Tab
    expect "the focus has left the input" txtType 3 0
    click_at txtType 0.5
    expect_all "a click into the input selects its text" txtType 10
    click_at txtType 0.2
    expect_caret "the next click into it places the caret" txtType
    keys Tab
    expect "the focus has left the input again" txtType 3 0
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(pointer_at txtType 0.5) mousedown 1 \
        mousemove --window "$window" $(pointer_at cmdConvert 0.5) mouseup 1
    expect_all "a press in the input released outside it selects its text" txtType 10
    click_at txtType 0.2
    expect_caret "and leaves nothing behind: the next click places the caret" txtType
    keys alt+c
    expect "converted for the result's checks" txtVorbix 6 'P01n7 h323'
    click_at txtVorbix 0.2
    expect_caret "a click into the result places the caret" txtVorbix
    if declare -F touch_tap >/dev/null; then
        keys alt+l
        type_text 'Tap here'
        keys Tab
        expect "the focus has left the input before the taps" txtType 3 0
        touch_tap txtType 0.5
        expect_all "a tap into the input selects its text" txtType 8
        # A tap on selected text keeps it selected in Chromium, as on a
        # phone, whoever selected it: the caret is put at the end first,
        # from where the tap must move it.
        keys End
        touch_tap txtType 0.1
        expect_caret "the next tap into it places the caret" txtType 8
        keys alt+c
        expect "converted for the result's tap" txtVorbix 6 '74p h323'
        touch_tap txtVorbix 0.2
        expect_caret "a tap into the result places the caret" txtVorbix
    else
        echo "info: no emulated touch screen here: taps are checked in Chromium"
    fi
    program_stop
}

# tab_start [typed]: the page in an ordinary tab that has been somewhere
# else first, which asks the server for nothing (not even an icon): a tab
# that has held the page alone is the page's to close, and browsers close
# it. typed: the page's address typed in, as a user goes to it; otherwise
# that other page goes to it, for where a screen reader would take the
# letters typed before its focus reaches the address bar.
tab_start() {
    browser_start 'data:text/html,<title>Before</title>' tab
    for _ in $(seq 300); do
        [ -n "$(find_window '^Before')" ] && break
        sleep 0.1
    done
    page_holds "document.readyState === 'complete' && document.hasFocus()" || {
        fail "the tab did not load: '$(page_eval "[document.title, document.readyState, document.hasFocus()].join('|')")'"
        return 1
    }
    if [ "${1:-}" = typed ]; then
        keys ctrl+l
        type_text "$page_url"
        keys Return
    else
        page_eval "location.href = '$page_url'" >/dev/null
    fi
}

# In an ordinary tab that has been somewhere else first, browsers refuse to
# let the page close its window: Yes ends Quorvane in the page instead.
check_ended_in_tab() {
    # In a profile of its own: Firefox may still be letting go of the last one.
    new_browser_dir
    tab_start typed || return
    for _ in $(seq 100); do
        window=$(find_window '^Quorvane by Marbeck')
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { fail "the page did not load in a tab"; return; }
    declare -F after_address_typed >/dev/null && after_address_typed
    page_holds "history.length === 2" && pass "the tab went to the page from another one" ||
        fail "the tab's history holds $(page_eval history.length) pages"
    expect "in a tab, the focus starts in the input" txtType 3 1
    keys alt+q
    wait_question && keys Return
    page_holds "document.getElementById('ended').getClientRects().length > 0 && !document.getElementById('frmVorbix')" &&
        pass "in a tab, Yes ends it visibly: the form is gone, the closing line shown" ||
        fail "in a tab, after Yes: '$(page_eval 'document.body.innerText')'"
    # Where a screen reader follows the focus, it says the closing line.
    page_holds "document.activeElement === document.getElementById('ended')" &&
        pass "the focus goes to the closing line" ||
        fail "after Yes, the focus is on '$(page_eval "document.activeElement.tagName")'"
    wait_exit 1
    [ "$code" = running ] && pass "the browser kept the tab open (a page may not close it)" ||
        fail "the browser ended: $code"
    # An alert, which a screen reader says as it appears.
    /usr/bin/python3 "$web_tests/atspi.py" alerts | grep -qx 'Quorvane has ended. You can close this tab.' &&
        pass "AT-SPI reads the alert 'Quorvane has ended. You can close this tab.'" ||
        fail "AT-SPI's alerts: '$(/usr/bin/python3 "$web_tests/atspi.py" alerts | paste -sd '|')'"
    # Nothing takes input any more: no control is left, keys change nothing.
    type_text 'x'
    keys alt+c alt+q Return Escape Tab
    sleep 0.5
    [ "$(page_eval "[document.querySelectorAll('input, button, dialog, [tabindex]:not([tabindex=\"-1\"])').length, \
        [document.body, document.getElementById('ended')].includes(document.activeElement),
        document.body.innerText.trim()].join('|')")" = \
        "0|true|Quorvane has ended. You can close this tab." ] &&
        pass "nothing takes input after the end" ||
        fail "after the end: '$(page_eval "document.body.innerText")', focus on '$(page_eval "document.activeElement.tagName")'"
    import -window root "$shots/$profile_name-ended.png" && pass "screenshot in $shots/$profile_name-ended.png"
    program_stop
}

# Offline: once a visit has left the service worker active, the page opens
# and converts with the server stopped.
check_offline() {
    if [ -n "${offline_unchecked:-}" ]; then
        echo "info: offline not checked here: $offline_unchecked"
        return
    fi
    new_browser_dir
    start_app || return
    # Ready once a worker is active, which may still be finishing its activation.
    local state
    for _ in $(seq 30); do
        state=$(page_eval "navigator.serviceWorker.ready.then((r) => r.active.state)" 2>&1)
        [ "$state" = activated ] && break
        sleep 0.5
    done
    [ "$state" = activated ] && pass "the service worker is active after the first visit" ||
        fail "the service worker is not active: $state"
    close_window
    wait_exit 15
    [ "$code" = running ] && program_stop
    serve_stop
    start_app || { fail "with the server stopped, the page did not open"; return; }
    pass "with the server stopped, the page opens"
    # The browser's HTTP cache may hold the files as well: past it, with the
    # server stopped, only the service worker can give them.
    page_reload_uncached "document.readyState === 'complete' && $page_running &&
        navigator.serviceWorker.controller !== null" &&
        pass "reloaded past the HTTP cache, the page shows its form again: its files came from the service worker" ||
        fail "reloaded past the HTTP cache, the page did not show its form under a service worker: $(
            page_eval "[document.body.innerText, navigator.serviceWorker.controller !== null].join('|')")"
    expect "offline, the focus starts in the input" txtType 3 1
    type_text 'Offline'
    keys alt+c
    expect "offline, Alt+C converts" txtVorbix 6 '0ffL1n3'
    keys alt+q
    wait_question && keys Return
    wait_exit 15
    [ "$code" = 0 ] && pass "offline, Quit, Yes ends the browser with code 0" || fail "offline, after Quit, Yes: $code"
    program_stop
}

program_more_checks() {
    check_million
    [ "$(page_eval "Promise.all([document.cookie, localStorage.length, sessionStorage.length,
        indexedDB.databases().then((all) => all.length)]).then((seen) => seen.join('|'))")" = '|0|0|0' ] &&
        pass "nothing stored: no cookie, no local or session storage, no database" ||
        fail "the page stored something"
    declare -F browser_checks >/dev/null && browser_checks
    check_refused_copy
    keys alt+q
    wait_question && keys Return
    program_stop
    # What follows does not depend on the build the page runs.
    if [ "${wasm_simd:-}" = off ]; then
        echo "info: pointers, layouts, the end in a tab and the offline visit are checked in the run with SIMD"
    else
        check_pointer
        check_ended_in_tab
        check_layouts
        check_offline
    fi
    # Every run asks the server what it was asked for (the offline visit
    # stops it earlier, and asks then).
    [ -z "$server_pid" ] || serve_stop
}
