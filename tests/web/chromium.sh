# How real_program_test.sh meets the web edition in Chromium: as an
# installed app's window (--app), the page read through the DevTools
# protocol (cdp.py), the rest shared with other browsers (page.sh).
#   PROFILE ARGS: the built web folder
# With wasm_simd=off set first (chromium-no-simd.sh), its JavaScript engine
# is told that the processor lacks SSE4.1, without which V8 offers no
# WebAssembly SIMD, as on such a processor.
here=$(dirname "${BASH_SOURCE[0]}")
wasm_simd=${wasm_simd:-on}

browser_start() {
    local show=--app=$1
    [ "$2" = tab ] && show=$1
    local engine=()
    [ "${wasm_simd:-}" = off ] && engine=(--js-flags=--no-enable-sse4-1)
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

# shellcheck source=page.sh
source "$here/page.sh"

# browser_checks: with the page open, what only Chromium can tell.
browser_checks() {
    local errors
    errors=$(/usr/bin/python3 "$here/cdp.py" "$browser_dir" installability 2>&1)
    [ -z "$errors" ] && pass "Chromium can install the page as an app" ||
        fail "Chromium cannot install the page: $(paste -sd ' ' <<<"$errors")"
}
