#!/usr/bin/python3
"""The window before its module, in headless Chromium, on a server that holds
the module's glue back until told:
- the page paints the window (its largest paint is in the window) before
  the module has arrived;
- the input has the focus from the page; what is typed then goes into it, is
  kept; Alt+C and a click on Quit, pressed then, wait
  (shown as waiting, the input held as it was) and are done once each when
  the module arrives: one Convert of the text typed before them, one
  question, even for Quit clicked twice;
- where the module never arrives (its glue or its WebAssembly refused, also
  after a press has waited), the page says so, and its window is gone:
  nothing is left to press.
Typing, keys and clicks are the browser's own input events.
  before_module.py BUILT_WEB_FOLDER"""
import json
import os
import re
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check  # noqa: E402
from headless import (MARK_OLD, RUNNING, QuietHandler, evaluate, run_cases, serve, start_chromium,  # noqa: E402
                      stop, stop_chromium, wait_for)

GLUE = re.compile(r"quorvane-\w+\.[0-9a-f]{16}\.js")
WASM = re.compile(r"quorvane-\w+\.[0-9a-f]{16}\.wasm")


def holding(refused=None):
    """A handler that holds each module's glue back until its class's
    release is set, then serves it, or refuses (404) the files whose names
    match refused."""
    class Holding(QuietHandler):
        release = threading.Event()

        def do_GET(self):
            name = self.path.split("?")[0].lstrip("/")
            if GLUE.fullmatch(name):
                Holding.release.wait(120)
            try:
                if refused and refused.fullmatch(name):
                    self.send_error(404)
                else:
                    super().do_GET()
            except ConnectionError:
                pass  # held until the browser had gone
    return Holding


def open_page(session, url):
    """Goes to url and waits for its loader to have run (the buttons it
    enables), not for the page's load, which waits for the module."""
    evaluate(session, MARK_OLD)
    session.call("Page.navigate", url=url)
    return wait_for(session, "!window.oldDocument && document.readyState !== 'loading' &&"
                             " !document.getElementById('cmdQuit').disabled", 15)


def key(session, text, code, vk, modifiers=0):
    kind = "keyDown" if not modifiers else "rawKeyDown"
    session.call("Input.dispatchKeyEvent", type=kind, modifiers=modifiers, key=text, code=code,
                 windowsVirtualKeyCode=vk, text=text if kind == "keyDown" else "")
    session.call("Input.dispatchKeyEvent", type="keyUp", modifiers=modifiers, key=text, code=code,
                 windowsVirtualKeyCode=vk)


def type_text(session, text):
    for c in text:
        if c == " ":
            key(session, " ", "Space", 32)
        else:
            key(session, c, f"Key{c.upper()}", ord(c.upper()))


def alt(session, letter):
    key(session, letter, f"Key{letter.upper()}", ord(letter.upper()), modifiers=1)


def click(session, selector):
    """A press and release of the mouse's button in the middle of the element."""
    x, y = evaluate(session, f"""(() => {{ const r = document.querySelector({json.dumps(selector)})
      .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; }})()""")
    for kind in ("mousePressed", "mouseReleased"):
        session.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


# The largest paint so far: the id of its element, or of the element's
# nearest ancestor that has one.
LARGEST_PAINT = """new Promise((done) => {
  new PerformanceObserver((list) => {
    const last = list.getEntries().pop();
    done(last && last.element ? last.element.closest('[id]').id : 'none');
  }).observe({type: 'largest-contentful-paint', buffered: true});
  setTimeout(() => done('none yet'), 5000);
})"""
IN_WINDOW = "(id) => id === 'frmVorbix' || document.getElementById('frmVorbix').contains(document.getElementById(id))"
SHOWN = "(id) => document.getElementById(id).getClientRects().length > 0"
# Each run of Convert (or Clear) describes Copy by the result anew.
COUNT_RESULTS = """(() => { window.results = 0;
  new MutationObserver((records) => { window.results += records.length; })
    .observe(document.getElementById('cmdCopy'), {attributes: true, attributeFilter: ['aria-description']}); })()"""
# A turn for whatever the module would still do: a second question comes at once after the first.
SETTLED = "new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(true), 300)))"


