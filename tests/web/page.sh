# A side of the browser profiles (tests/web/chromium.sh, firefox.sh,
# webkit.sh): the web edition in any browser. The built folder served on
# 127.0.0.1, the page's own state read by the browser's automation protocol
# (probe.js, layout.js), what a screen reader reads through AT-SPI
# (atspi.py). What a browser's profile adds to the profile contract is in
# docs/testing.md#the-page-side.
#   PROFILE ARGS: the built web folder, the control table (controls.tsv),
#                 then the browser's own
# Run inside dbus-run-session --config-file=tests/session-bus.conf, which
# gives the accessibility bus a session to join.
web_tests=$(dirname "${BASH_SOURCE[0]}")
required_functions+=(browser_start page_eval)
# The module marks the window once it has taken it over.
page_running="'running' in document.getElementById('frmVorbix').dataset"

# The page side's optional hooks and settings, and their defaults.
page_reload_uncached() { echo "this browser cannot reload a page past its cache"; return 1; }
browser_checks() { :; }
browser_later_checks() { :; }
after_address_typed() { :; }
title_prefix=
title_suffix=
browser_helpers=
wasm_simd=
offline_unchecked=
unfocused_copy=
touch_screen=

page_setup() {
    web=${1:?the built web folder}
    controls_table=${2:?the control table (controls.tsv)}
    accessibility_bus_start
    server_pid=
    browser_dirs=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-browser.XXXXXX")
    new_browser_dir
    serve_start
}
page_teardown() {
    kill $server_pid $app_pid $browser_helpers 2>/dev/null
    accessibility_bus_stop
    rm -rf "$browser_dirs"
}

