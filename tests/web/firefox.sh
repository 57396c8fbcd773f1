# The profile of the web edition in Firefox ESR (docs/testing.md#the-page-side):
# as close to an app's window as Firefox comes (--kiosk: the page alone, full
# screen), the page read through WebDriver BiDi (bidi.py), the rest shared
# with other browsers (page.sh).
#   PROFILE ARGS: the built web folder, the control table
uses=(openbox keyboard_layouts web/page)
here=$(dirname "${BASH_SOURCE[0]}")
wasm_simd=on

# Firefox names its window after the page, then itself.
title_suffix=' — Mozilla Firefox'

browser_start() {
    local show=(--kiosk "$1")
    [ "$2" = tab ] && show=("$1")
    # A quiet profile: no first-run pages, no updates, nothing fetched on
    # its own (which this machine could not reach anyway). Not the settings
    # Firefox takes for automation, which pretend that the page always has
    # the keyboard; and a data: address may be opened, as in Chromium.
    cat >"$browser_dir/user.js" <<'PREFS'
user_pref("remote.prefs.recommended", false);
user_pref("security.data_uri.block_toplevel_data_uri_navigations", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
// Firefox drops the keys and clicks that come in a page's first moments
// (a time and a number of frames), lest a page just shown take a press
// meant for the one before. A person is slower; the tests press a key as
// soon as the page is ready, and then Firefox lost it: after a reload, the
// page saw no key pressed within some 100 ms of its start, and Alt+Q asked
// nothing. Firefox's automation settings turn the delay off too.
user_pref("dom.input_events.security.minNumTicks", 0);
user_pref("dom.input_events.security.minTimeElapsedInMS", 0);
PREFS
    GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --profile "$browser_dir" --remote-debugging-port=0 \
        "${show[@]}" >>"$shots/firefox.log" 2>&1 &
    app_pid=$!
}

page_eval() { /usr/bin/python3 "$here/bidi.py" "$browser_dir" eval "$1"; }
page_reload_uncached() { /usr/bin/python3 "$here/bidi.py" "$browser_dir" reload-uncached "$1"; }

# A kiosk window has no title bar: openbox closes it by its key, Alt+F4.
close_window() {
    closed_by="openbox's Alt+F4 (a kiosk window has no title bar)"
    keys alt+F4
}

# Firefox lets a page write the clipboard without the keyboard, so long as a
# user's action asked for it: what it refuses is a Copy no user pressed, once
# the last key's activation (and the test's own) has lapsed.
unprompted() { /usr/bin/python3 "$here/bidi.py" "$browser_dir" eval-unprompted "$1"; }
activation_lapsed() { [ "$(unprompted 'navigator.userActivation.isActive')" = false ]; }
refused_copy_click() {
    skip unprompted_copy "Firefox refuses the clipboard to a click no user made, not to a page without the keyboard"
    wait_until 10 activation_lapsed
    unprompted "document.getElementById('cmdCopy').click()" >/dev/null
}
