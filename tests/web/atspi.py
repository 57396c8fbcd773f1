#!/usr/bin/python3
"""Prints what a screen reader reads of the page, through AT-SPI, from the
browser window whose title holds the page's:
  atspi.py controls   one line per control, of named fields (as
                      tests/harness/fields.sh reads them): control, role,
                      enabled, focused, read_only, editable, access_key, text
  atspi.py question   the open dialog: a line with its name (dialog) and
                      description, then one per button: button, focused
  atspi.py texts      the page's texts, one a line
  atspi.py alerts     the texts of its alerts (live regions said at once)
Controls are known by their accessible names, as tests/qt/probe.py knows
them. Exits 1 when there is no such window."""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qt"))
import probe  # noqa: E402  (the desktop programs' AT-SPI reader, beside this one)

TITLE = "Quorvane by Marbeck"


def document():
    """The page's document in the browser window that shows it (an app
    window is titled as the page; a tab's window adds the browser's name, a
    browser under automation may say so first)."""
    for app in pyatspi.Registry.getDesktop(0):
        for frame in app or ():
            if frame is not None and TITLE in (frame.name or ""):
                found = pyatspi.findDescendant(frame, lambda n: n.getRole() == pyatspi.ROLE_DOCUMENT_WEB)
                if found is not None:
                    return found
    return None


has = probe.has


def access_key(node):
    for attribute in node.getAttributes():
        if attribute.startswith("keyshortcuts:"):
            return attribute.split(":", 1)[1]
    return ""


def role(node):
    """The role, as AT-SPI's enumeration names it (push button, entry):
    the role's own name in words changes between versions (2.56 says
    button), which is for people to read."""
    return str(pyatspi.Role(int(node.getRole())))[len("ROLE_"):].lower().replace("_", " ")


def controls(page):
    for control in probe.controls(page):
        if control.name not in probe.CONTROLS:
            continue
        field = control.getRole() != pyatspi.ROLE_PUSH_BUTTON
        text = control.queryText().getText(0, -1) if field else control.name
        yield probe.row(control=probe.CONTROLS[control.name], role=role(control),
                        enabled=has(control, pyatspi.STATE_ENABLED), focused=has(control, pyatspi.STATE_FOCUSED),
                        read_only=has(control, pyatspi.STATE_READ_ONLY),
                        editable=has(control, pyatspi.STATE_EDITABLE), access_key=access_key(control), text=text)


def question(page):
    dialog = pyatspi.findDescendant(page, lambda n: n.getRole() == pyatspi.ROLE_DIALOG)
    if dialog is None:
        return
    yield probe.row(dialog=dialog.name, description=dialog.description)
    for button in pyatspi.findAllDescendants(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON):
        yield probe.row(button=button.name, focused=has(button, pyatspi.STATE_FOCUSED))


def texts(page):
    # WebKitGTK gives a paragraph its text itself, not as texts inside it.
    for node in pyatspi.findAllDescendants(page, lambda n: n.getRole() == pyatspi.ROLE_STATIC or (
            n.getRole() == pyatspi.ROLE_PARAGRAPH and n.childCount == 0)):
        words = node.name if node.getRole() == pyatspi.ROLE_STATIC else node.queryText().getText(0, -1)
        if words:
            yield words


def alerts(page):
    for alert in pyatspi.findAllDescendants(
            page, lambda n: n.getRole() in (pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_ALERT)):
        # WebKitGTK gives the alert its text itself, not as a text inside it.
        words = " ".join(texts(alert)) or alert.queryText().getText(0, -1)
        if words:
            yield words


def main():
    page = document()
    if page is None:
        return 1
    read = {"controls": controls, "question": question, "texts": texts, "alerts": alerts}[sys.argv[1]]
    sys.stdout.write("".join(line + "\n" for line in read(page)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