# find_window PATTERN [created]: as x11.sh's, with what the browser adds
# around the page's title in its window's.
find_window() {
    local pattern=$1 shown=--onlyvisible
    [ "${2:-}" = created ] && shown=
    pattern=${pattern/#^/^$title_prefix}
    [[ "$pattern" = *\$ ]] && pattern=${pattern%\$}$title_suffix\$
    xdotool search $shown --name "$pattern" 2>/dev/null | head -n 1
}

# new_browser_dir: a fresh profile for the browsers started from now on.
new_browser_dir() { browser_dir=$(mktemp -d "$browser_dirs/profile.XXXXXX"); }

# serve_start: serves the folder on a free port of 127.0.0.1, at $page_url
# (the same address again after serve_stop, so the origin stays the same).
server_port() { page_port=$(grep -o 'port [0-9]*' "$browser_dirs/server.log" | cut -d' ' -f2) && [ -n "$page_port" ]; }
serve_start() {
    python3 -u -m http.server "${page_port:-0}" --bind 127.0.0.1 --directory "$web" >"$browser_dirs/server.log" 2>&1 &
    server_pid=$!
    wait_until 10 server_port || { fail "the server did not start: $(cat "$browser_dirs/server.log")"; return 1; }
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
        pass "this test's server was asked for the folder's own files only" "$count requests; it sees no other server's" ||
        fail "the server was asked for:$strays"
}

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

# page_holds EXPRESSION [SECONDS]: waits, up to SECONDS (20), until
# EXPRESSION is true in the page.
page_true() { [ "$(page_eval "$1" 2>/dev/null)" = true ]; }
page_holds() { wait_until "${2:-20}" page_true "$1"; }

# The quit question is a dialog inside the page, not a window of its own.
find_question() {
    page_eval "document.querySelector('dialog[open]') ? 'dialog' : ''" 2>/dev/null
}
question_has_keys() {
    page_holds "document.hasFocus() && document.activeElement.closest('dialog[open]') !== null"
}

# expect_active DESCRIPTION: the browser window is the active one and the
# page in it has the keyboard.
expect_active() {
    if ! wait_active "$window"; then
        fail "$1: the active window is $(xdotool getactivewindow 2>/dev/null), not $window"
    elif page_holds 'document.hasFocus()'; then
        pass "$1" "window $window is active, its page has the keyboard"
    else
        fail "$1: the window is active, but the page does not have the keyboard"
    fi
}

# table_controls TABLE: the controls of the control table as the build
# wrote it, a name a line; fails unless it holds every control its window's
# line counts.
table_controls() {
    local count names
    count=$(field "$1" frmVorbix controls) || return 1
    names=$(rows "$1" | tail -n +2)
    printf '%s\n' "$names"
    [ "$(grep -c . <<<"$names")" = "$count" ]
}

# table_px TABLE CONTROL FIELD: the control's FIELD, in twips in the
# table, in CSS pixels (15 twips to one).
table_px() { echo $(($(field "$1" "$2" "$3") / 15)); }

check_frame() {
    page_holds "document.readyState === 'complete' && $page_running" ||
        fail "the page did not show the form"
    # The loader picks a build by what the browser offers: where it offers
    # WebAssembly SIMD (a profile says so, or the browser validates a SIMD
    # module), the SIMD build; where it was started without, the portable one.
    local loaded simd=$wasm_simd
    loaded=$(page_eval "performance.getEntriesByType('resource')
        .map((r) => r.name.split('/').pop()).filter((n) => n.endsWith('.wasm')).join(' ')")
    [ -n "$simd" ] || simd=$(page_eval "WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0,
        1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1, 20, 0, 253, 12].concat(new Array(16).fill(0), [11])))
        ? 'on' : 'off'")
    local expected=quorvane-simd128
    [ "$simd" = off ] && expected=quorvane-portable
    check "with WebAssembly SIMD $simd, the page runs $expected.HASH.wasm" "$loaded" "$expected\.[0-9a-f]{16}\.wasm"
    check_is "the page's title is the window's" "$(page_eval document.title)" "Quorvane by Marbeck"
    # The form and each control where the table puts them, at 15 twips to a CSS pixel.
    local placed table names name seen expected
    placed=$(page_eval "$(cat "$web_tests/layout.js")")
    check_is "at 100 % zoom" "$(field "$placed" viewport zoom)" 1
    width=$(field "$placed" viewport width) height=$(field "$placed" viewport height)
    check_is "the form's size in CSS pixels" "$(field "$placed" frmVorbix width)x$(field "$placed" frmVorbix height)" \
        305x122
    check_is "the form centred in the ${width} x ${height} viewport" \
        "$(field "$placed" frmVorbix left),$(field "$placed" frmVorbix top)" \
        "$(awk -v w="$width" -v h="$height" 'BEGIN { print (w - 305) / 2 "," (h - 122) / 2 }')"
    table=$(cat "$controls_table")
    names=$(table_controls "$table") || fail "the control table $controls_table lacks controls: it has $(rows "$table" | paste -sd ' ')"
    check_is "the page's controls are the table's" "$(rows "$placed" | tail -n +3 | sort | paste -sd ' ')" \
        "$(sort <<<"$names" | paste -sd ' ')"
    for name in $names; do
        seen="$(field "$placed" "$name" left 2>&1) $(field "$placed" "$name" top 2>&1)"
        seen+=" $(field "$placed" "$name" width 2>&1) $(field "$placed" "$name" height 2>&1)"
        expected="$(table_px "$table" "$name" left) $(table_px "$table" "$name" top)"
        expected+=" $(table_px "$table" "$name" width) $(table_px "$table" "$name" height)"
        # Today's fonts are wider than the layout was drawn for: a label may
        # grow to the right, never shrink.
        if [ "$(field "$table" "$name" kind)" = Label ]; then
            seen=$(awk -v least="$(table_px "$table" "$name" width)" '{ print $1, $2, ($3 >= least ? least : $3), $4 }' <<<"$seen")
        fi
        check_is "$name placed as the table says (left top width height)" "$seen" "$expected"
    done
}

atspi() { /usr/bin/python3 "$web_tests/atspi.py" "$@"; }

# check_question: the question as the page shows it and as a screen reader reads it.
check_question() {
    local seen report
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
    check_is "the question: the rest of the page inert, titled 'Sure?', its message and icon, Yes and No, Yes focused" \
        "$seen" "true|Sure?|Are you sure you want to quit?|true|<u>Y</u>es <u>N</u>o|Yes"
    report=$(atspi question)
    check_is "AT-SPI: the dialogs, the buttons" "$(rows "$report" | paste -sd ' ')" "Sure? Yes No"
    check_is "AT-SPI: the dialog 'Sure?' is described by its message" "$(field "$report" 'Sure?' description 2>&1)" \
        "Are you sure you want to quit?"
    check_is "AT-SPI: Yes focused, No not" "$(field "$report" Yes focused 2>&1) $(field "$report" No focused 2>&1)" "1 0"
}

# check_accessibility STAGE [CONVERTED TEXT]: what a screen reader reads of
# the page through AT-SPI, at the start and once converted.
atspi_controls() { atspi controls; }
check_accessibility() {
    case $1 in
    start)
        # Each field is found by the name its label gives it, each button by its caption.
        expect_rows AT-SPI atspi_controls <<'EOF'
