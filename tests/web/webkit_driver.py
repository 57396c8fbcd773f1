#!/usr/bin/python3
"""Asks a running WebKitGTK browser, through WebKitWebDriver (WebDriver),
about the page it shows, from outside as a test sees it:
  webkit_driver.py DIR attach DRIVER_PORT   opens a session on the browser
                                            the driver at DRIVER_PORT reaches,
                                            keeping the browser's own window
                                            (the one the test opened) and
                                            closing the one the session made
  webkit_driver.py DIR eval EXPRESSION      prints what the expression gives
                                            (awaited when it is a promise)
The session is written to DIR/webdriver. Exits 1 when nothing answers."""
import json
import os
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import wait_until  # noqa: E402


def call(base, method, path, body=None, timeout=30):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return json.load(answer)["value"]
    except urllib.error.HTTPError as error:
        raise RuntimeError(f"{method} {path}: {error.read().decode(errors='replace')}") from error


def attach(state, port):
    base = f"http://127.0.0.1:{port}"
    # The driver and the browser take a moment to start listening: asked
    # before, the driver refuses the connection or answers that it reached
    # no browser, and is asked again. Once it has the request it is waited
    # for: making a session opens a window, which took over 5 s on a loaded
    # machine, and a second request then found the browser taken by the
    # first (the session's blank window stayed open, and no page was read).
    def started():
        try:
            return call(base, "POST", "/session", {"capabilities": {}}, timeout=120)["sessionId"]
        except (urllib.error.URLError, ConnectionError, RuntimeError) as error:
            # urllib gives a refused connection as a URLError; a timeout is not retried.
            if isinstance(error, urllib.error.URLError) and not isinstance(error.reason, ConnectionError):
                raise
            return None

    session = wait_until(60, started)
    if not session:
        raise RuntimeError("the driver reached no browser")
    base += f"/session/{session}"
    # A session starts in a window of its own, beside the test's.
    call(base, "DELETE", "/window")
    call(base, "POST", "/window", {"handle": call(base, "GET", "/window/handles")[0]})
    with open(state, "w", encoding="utf-8") as file:
        file.write(base)
    return 0


def evaluate(state, expression):
    with open(state, encoding="utf-8") as file:
        base = file.read()
    # Run as a promise's body, so that a promise is awaited like a value.
    script = ("const done = arguments[arguments.length - 1];"
              f"Promise.resolve((\n{expression}\n)).then(done, (error) => done({{thrown: String(error)}}));")
    value = call(base, "POST", "/execute/async", {"script": script, "args": []})
    if isinstance(value, dict) and "thrown" in value:
        sys.stderr.write(value["thrown"] + "\n")
        return 1
    sys.stdout.write(value if isinstance(value, str) else json.dumps(value))
    return 0


def main():
    folder, command, argument = sys.argv[1:]
    state = f"{folder}/webdriver"
    if command == "attach":
        return attach(state, argument)
    if command == "eval":
        return evaluate(state, argument)
    raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, LookupError, RuntimeError) as error:
        sys.stderr.write(f"webkit_driver.py: {error}\n")
        sys.exit(1)
