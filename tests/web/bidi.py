#!/usr/bin/python3
"""Asks a running Firefox, over WebDriver BiDi, about the page it shows,
from outside as a test sees it:
  bidi.py PROFILE_DIR eval EXPRESSION   prints what the expression gives
                                        (awaited when it is a promise), run
                                        as a user's action (with activation)
  bidi.py PROFILE_DIR eval-unprompted EXPRESSION
                                        the same, run as the page's own script
                                        (no user's action asked for it)
  bidi.py PROFILE_DIR reload-uncached READY
                                        reloads the page past the HTTP cache and
                                        waits (30 s) until the expression READY
                                        holds in the new page
Firefox started with --remote-debugging-port=0 writes the port it took in
PROFILE_DIR/WebDriverBiDiServer.json. Exits 1 when nothing answers."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Session, reloaded, run  # noqa: E402  (BiDi's messages are framed as DevTools' are)


def main():
    profile, command, *args = sys.argv[1:]
    if command not in ("eval", "eval-unprompted", "reload-uncached"):
        raise SystemExit(f"unknown command {command}")
    with open(f"{profile}/WebDriverBiDiServer.json", encoding="utf-8") as file:
        server = json.load(file)
    session = Session(f"ws://{server['ws_host']}:{server['ws_port']}/session")
    session.call("session.new", capabilities={})
    try:
        # The page is the first tab of the first window.
        context = session.call("browsingContext.getTree", maxDepth=0)["contexts"][0]["context"]
        if command == "reload-uncached":
            # The cache stays bypassed while this session lasts: for the page
            # and for what it loads until it is ready.
            session.call("network.setCacheBehavior", cacheBehavior="bypass", contexts=[context])
            def holds(expression):
                answer = session.call("script.evaluate", expression=expression, target={"context": context},
                                      awaitPromise=False, resultOwnership="none")
                return answer.get("result", {}).get("value") is True

            return 0 if reloaded(lambda: session.call("browsingContext.reload", context=context), holds,
                                 args[0]) else 1
        result = session.call("script.evaluate", expression=args[0], target={"context": context},
                              awaitPromise=True, userActivation=command == "eval", resultOwnership="none")
    finally:
        session.call("session.end")
    if result["type"] == "exception":
        sys.stderr.write(json.dumps(result["exceptionDetails"]) + "\n")
        return 1
    value = result["result"].get("value")
    sys.stdout.write(value if isinstance(value, str) else json.dumps(value))
    return 0


if __name__ == "__main__":
    run(main)