def held_presses(built, work):
    handler = holding()
    server = serve(built, handler)
    chromium, session = start_chromium(f"{work}/held")
    try:
        check("with the module held back, the page opens", open_page(session, server.url), True)
        check("the module has not taken the window over", evaluate(session, RUNNING), False)
        # The loader runs before the first paint (it blocks rendering), so the
        # paint may come a moment after the page is open.
        check("the page has painted: its first contentful paint",
              wait_for(session, "performance.getEntriesByType('paint').map((p) => p.name)"
                                ".includes('first-contentful-paint')"), True)
        largest = evaluate(session, LARGEST_PAINT)
        check(f"its largest paint ({largest}) is in the window", evaluate(session, f"({IN_WINDOW})({largest!r})"),
              True)
        check("the window is shown, 305 x 122 CSS pixels",
              evaluate(session, "(() => { const r = document.getElementById('frmVorbix').getBoundingClientRect();"
                                " return [r.width, r.height]; })()"), [305, 122])
        check("the document has put the focus in the input", evaluate(session, "document.activeElement.id"),
              "txtType")
        type_text(session, "Great Success")
        check("what is typed goes into the input, and stays there",
              evaluate(session, "[txtType.value, document.activeElement.id]"), ["Great Success", "txtType"])
        evaluate(session, COUNT_RESULTS)

        alt(session, "c")
        check("Alt+C: Convert has the focus and waits, shown as waiting",
              evaluate(session, "[document.activeElement.id, 'waiting' in cmdConvert.dataset,"
                                " 'waiting' in frmVorbix.dataset]"), ["cmdConvert", True, True])
        evaluate(session, "txtType.focus()")
        type_text(session, "x")
        check("while a press waits, the input stays as the press found it",
              evaluate(session, "[txtType.value, txtVorbix.value]"), ["Great Success", ""])
        click(session, "#cmdQuit")
        click(session, "#cmdQuit")
        check("Quit, clicked twice, waits", evaluate(session, "'waiting' in cmdQuit.dataset"), True)
        check("nothing is done before the module", evaluate(session, "[window.results, !!document.querySelector("
                                                                     "'dialog')]"), [0, False])

        handler.release.set()
        check("the module arrives and takes the window over", wait_for(session, RUNNING), True)
        check("Convert was done once, on the text typed before it",
              wait_for(session, "txtVorbix.value === '62347 5ucc355'") and
              evaluate(session, "[txtVorbix.value, window.results, cmdConvert.disabled]"),
              ["62347 5ucc355", 1, True])
        check("then Quit asks its question", wait_for(session, "document.querySelector('dialog[open]') !== null"),
              True)
        check("nothing waits any more, and the input is the module's",
              evaluate(session, "[document.querySelectorAll('[data-waiting]').length, txtType.readOnly]"),
              [0, False])
        click(session, "dialog[open] button[value='7']")
        check("answered No, the question closes", wait_for(session, "document.querySelector('dialog') === null"),
              True)
        evaluate(session, SETTLED)
        check("and is not asked again: Quit was done once",
              evaluate(session, "[!!document.querySelector('dialog'), !!document.getElementById('frmVorbix')]"),
              [False, True])
        check("Convert was still done once", evaluate(session, "window.results"), 1)
    finally:
        handler.release.set()
        stop_chromium(chromium)
        stop(server)


def never_arrives(built, work):
    """The module's glue or its WebAssembly refused: the notice that says
    the files did not load, and no window."""
    expected = [True, False, "Quorvane could not start: its files did not load. Reload the page to try again."]
    for what, refused, pressed in (("its glue refused", GLUE, False), ("its WebAssembly refused", WASM, False),
                                   ("its glue refused after Alt+C", GLUE, True)):
        handler = holding(refused)
        server = serve(built, handler)
        chromium, session = start_chromium(f"{work}/{len(os.listdir(work))}")
        try:
            check(f"{what}: the page opens", open_page(session, server.url), True)
            if pressed:
                alt(session, "c")
                check(f"{what}: Convert waits", evaluate(session, "'waiting' in cmdConvert.dataset"), True)
            handler.release.set()
            check(f"{what}: the notice is shown", wait_for(session, f"({SHOWN})('failed')", 15), True)
            check(f"{what}: no control is left shown, the notice is all the page says",
                  evaluate(session, f"""[document.getElementById('frmVorbix').hidden,
                    Array.from(document.querySelectorAll('#frmVorbix > *')).some((c) => ({SHOWN})(c.id)),
                    document.body.innerText.trim()]"""), expected)
            alt(session, "c")
            evaluate(session, SETTLED)
            check(f"{what}: Alt+C does nothing",
                  evaluate(session, "[txtVorbix.value, document.querySelectorAll('[data-waiting]').length]"),
                  ["", 0])
        finally:
            handler.release.set()
            stop_chromium(chromium)
            stop(server)


if __name__ == "__main__":
    sys.exit(run_cases("before-module", held_presses, never_arrives))
