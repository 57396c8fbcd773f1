#!/usr/bin/python3
"""Prints the state of the running Quorvane window as a screen reader sees
it, through AT-SPI: one line per control, of named fields, UTF-8 (as
tests/harness/fields.sh reads them):
  control=NAME  enabled=0|1  focused=0|1  selection_start=N  selection_end=N  text=TEXT
Controls are known by their accessible names, so a control that lost its
name drops out. Exits 1 when no such window exists.
  probe.py question   the open quit question: a line for it (dialog=Sure?),
                      then one per button (button=NAME, focused)"""
import sys

import pyatspi

# Accessible name -> the control it must be.
CONTROLS = {
    "Type Here:": "txtType",
    "Here's Your New Sentence:": "txtVorbix",
    "Convert": "cmdConvert",
    "Copy": "cmdCopy",
    "Clear": "cmdClear",
    "Quit": "cmdQuit",
}
ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON)


def window(title="Quorvane by Marbeck"):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.name == title:
                return frame
    return None


def controls(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() in ROLES:
            yield child
        yield from controls(child)


def row(**fields):
    """A report's line: tab-separated NAME=VALUE fields, in the order given."""
    return "\t".join(f"{name}={value}" for name, value in fields.items())


def has(control, state):
    return int(control.getState().contains(state))


def line(control):
    text, start, end = control.name, 0, 0
    if control.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        field = control.queryText()
        text = field.getText(0, -1)
        start = end = field.caretOffset
        if field.getNSelections() > 0:
            start, end = field.getSelection(0)
    return row(control=CONTROLS[control.name], enabled=has(control, pyatspi.STATE_ENABLED),
               focused=has(control, pyatspi.STATE_FOCUSED), selection_start=start, selection_end=end, text=text)


def question(dialog):
    yield row(dialog=dialog.name)
    for button in pyatspi.findAllDescendants(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON):
        yield row(button=button.name, focused=has(button, pyatspi.STATE_FOCUSED))


def main():
    if sys.argv[1:] == ["question"]:
        dialog = window("Sure?")
        if dialog is None:
            return 1
        sys.stdout.write("".join(l + "\n" for l in question(dialog)))
        return 0
    frame = window()
    if frame is None:
        return 1
    lines = [line(c) for c in controls(frame) if c.name in CONTROLS]
    sys.stdout.write("".join(l + "\n" for l in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