txtType's role|txtType|role|entry
txtVorbix's role|txtVorbix|role|entry
cmdConvert's role|cmdConvert|role|push button
cmdCopy's role|cmdCopy|role|push button
cmdClear's role|cmdClear|role|push button
cmdQuit's role|cmdQuit|role|push button
cmdConvert announces its access key|cmdConvert|access_key|Alt+C
cmdCopy announces its access key|cmdCopy|access_key|Alt+O
cmdClear announces its access key|cmdClear|access_key|Alt+L
cmdQuit announces its access key|cmdQuit|access_key|Alt+Q
txtType is not read-only|txtType|read_only|0
txtType is editable|txtType|editable|1
txtType has the focus at start|txtType|focused|1
EOF
        check_is "AT-SPI: txtVorbix is not editable" "$(field "$rows_report" txtVorbix editable 2>&1)" 0
        expect_failure 'web-firefox' firefox_read_only "Firefox marks a read-only field only by leaving out the editable state"
        check_is "AT-SPI: txtVorbix is read-only" "$(field "$rows_report" txtVorbix read_only 2>&1)" 1
        expect_failure 'web-chromium(-no-simd)?' chromium_read_only_disabled \
            "Chromium gives a read-only field no enabled state"
        check_is "AT-SPI: the read-only txtVorbix is enabled, as Qt's" "$(field "$rows_report" txtVorbix enabled 2>&1)" 1
        ;;
    converted)
        expect_rows AT-SPI atspi_controls <<EOF
txtVorbix's text is the converted sentence|txtVorbix|text|$2
cmdCopy has the focus|cmdCopy|focused|1
txtType is not enabled|txtType|enabled|0
cmdConvert is not enabled|cmdConvert|enabled|0
EOF
        ;;
    esac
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
    expect "the focus starts in the input for pasting" txtType focused 1
    keys ctrl+v
    # WebKit keeps at most 524,288 characters in a text field, typed, pasted
    # or set by the page: there that is the paste's end, awaited too.
    local webkit_limit=524288 kept
    # WebKitGTK takes many seconds over a paste of half a million characters
    # while a screen reader's bus listens to the page, and its driver's
    # questions time out meanwhile: on a loaded machine, over 90 s.
    page_holds "[${#million}, $webkit_limit].includes(document.getElementById('txtType').value.length)" 180
    kept=$(page_eval "document.getElementById('txtType').value.length")
    expect_failure web-webkit field_limit "WebKit keeps at most 524,288 characters in a text field"
    check_is "a ${#million}-character text pastes in whole (characters the input holds)" "$kept" "${#million}"
    [[ "$kept" =~ ^[0-9]+$ ]] || kept=0
    keys alt+c alt+o
    # And over 10 s to convert and copy them.
    expect_clipboard "and what the input holds is copied out converted, whole ($kept characters)" \
        "$(printf '%s' "${million:0:kept}" | tr 'aAeEgGiIloOrRsStT' '44336611L00225577')" 120
}

# refused_copy_click: clicks Copy as the browser refuses it the clipboard:
# while the page does not have the keyboard (another window does).
refused_copy_click() { page_eval "document.getElementById('cmdCopy').click()" >/dev/null; }

status_says() { page_true "document.getElementById('status').textContent !== ''"; }

# Copy that the browser refuses leaves the old clipboard and says so; where
# the engine allows it (unfocused_copy), it is whole and not said to be refused.
check_refused_copy() {
    keys alt+l
    type_text 'Refused'
    keys alt+c
    expect "converted before the refused Copy" txtVorbix text '23fu53d'
    printf 'kept' | clipboard_write
    xmessage -geometry +0+0 'Another window' &
    local other=$!
    if page_holds '!document.hasFocus()'; then
        # Emptied first, so that only what this Copy announces can pass.
        page_eval "document.getElementById('status').textContent = ''" >/dev/null
        refused_copy_click
        # The announcement comes a moment after the refusal.
        wait_until 5 status_says
        local said
        said=$(page_eval "document.getElementById('status').textContent")
        if [ -n "$unfocused_copy" ]; then
            skip unfocused_copy "$unfocused_copy: the Copy is checked as allowed"
            check_is "a Copy the browser allows is not announced as refused" "$said" ''
            check_is "and AT-SPI reads no alert" "$(atspi alerts)" ''
            expect_clipboard "a Copy the browser allows is copied whole" '23fu53d'
        else
            check "a refused Copy is announced" "$said" 'Nothing was copied.*'
            check_is "AT-SPI reads it as an alert" "$(atspi alerts)" "$said"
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
    local report focused start end
    report=$(program_probe | tr -d '\r')
    focused=$(field "$report" "$2" focused 2>&1)
    start=$(field "$report" "$2" selection_start 2>&1)
    end=$(field "$report" "$2" selection_end 2>&1)
    if [ "$focused" != 1 ] || [ "$start" != "$end" ]; then
        fail "$1: $2 focused is '$focused', its selection from $start to $end"
    elif [ -n "${3:-}" ] && [ "$start" = "$3" ]; then
        fail "$1: the caret is still at $start, where it was"
    else
        pass "$1" "the caret at $start${3:+ (it was at $3)}, nothing selected"
    fi
}

