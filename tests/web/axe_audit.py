#!/usr/bin/python3
"""axe-core's accessibility audit of the page, in headless Chromium: the
window as it opens, with a sentence converted, and with the quit question
open. No violation of a WCAG 2 criterion of level A or AA may be found;
axe's best practices beyond those are printed. axe is put into the page through the DevTools protocol, which the
page's Content-Security-Policy does not stop; the page itself never loads it.
  axe_audit.py BUILT_WEB_FOLDER WORK_FOLDER
WORK_FOLDER receives axe-core from npm (package-lock.json beside this file)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "harness"))
from checks import check, done  # noqa: E402
from headless import RUNNING, evaluate, serve, start_chromium, stop, stop_chromium, visit, wait_for  # noqa: E402

# Each violation as [whether a WCAG success criterion names it, what it is].
AUDIT = """axe.run(document, {resultTypes: ['violations']}).then((found) =>
  JSON.stringify(found.violations.map((v) => [v.tags.some((t) => /^wcag\\d+a+$/.test(t)),
    `${v.id} (${v.impact}): ${v.help}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`])))"""


def install_axe(work):
    """axe-core as the lock file pins it, installed once per build folder."""
    script = os.path.join(work, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(script):
        os.makedirs(work, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(here, "axe", name), work)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
    with open(script, encoding="utf-8") as file:
        return file.read()


def audit(session, axe, stage):
    """WCAG's criteria (levels A and AA) must hold; axe's other advice is shown."""
    evaluate(session, axe)
    found = evaluate(session, AUDIT)
    if not found.startswith("["):
        check(f"axe audits the page {stage}", found, "a list of violations")
        return
    found = json.loads(found)
    check(f"axe finds no violation of WCAG {stage}", [what for wcag, what in found if wcag], [])
    for what in (what for wcag, what in found if not wcag):
        print(f"info: axe's advice {stage}: {what}")


def main():
    folder, work = sys.argv[1:3]
    axe = install_axe(work)
    server = serve(folder)
    profile = tempfile.mkdtemp(prefix="quorvane-axe.")
    chromium, session = start_chromium(profile)
    try:
        check("the page loads", visit(session, server.url), None)
        check("the module has taken the window over", wait_for(session, RUNNING), True)
        audit(session, axe, "as the window opens")
        evaluate(session, "txtType.value = 'Great Success'; cmdConvert.click()")
        check("it converts", wait_for(session, "txtVorbix.value === '62347 5ucc355'"), True)
        audit(session, axe, "with a sentence converted")
        evaluate(session, "cmdQuit.click()")
        check("Quit asks its question", wait_for(session, "document.querySelector('dialog[open]') !== null"), True)
        audit(session, axe, "with the quit question open")
    finally:
        stop_chromium(chromium)
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)
    return done()


if __name__ == "__main__":
    sys.exit(main())
