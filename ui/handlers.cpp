/*
 * Decides what the window does, without touching a toolkit: a shell passes a control and an event
 * to Raise, which looks the pair up in a constant table and calls its handler. Handlers keep no
 * state of their own; they read and change the window through Form. Converting locks the input
 * until it is cleared, and the two text-field handlers select the whole text.
 */
#include "ui/handlers.hpp"

#include <string>

#include "core/convert.hpp"

namespace quorvane {
namespace {

void SelectAll(Form& frmVorbix, ControlId field) {
    frmVorbix.Select(field, 0, frmVorbix.Text(field).size());
}

struct Binding {
    ControlId control;
    ControlEvent event;
    void (*handler)(Form&);
};

// Raise stops at the first match, so a second row for the same pair would not run.
constexpr Binding kBindings[] = {
    {ControlId::cmdConvert, ControlEvent::Click, cmdConvert_Click},
    {ControlId::cmdClear, ControlEvent::Click, cmdClear_Click},
    {ControlId::cmdCopy, ControlEvent::Click, cmdCopy_Click},
    {ControlId::cmdQuit, ControlEvent::Click, cmdQuit_Click},
    {ControlId::txtVorbix, ControlEvent::Change, txtVorbix_Change},
    {ControlId::txtType, ControlEvent::GotFocus, txtType_GotFocus},
};

}  // namespace

void cmdConvert_Click(Form& frmVorbix) {
    const std::u16string typed = frmVorbix.Text(ControlId::txtType);
    const std::u16string converted = Convert(typed);
    frmVorbix.SetEnabled(ControlId::txtType, false);
    frmVorbix.SetEnabled(ControlId::cmdConvert, false);
    frmVorbix.SetText(ControlId::txtVorbix, converted);
    // The button just disabled may have held the focus, so it moves on to a control that is still
    // enabled.
    frmVorbix.SetFocus(ControlId::cmdCopy);
}

void cmdClear_Click(Form& frmVorbix) {
    // Enabling comes before SetFocus below, since a disabled control cannot take the focus.
    frmVorbix.SetEnabled(ControlId::txtType, true);
    frmVorbix.SetEnabled(ControlId::cmdConvert, true);
    frmVorbix.SetText(ControlId::txtType, u"");
    frmVorbix.SetText(ControlId::txtVorbix, u"");
    frmVorbix.SetFocus(ControlId::txtType);
}

void cmdCopy_Click(Form& frmVorbix) {
    // Another program may hold the clipboard: then it is left as it was.
    if (!frmVorbix.ClipboardOpen()) {
        frmVorbix.WarningBeep();
        return;
    }
    frmVorbix.ClipboardClear();
    const bool copied = frmVorbix.ClipboardSetText(frmVorbix.Text(ControlId::txtVorbix));
    // Closed whether or not the text was stored, since other programs cannot open the clipboard
    // until then.
    frmVorbix.ClipboardClose();
    if (!copied) frmVorbix.WarningBeep();
}

void cmdQuit_Click(Form& frmVorbix) {
    if (frmVorbix.MsgBox(u"Are you sure you want to quit?", kYesNo + kQuestion, u"Sure?") == kYes) {
        frmVorbix.End();
    }
}

void txtVorbix_Change(Form& frmVorbix) { SelectAll(frmVorbix, ControlId::txtVorbix); }

void txtType_GotFocus(Form& frmVorbix) { SelectAll(frmVorbix, ControlId::txtType); }

void Raise(Form& frmVorbix, ControlId control, ControlEvent event) {
    for (const Binding& binding : kBindings) {
        if (binding.control == control && binding.event == event) {
            binding.handler(frmVorbix);
            return;
        }
    }
}

}  // namespace quorvane