# expect_all DESCRIPTION ID LENGTH: ID has the focus and its whole text selected.
expect_all() {
    expect "$1: the focus" "$2" focused 1 && expect "$1: selected from the start" "$2" selection_start 0 &&
        expect "$1: to the end" "$2" selection_end "$3"
}

# check_pointer: a field focused by a click or a tap selects its text, as
# the desktop programs' do, once: the next click or tap places the caret. A
# press that focuses a field and is released outside it leaves nothing
# behind to select on a later click. With the real pointer, and where the
# profile has one (touch_screen, touch_tap ID FRACTION), on an emulated
# touch screen.
check_pointer() {
    fresh_window || return
    pointer_calibrate
    type_text 'Point here'
    keys Tab
    expect "the focus has left the input" txtType focused 0
    click_at txtType 0.5
    expect_all "a click into the input selects its text" txtType 10
    click_at txtType 0.2
    expect_caret "the next click into it places the caret" txtType
    keys Tab
    expect "the focus has left the input again" txtType focused 0
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(pointer_at txtType 0.5) mousedown 1 \
        mousemove --window "$window" $(pointer_at cmdConvert 0.5) mouseup 1
    expect_all "a press in the input released outside it selects its text" txtType 10
    click_at txtType 0.2
    expect_caret "and leaves nothing behind: the next click places the caret" txtType
    keys alt+c
    expect "converted for the result's checks" txtVorbix text 'P01n7 h323'
    click_at txtVorbix 0.2
    expect_caret "a click into the result places the caret" txtVorbix
    if [ -n "$touch_screen" ]; then
        keys alt+l
        type_text 'Tap here'
        keys Tab
        expect "the focus has left the input before the taps" txtType focused 0
        touch_tap txtType 0.5
        expect_all "a tap into the input selects its text" txtType 8
        # A tap on selected text keeps it selected in Chromium, as on a
        # phone, whoever selected it: the caret is put at the end first,
        # from where the tap must move it.
        keys End
        touch_tap txtType 0.1
        expect_caret "the next tap into it places the caret" txtType 8
        keys alt+c
        expect "converted for the result's tap" txtVorbix text '74p h323'
        touch_tap txtVorbix 0.2
        expect_caret "a tap into the result places the caret" txtVorbix
    else
        skip no_touch "this browser emulates no touch screen here: taps are checked in Chromium"
    fi
    program_stop
}

# tab_start [typed]: the page in an ordinary tab that has been somewhere
# else first, which asks the server for nothing (not even an icon): a tab
# that has held the page alone is the page's to close, and browsers close
# it. typed: the page's address typed in, as a user goes to it; otherwise
# that other page goes to it, for where a screen reader would take the
# letters typed before its focus reaches the address bar.
before_shown() { [ -n "$(find_window '^Before')" ]; }
tab_start() {
    browser_start 'data:text/html,<title>Before</title>' tab
    wait_until 30 before_shown
    page_holds "document.readyState === 'complete' && document.hasFocus()" || {
        fail "the tab did not load: '$(page_eval "[document.title, document.readyState, document.hasFocus()].join('|')")'"
        return 1
    }
    if [ "${1:-}" = typed ]; then
        keys ctrl+l
        # Typed only once the location bar has the keyboard (the page has
        # lost it): on a loaded machine the first letters went to the page
        # before, and the address lost its start.
        wait_until 10 page_true '!document.hasFocus()' || fail "Ctrl+L left the keyboard in the page"
        type_text "$page_url"
        keys Return
    else
        page_eval "location.href = '$page_url'" >/dev/null
    fi
}

