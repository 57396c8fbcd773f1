#!/usr/bin/python3
"""A new release served where an old one was visited: the page open from the
old release goes on with the old release's files only, the new one is cached
whole beside it, and once no page of the old one is open the new one takes
over and the old cache is gone. In headless Chromium, driven over its
DevTools protocol.
  release_switch.py BUILT_WEB_FOLDER"""
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from checks import check, done  # noqa: E402



def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_chromium(profile):
    process = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--disable-features=BackForwardCache",
         "--remote-debugging-port=0", f"--user-data-dir={profile}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(300):
        if os.path.exists(f"{profile}/DevToolsActivePort"):
            try:
                host = cdp.endpoint(profile)
                return process, cdp.Session(cdp.page_target(host)["webSocketDebuggerUrl"])
            except (OSError, LookupError, ValueError):
                pass
        time.sleep(0.1)
    raise SystemExit("Chromium gave no DevTools endpoint")


def stop(chromium, server, folder):
    """Ends Chromium and the server, and removes the folder they used."""
    chromium.terminate()
    chromium.wait(timeout=30)
    server.shutdown()
    shutil.rmtree(folder, ignore_errors=True)


def evaluate(session, expression):
    result = session.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
    if "exceptionDetails" in result:
        return f"exception: {result['exceptionDetails'].get('exception', {}).get('description')}"
    return result["result"].get("value")


def wait_for(session, expression, seconds=30):
    """Polls until the expression gives true; answers whether it did."""
    for _ in range(seconds * 5):
        if evaluate(session, expression) is True:
            return True
        time.sleep(0.2)
    return False


def visit(session, url):
    session.call("Page.navigate", url=url)
    wait_for(session, "document.readyState === 'complete' && location.href === " + repr(url))


# What the page and its style sheet say of the release they came from.
MARKS = """(async () => {
  const css = await (await fetch('quorvane.css')).text();
  const page = document.documentElement.outerHTML;
  return [page.includes('release B') ? 'B' : 'A', css.includes('release B') ? 'B' : 'A'].join(' ');
})()"""
CACHES = "caches.keys().then((names) => names.map((name) => name.split(' ').pop()).sort().join(' '))"
ACTIVE = "navigator.serviceWorker.getRegistration().then((r) => !!r && !!r.active && r.active.state === 'activated')"
WAITING = "navigator.serviceWorker.getRegistration().then((r) => !!r && !!r.waiting)"


def main():
    built = sys.argv[1]
    work = tempfile.mkdtemp(prefix="quorvane-release.")
    site = f"{work}/site"
    shutil.copytree(built, site)
    worker = open(f"{site}/service-worker.js", encoding="utf-8").read()
    release_a = re.search(r"const RELEASE = '([^']+)'", worker).group(1)
    release_b = release_a + "-b"
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    chromium, session = start_chromium(f"{work}/profile")
    try:
        session.call("Page.enable")
        visit(session, url)
        check("the first visit's service worker is activated", wait_for(session, ACTIVE), True)
        check("one cache, named by the release", evaluate(session, CACHES), release_a)

        # Release B: other bytes in two files, and a service worker naming it.
        for name, old, new in (("index.html", "</body>", "<!-- release B --></body>"),
                               ("quorvane.css", ":root {", "/* release B */\n:root {")):
            with open(f"{site}/{name}", encoding="utf-8") as file:
                text = file.read()
            with open(f"{site}/{name}", "w", encoding="utf-8") as file:
                file.write(text.replace(old, new, 1))
        with open(f"{site}/service-worker.js", "w", encoding="utf-8") as file:
            file.write(worker.replace(release_a, release_b))

        session.call("Page.reload", ignoreCache=False)
        wait_for(session, "document.readyState === 'complete'")
        check("the new release is found and waits", wait_for(session, WAITING), True)
        check("both releases cached, side by side", evaluate(session, CACHES), f"{release_a} {release_b}")
        check("the open page and its fetches stay with the old release", evaluate(session, MARKS), "A A")
        check("and it still converts", evaluate(session, "(() => { txtType.value = 'Great Success';"
                                                          " cmdConvert.click(); return txtVorbix.value; })()"),
              "62347 5ucc355")

        # No page of the old release open: the new one takes over, as soon
        # as the browser has seen the last one go.
        for _ in range(10):
            visit(session, "about:blank")
            time.sleep(1)
            visit(session, url)
            if evaluate(session, "navigator.serviceWorker.getRegistration().then((r) => !r.waiting)"):
                break
        check("the next visit has the new release's files", evaluate(session, MARKS), "B B")
        check("only the new release's cache is left",
              wait_for(session, f"{CACHES}.then((names) => names === {release_b!r})") and release_b, release_b)
    finally:
        stop(chromium, server, work)
    return done()


if __name__ == "__main__":
    sys.exit(main())
