#!/usr/bin/python3
"""The quit question in the browser's language, in headless Chromium: its Yes
and No as Qt's translations word them (the build's question-words.js), with
their own access keys, and in English where Qt has no words for the
browser's first language it has a translation for, as in the Linux program.
  question_language.py BUILT_WEB_FOLDER
Debian's Chromium without its language packs (chromium-l10n) has an English
interface only, whatever --lang or the locale says; the browser's
languages, which the page reads (navigator.languages), are the languages it
accepts, set here as a user sets them."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check, done  # noqa: E402
from headless import evaluate, serve, start_chromium, stop, stop_chromium, visit, wait_for  # noqa: E402

ENGLISH = ("&Yes", "&No")
GERMAN = ("&Ja", "&Nein")
# The browser's languages; the question's Yes and No, "&" before the
# underlined key, and the language they are marked in; then keys pressed in
# turn, each as (what it types, where it is), with what it must do: answer
# Yes, answer No, or nothing (None), the question staying.
CASES = [
    ("de", GERMAN, "de", [(("y", "KeyY"), None), (("n", "KeyN"), "No"), (("j", "KeyJ"), "Yes")]),
    # The language alone, where Qt has no words for the region.
    ("de-AT", GERMAN, "de", [(("j", "KeyJ"), "Yes")]),
    ("en-US,en", ENGLISH, "en", [(("j", "KeyJ"), None), (("n", "KeyN"), "No"), (("y", "KeyY"), "Yes")]),
    # A language Qt has no translation for; English first, before one it has.
    ("is", ENGLISH, "en", [(("n", "KeyN"), "No"), (("y", "KeyY"), "Yes")]),
    ("en-GB,de", ENGLISH, "en", [(("y", "KeyY"), "Yes")]),
    # Keys of another script, as a Russian keyboard types them: the key in
    # Y's place types Н, No's key.
    ("ru", ("&\u0414\u0430", "&\u041d\u0435\u0442"), "ru",
     [(("\u043d", "KeyY"), "No"), (("\u0434", "KeyL"), "Yes")]),
]

OPEN = """new Promise((open) => {
  document.getElementById('cmdQuit').click();
  const tries = (left) => document.querySelector('dialog[open]') || !left ? open(!!document.querySelector('dialog[open]'))
                                                                            : setTimeout(() => tries(left - 1), 100);
  tries(50);
})"""
# Each button of the question: its caption, its underlined key, its language.
BUTTONS = """Array.from(document.querySelectorAll('dialog[open] button')).map((b) =>
  [b.textContent, (b.querySelector('u') || {}).textContent, b.lang])"""
STATE = """document.querySelector('dialog[open]') ? 'asking'
  : document.getElementById('frmVorbix') ? 'back in the window'
  : document.getElementById('ended').hidden ? 'gone' : 'ended'"""
AFTER = {"Yes": "ended", "No": "back in the window", None: "asking"}


def shown(caption):
    """A caption as the page shows it: its text, and its underlined key."""
    at = caption.index("&")
    return caption.replace("&", ""), caption[at + 1]


def press(session, typed, code):
    for kind in ("keyDown", "keyUp"):
        session.call("Input.dispatchKeyEvent", type=kind, key=typed, code=code,
                     text=typed if kind == "keyDown" else "", windowsVirtualKeyCode=ord(code[-1]))


def question_in(url, work, languages, words, lang, presses):
    chromium, session = start_chromium(f"{work}/{languages}", f"--accept-lang={languages}")
    try:
        check(f"{languages}: the page opens", visit(session, url), None)
        check(f"{languages}: the browser's languages", evaluate(session, "navigator.languages.join(',')"),
              languages)
        check(f"{languages}: the window shows", wait_for(session, "!!document.getElementById('cmdQuit')"), True)
        for (typed, code), answer in presses:
            state = evaluate(session, STATE)
            if state in ("ended", "gone"):
                break  # ended too soon, as a check has said
            if state != "asking":
                check(f"{languages}: Quit asks", evaluate(session, OPEN), True)
                check(f"{languages}: Yes and No, their keys, their language", evaluate(session, BUTTONS),
                      [[*shown(word), lang] for word in words])
            press(session, typed, code)
            after = AFTER[answer]
            # An answer takes effect once the module has resumed; a key that
            # answers nothing leaves the question up at once.
            if after != "asking":
                wait_for(session, f"({STATE}) === {after!r}", 10)
            check(f"{languages}: {typed} ({code}) answers {answer or 'nothing'}", evaluate(session, STATE), after)
    finally:
        stop_chromium(chromium)


def main():
    server = serve(sys.argv[1])
    work = tempfile.mkdtemp(prefix="quorvane-question.")
    try:
        for case in CASES:
            question_in(server.url, work, *case)
    finally:
        stop(server)
        shutil.rmtree(work, ignore_errors=True)
    return done()


if __name__ == "__main__":
    sys.exit(main())
