# The profile of the web edition in WebKitGTK, the engine of Safari
# (docs/testing.md#the-page-side), through its own bare browser,
# MiniBrowser: a window opened on the page (it has no app windows), the page
# read through WebKitWebDriver (webkit_driver.py), the rest shared with
# other browsers (page.sh).
#   PROFILE ARGS: the built web folder, the control table
uses=(openbox keyboard_layouts web/page)
here=$(dirname "${BASH_SOURCE[0]}")

# A browser under automation says so in its window's title.
title_prefix='\[Automation\] '

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

profile_setup() {
    minibrowser=$(ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser | head -n 1)
    # WebKitGTK 2.54 (Debian 13) lets a page copy on a user's click while
    # another window has the keyboard; 2.50 (Debian 12) refuses it.
    local version
    version=$(dpkg-query -W -f '${Version}' "$(dpkg -S "$minibrowser" | cut -d: -f1-2)")
    note "WebKitGTK $version"
    if dpkg --compare-versions "$version" ge 2.54; then
        unfocused_copy="WebKitGTK $version (from 2.54) allows a copy on a click while another window has the keyboard"
    fi
}

browser_start() {
    local inspector driver
    inspector=$(free_port)
    driver=$(free_port)
    # The driver reaches a browser started for automation at the address it
    # was told to listen on, and so keeps the window the test opened.
    WEBKIT_INSPECTOR_SERVER=127.0.0.1:$inspector "$minibrowser" --automation "$1" >>"$shots/webkit.log" 2>&1 &
    app_pid=$!
    kill $browser_helpers 2>/dev/null
    WebKitWebDriver --port="$driver" --target=127.0.0.1:"$inspector" >>"$shots/webkit.log" 2>&1 &
    browser_helpers=$!
    /usr/bin/python3 "$here/webkit_driver.py" "$browser_dir" attach "$driver" ||
        note "the driver did not reach MiniBrowser"
}

page_eval() { /usr/bin/python3 "$here/webkit_driver.py" "$browser_dir" eval "$1"; }

# MiniBrowser under automation keeps no website data between runs, so no
# service worker is there for a second start.
offline_unchecked="MiniBrowser under automation keeps no website data between runs"
# MiniBrowser leaves the keyboard in its location bar once an address is
# typed there: Tab takes it on, past the toolbar's buttons, to the page.
page_has_keys() { page_true 'document.hasFocus()' || { keys Tab; false; }; }
after_address_typed() {
    note "MiniBrowser keeps the keyboard in its location bar after an address: Tab takes it to the page"
    wait_until 5 page_has_keys
}
