# The profile of the web edition in Chromium (docs/testing.md#the-page-side):
# as an installed app's window (--app), the page read through the DevTools
# protocol (cdp.py), the rest shared with other browsers (page.sh).
#   PROFILE ARGS: the built web folder, the control table [--no-simd]
# With --no-simd, its JavaScript engine is told that the processor lacks
# SSE4.1, without which V8 offers no WebAssembly SIMD, as on such a
# processor: the page must load its portable build.
uses=(openbox keyboard_layouts question_language web/page)
here=$(dirname "${BASH_SOURCE[0]}")
wasm_simd=on
touch_screen="Chromium's, through the DevTools protocol"

# The page side's arguments come first; this profile's option is read by
# its name, wherever it stands.
profile_setup() {
    local option
    for option in "$@"; do
        if [ "$option" = --no-simd ]; then
            wasm_simd=off
            run_name+=-no-simd
        fi
    done
}

browser_start() {
    local show=--app=$1
    [ "$2" = tab ] && show=$1
    local engine=()
    [ "$wasm_simd" = off ] && engine=(--js-flags=--no-enable-sse4-1)
    # The languages a user has told the browser to ask pages in; Debian's
    # Chromium has an English interface only (--lang would change nothing).
    [ -n "${browser_language:-}" ] && engine+=(--accept-lang="$browser_language")
    # As root it runs only without its sandbox; the rest keeps it from
    # reaching anything but the page, and the accessibility bus.
    ACCESSIBILITY_ENABLED=1 chromium --no-sandbox --test-type --disable-gpu --disable-quic \
        --no-first-run --disable-background-networking --disable-component-update --disable-sync \
        --force-renderer-accessibility --remote-debugging-port=0 --user-data-dir="$browser_dir" \
        "${engine[@]}" "$show" >>"$shots/chromium.log" 2>&1 &
    app_pid=$!
}

page_eval() { /usr/bin/python3 "$here/cdp.py" "$browser_dir" eval "$1"; }
page_reload_uncached() { /usr/bin/python3 "$here/cdp.py" "$browser_dir" reload-uncached "$1"; }
touch_tap() { /usr/bin/python3 "$here/cdp.py" "$browser_dir" tap "$1" "$2"; }

start_in_language() { browser_language=$1 start_app; }
question_report() { atspi question; }
browser_later_checks() { check_question_language; }

# browser_checks: with the page open, what only Chromium can tell.
browser_checks() {
    check_is "Chromium can install the page as an app (what keeps it from it)" \
        "$(/usr/bin/python3 "$here/cdp.py" "$browser_dir" installability 2>&1 | paste -sd ' ')" ''
}