# In an ordinary tab that has been somewhere else first, browsers refuse to
# let the page close its window: Yes ends Quorvane in the page instead.
tab_shown() { window=$(find_window '^Quorvane by Marbeck') && [ -n "$window" ]; }
check_ended_in_tab() {
    # In a profile of its own: Firefox may still be letting go of the last one.
    new_browser_dir
    tab_start typed || return
    # As long as a first start may take: Firefox, on a loaded machine, took
    # over 10 s to show a typed address's page.
    wait_until "$start_seconds" tab_shown || {
        fail "the page did not load in a tab: the windows are $(xdotool search --onlyvisible --name . getwindowname %@ |
            paste -sd '|'), the page at $(page_eval 'location.href' 2>&1)"
        return
    }
    after_address_typed
    page_holds "history.length === 2" && pass "the tab went to the page from another one" "2 pages in its history" ||
        fail "the tab's history holds $(page_eval history.length) pages"
    expect "in a tab, the focus starts in the input" txtType focused 1
    keys alt+q
    wait_question && keys Return
    page_holds "document.getElementById('ended').getClientRects().length > 0 && !document.getElementById('frmVorbix')" &&
        pass "in a tab, Yes ends it visibly" "the form is gone, the closing line shown" ||
        fail "in a tab, after Yes: '$(page_eval 'document.body.innerText')'"
    # Where a screen reader follows the focus, it says the closing line.
    page_holds "document.activeElement === document.getElementById('ended')" &&
        pass "the focus goes to the closing line" ||
        fail "after Yes, the focus is on '$(page_eval "document.activeElement.tagName")'"
    wait_exit 1
    check_is "the browser kept the tab open (a page may not close it)" "$code" running
    # An alert, which a screen reader says as it appears.
    check_is "AT-SPI reads the alert" "$(atspi alerts | paste -sd '|')" 'Quorvane has ended. You can close this tab.'
    # Nothing takes input any more: no control is left, keys change nothing.
    type_text 'x'
    keys alt+c alt+q Return Escape Tab
    sleep 0.5
    check_is "nothing takes input after the end (controls left, the focus on the body or the line, the page's text)" \
        "$(page_eval "[document.querySelectorAll('input, button, dialog, [tabindex]:not([tabindex=\"-1\"])').length, \
        [document.body, document.getElementById('ended')].includes(document.activeElement),
        document.body.innerText.trim()].join('|')")" "0|true|Quorvane has ended. You can close this tab."
    import -window root "$shots/$run_name-ended.png" && pass "screenshot" "$shots/$run_name-ended.png" ||
        fail "screenshot: import could not take the screen"
    program_stop
}

# Offline: once a visit has left the service worker active, the page opens
# and converts with the server stopped.
worker_state=
worker_active() {
    worker_state=$(page_eval "navigator.serviceWorker.ready.then((r) => r.active.state)" 2>&1)
    [ "$worker_state" = activated ]
}
check_offline() {
    if [ -n "$offline_unchecked" ]; then
        skip offline_unchecked "$offline_unchecked"
        return
    fi
    new_browser_dir
    start_app || return
    # Ready once a worker is active, which may still be finishing its activation.
    wait_until 15 worker_active
    check_is "the service worker is active after the first visit" "$worker_state" activated
    close_window
    wait_exit 15
    program_stop
    serve_stop
    start_app || { fail "with the server stopped, the page did not open"; return; }
    pass "with the server stopped, the page opens"
    # The browser's HTTP cache may hold the files as well: past it, with the
    # server stopped, only the service worker can give them.
    page_reload_uncached "document.readyState === 'complete' && $page_running &&
        navigator.serviceWorker.controller !== null" &&
        pass "reloaded past the HTTP cache, the page shows its form again" "its files came from the service worker" ||
        fail "reloaded past the HTTP cache, the page did not show its form under a service worker: $(
            page_eval "[document.body.innerText, navigator.serviceWorker.controller !== null].join('|')")"
    expect "offline, the focus starts in the input" txtType focused 1
    type_text 'Offline'
    keys alt+c
    expect "offline, Alt+C converts" txtVorbix text '0ffL1n3'
    keys alt+q
    wait_question && keys Return
    wait_exit 15
    check_is "offline, Quit, Yes ends the browser with code 0" "$code" 0
    program_stop
}

program_more_checks() {
    check_million
    check_is "nothing stored: no cookie, no local or session storage, no database" \
        "$(page_eval "Promise.all([document.cookie, localStorage.length, sessionStorage.length,
        indexedDB.databases().then((all) => all.length)]).then((seen) => seen.join('|'))")" '|0|0|0'
    browser_checks
    check_refused_copy
    keys alt+q
    wait_question && keys Return
    program_stop
    # What follows does not depend on the build the page runs.
    if [ "$wasm_simd" = off ]; then
        skip left_to_simd_run "pointers, layouts, the end in a tab and the offline visit are checked in the run with SIMD"
    else
        check_pointer
        check_ended_in_tab
        check_layouts
        browser_later_checks
        check_offline
    fi
    # Every run asks the server what it was asked for (the offline visit
    # stops it earlier, and asks then).
    [ -z "$server_pid" ] || serve_stop
}
