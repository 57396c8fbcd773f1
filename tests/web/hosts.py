#!/usr/bin/python3
"""The built folder on static hosts that do not serve it as it is, in
headless Chromium:
- one that redirects /index.html to /: the page opens from either address,
  online and with the server stopped, and no navigation meets a redirect
  the service worker kept;
- one that refuses one file: the page still works online, the service
  worker keeps nothing (no cache, not even an empty one), and with the
  server stopped the page does not open as if it worked offline;
- one whose modules start but cannot show the window, their glue lacking a
  helper that the page's side of the window calls (as Emscripten 3.1.69's
  did until dom.js named it): the page says so, never blank.
  hosts.py BUILT_WEB_FOLDER"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check  # noqa: E402
from headless import (ACTIVE, CACHES, CONVERTED, SETTLED, WORKS, QuietHandler, evaluate, run_cases,  # noqa: E402
                      serve, start_chromium, stop, stop_chromium, visit, wait_for)


class Redirecting(QuietHandler):
    """Sends /index.html on to /, as many hosts do."""

    def do_GET(self):
        path = self.path.split("?")[0]
        if path.endswith("/index.html"):
            self.send_response(301)
            self.send_header("Location", path[:-len("index.html")])
            self.end_headers()
            return
        super().do_GET()


def refusing(name):
    class Refusing(QuietHandler):
        """Refuses one file, as a host that does not serve a type of file."""

        def do_GET(self):
            if self.path.split("?")[0] == "/" + name:
                self.send_error(403)
                return
            super().do_GET()
    return Refusing


# The glue's string helper that makes the window's captions and title.
HELPER = re.compile(r"\b(function\s+UTF16ToString\b|UTF16ToString\s*=)")


class LeavingOutHelper(QuietHandler):
    """Serves each module's glue without HELPER's definition; counts the
    glues it changed in left_out."""
    left_out = 0

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        if not re.fullmatch(r"quorvane-\w+\.[0-9a-f]{16}\.js", name):
            super().do_GET()
            return
        with open(os.path.join(self.directory, name), encoding="utf-8") as file:
            glue, changed = HELPER.subn(lambda m: m.group(0).replace("UTF16ToString", "UTF16ToStringLeftOut"),
                                        file.read())
        LeavingOutHelper.left_out += changed
        body = glue.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/javascript")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


# Shown and hidden as the user sees them: an element shown takes room on the page.
NO_WINDOW_SHOWN = "document.getElementById('no-window').getClientRects().length > 0"


def redirecting_host(built, work):
    server = serve(built, Redirecting)
    url = server.url
    chromium, session = start_chromium(f"{work}/redirecting")
    serving = True
    try:
        check("redirecting host: /index.html opens the page at /", visit(session, url + "index.html", url), None)
        check("redirecting host: the page works", evaluate(session, WORKS), CONVERTED)
        check("redirecting host: no notice of a window that did not appear", evaluate(session, NO_WINDOW_SHOWN),
              False)
        check("redirecting host: the service worker is activated", wait_for(session, ACTIVE), True)
        for online in (True, False):
            if not online:
                stop(server)
                serving = False
            state = "online" if online else "with the server stopped"
            for address in ("", "index.html"):
                check(f"redirecting host, {state}: the service worker's page at /{address} opens",
                      visit(session, url + address), None)
                check(f"redirecting host, {state}: and works",
                      evaluate(session, WORKS + ".then((v) => navigator.serviceWorker.controller ? v : 'uncontrolled')"),
                      CONVERTED)
    finally:
        stop_chromium(chromium)
        if serving:
            stop(server)


def refusing_host(built, work):
    # A file the page needs in no browser here: the portable build's module.
    refused = next(n for n in os.listdir(built) if re.fullmatch(r"quorvane-portable\..*\.wasm", n))
    server = serve(built, refusing(refused))
    url = server.url
    chromium, session = start_chromium(f"{work}/refusing")
    try:
        check(f"a host refusing {refused}: the page opens", visit(session, url), None)
        check("refusing host: the page works", evaluate(session, WORKS), CONVERTED)
        # Registered again, as the page does, to follow its install to the end.
        check("refusing host: the service worker's install fails", evaluate(session, SETTLED), "redundant")
        check("refusing host: no service worker is left to take the page",
              evaluate(session, "navigator.serviceWorker.getRegistration().then((r) => r === undefined)"), True)
        check("refusing host: no cache is left", evaluate(session, CACHES), "")
        check("refusing host: reloaded, the page works online", visit(session, url) or evaluate(session, WORKS),
              CONVERTED)
        stop(server)
        # Past the browser's HTTP cache, which keeps what it likes: only a
        # service worker would make the page open.
        session.call("Network.enable")
        session.call("Network.setCacheDisabled", cacheDisabled=True)
        error = visit(session, url)
        check("refusing host, with the server stopped: the page does not open as if it worked offline",
              bool(error) and evaluate(session, "document.getElementById('frmVorbix') === null"), True)
    finally:
        stop_chromium(chromium)


def windowless_host(built, work):
    server = serve(built, LeavingOutHelper)
    chromium, session = start_chromium(f"{work}/windowless")
    try:
        check("a host serving glue without its UTF16ToString: the page opens", visit(session, server.url), None)
        check("the module started but its window did not appear: a notice says so",
              wait_for(session, NO_WINDOW_SHOWN, 15), True)
        # Asked after the notice: the page fetches its module once it has
        # painted, which may be after its load event.
        check("the glue served had its helper left out", LeavingOutHelper.left_out > 0, True)
        check("the notice is all the page shows, its window hidden",
              evaluate(session, "[document.getElementById('frmVorbix').hidden, document.body.innerText.trim()]"),
              [True, "Quorvane started but could not show its window in this browser. "
                     "Reload the page to try again, or open it in another browser."])
    finally:
        stop_chromium(chromium)
        stop(server)


if __name__ == "__main__":
    sys.exit(run_cases("hosts", redirecting_host, refusing_host, windowless_host))
