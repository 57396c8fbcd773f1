#!/usr/bin/python3
"""Asks a running Chromium, over its DevTools protocol, about the page it
shows, from outside as a test sees it:
  cdp.py USER_DATA_DIR eval EXPRESSION     prints what the expression gives
                                           (awaited when it is a promise), run
                                           as a user's action (with activation)
  cdp.py USER_DATA_DIR tap ID FRACTION     taps element ID at FRACTION of its
                                           width, half way down, on a touch
                                           screen that Chromium emulates
  cdp.py USER_DATA_DIR installability      prints what keeps the page from
                                           being installed as an app, a line each
  cdp.py USER_DATA_DIR reload-uncached READY
                                           reloads the page past the HTTP cache
                                           and waits (30 s) until the expression
                                           READY holds in the new page
Chromium started with --remote-debugging-port=0 writes the port it took in
USER_DATA_DIR/DevToolsActivePort. Exits 1 when nothing answers."""
import json
import os
import sys
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import wait_until  # noqa: E402


def endpoint(user_data_dir):
    with open(f"{user_data_dir}/DevToolsActivePort", encoding="utf-8") as file:
        return f"127.0.0.1:{file.readline().strip()}"


def page_target(host):
    with urllib.request.urlopen(f"http://{host}/json/list", timeout=5) as answer:
        targets = json.load(answer)
    pages = [t for t in targets if t["type"] == "page" and not t["url"].startswith("devtools:")]
    if not pages:
        raise LookupError("no page")
    return pages[0]


class Session:
    def __init__(self, url):
        # Chromium turns away a client that names an origin it was not told to allow.
        self.socket = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.last = 0

    def call(self, method, **params):
        self.last += 1
        self.socket.send(json.dumps({"id": self.last, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]


def reloaded(reload, holds, ready):
    """Reloads the page (reload), then polls holds(EXPRESSION), which tells
    whether the expression is true in the page; answers whether, within
    30 s, the new page held the expression ready."""
    # Set in the old page: the page that lacks it is the new one.
    holds("(window.quorvaneStale = true)")
    reload()
    # No page to ask while it is being replaced: a RuntimeError.
    return bool(wait_until(30, lambda: holds(f"!window.quorvaneStale && ({ready})"), ignoring=RuntimeError))


def run(main):
    """Runs main, which returns the exit code; an unanswered question exits 1."""
    try:
        sys.exit(main())
    except (OSError, LookupError, RuntimeError, websocket.WebSocketException) as error:
        sys.stderr.write(f"{os.path.basename(sys.argv[0])}: {error}\n")
        sys.exit(1)


def main():
    user_data_dir, command, *args = sys.argv[1:]
    page = page_target(endpoint(user_data_dir))
    session = Session(page["webSocketDebuggerUrl"])
    if command == "installability":
        for error in session.call("Page.getInstallabilityErrors")["installabilityErrors"]:
            sys.stdout.write(f"{error['errorId']} {error.get('errorArguments', [])}\n")
        return 0
    if command == "tap":
        # On a touch screen the page lays its controls out larger: the
        # element is found where it is once the emulation has begun.
        session.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        where = session.call("Runtime.evaluate", returnByValue=True, awaitPromise=True, expression=(
            "new Promise((laid) => requestAnimationFrame(() => requestAnimationFrame(laid))).then(() => {"
            f" const r = document.getElementById({json.dumps(args[0])}).getBoundingClientRect();"
            f" return [r.left + r.width * {float(args[1])}, r.top + r.height / 2]; }})"))["result"]["value"]
        point = {"x": where[0], "y": where[1]}
        session.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        session.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        # The tap the touch makes comes a moment later; the emulation ends with the session.
        time.sleep(0.5)
        return 0
    if command == "reload-uncached":
        # The cache stays bypassed while this session lasts: for the page
        # and for what it loads until it is ready.
        session.call("Network.enable")
        session.call("Network.setCacheDisabled", cacheDisabled=True)
        def holds(expression):
            answer = session.call("Runtime.evaluate", expression=expression, returnByValue=True)
            return answer["result"].get("value") is True

        return 0 if reloaded(lambda: session.call("Page.reload"), holds, args[0]) else 1
    if command == "eval":
        result = session.call("Runtime.evaluate", expression=args[0], returnByValue=True,
                              awaitPromise=True, userGesture=True)
        if "exceptionDetails" in result:
            sys.stderr.write(json.dumps(result["exceptionDetails"]) + "\n")
            return 1
        value = result["result"].get("value")
        sys.stdout.write(value if isinstance(value, str) else json.dumps(value))
        return 0
    raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    run(main)
