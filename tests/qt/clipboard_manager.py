#!/usr/bin/python3
"""A minimal X11 clipboard manager, as desktops run one: it owns
CLIPBOARD_MANAGER, and when a program that owns the clipboard exits and
asks it to SAVE_TARGETS, it fetches the text (UTF8_STRING), takes the
clipboard over and serves that text to whoever asks. Texts that need the
INCR protocol are beyond it. Prints "ready" once it owns the selection."""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
atom = d.intern_atom
CLIPBOARD, MANAGER, SAVE_TARGETS = atom("CLIPBOARD"), atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
TARGETS, UTF8, KEPT = atom("TARGETS"), atom("UTF8_STRING"), atom("QUORVANE_KEPT")

window.set_selection_owner(MANAGER, X.CurrentTime)
d.flush()
if d.get_selection_owner(MANAGER) != window:
    sys.exit("could not own CLIPBOARD_MANAGER")
print("ready", flush=True)

kept = None


def reply(request, prop):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=prop))
    d.flush()


def fetch_text(time):
    """The clipboard's text from its owner, who keeps serving while it waits."""
    window.convert_selection(CLIPBOARD, UTF8, KEPT, time)
    d.flush()
    while True:
        e = d.next_event()
        if e.type == X.SelectionNotify and e.selection == CLIPBOARD:
            if e.property == X.NONE:
                return None
            value = window.get_full_property(KEPT, X.AnyPropertyType)
            window.delete_property(KEPT)
            return value.value if value else None


while True:
    e = d.next_event()
    if e.type != X.SelectionRequest:
        continue
    if e.selection == MANAGER and e.target == SAVE_TARGETS:
        kept = fetch_text(e.time)
        if kept is not None:
            window.set_selection_owner(CLIPBOARD, X.CurrentTime)
        reply(e, e.property if kept is not None else X.NONE)
    elif e.selection == CLIPBOARD and kept is not None and e.target == TARGETS:
        e.requestor.change_property(e.property, Xatom.ATOM, 32, [TARGETS, UTF8])
        reply(e, e.property)
    elif e.selection == CLIPBOARD and kept is not None and e.target == UTF8:
        e.requestor.change_property(e.property, UTF8, 8, kept)
        reply(e, e.property)
    else:
        reply(e, X.NONE)
