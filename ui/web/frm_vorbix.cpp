#include "ui/web/frm_vorbix.hpp"

#include "ui/handlers.hpp"
#include "ui/web/dom.hpp"

namespace quorvane::web {
namespace {

int Number(ControlId control) { return static_cast<int>(control); }

}  // namespace

void FrmVorbix::Show() {
    // The page shows the window before the module arrives, built from this
    // same table; its controls are taken over, in the table's order, which
    // is the tab order and the page's document order.
    for (const ControlRow& row : kControls) {
        quorvane_dom_adopt(Number(row.id), row.name, static_cast<int>(row.kind));
    }
    // The focus stays where the user has put it meanwhile.
    if (quorvane_dom_show(kForm.title) != 0) return;
    for (const ControlRow& row : kControls) {
        if (row.kind != ControlKind::Label) {
            SetFocus(row.id);
            break;
        }
    }
}

std::u16string FrmVorbix::Text(ControlId control) const {
    std::u16string text(quorvane_dom_text_length(Number(control)), u'\0');
    quorvane_dom_text_read(Number(control), text.data());
    return text;
}

void FrmVorbix::SetText(ControlId control, std::u16string_view text) {
    quorvane_dom_set_text(Number(control), text.data(), text.size());
    // A page tells of the user's edits only; a change made here is told here,
    // as the desktop toolkits tell of every change.
    Raise(*this, control, ControlEvent::Change);
}

void FrmVorbix::SetEnabled(ControlId control, bool enabled) { quorvane_dom_set_enabled(Number(control), enabled); }

void FrmVorbix::SetFocus(ControlId control) { quorvane_dom_focus(Number(control)); }

void FrmVorbix::Select(ControlId control, std::size_t start, std::size_t length) {
    quorvane_dom_select(Number(control), start, length);
}

// A page writes the clipboard whole, in one step that the browser may
// refuse; nothing can hold it meanwhile. Clearing is part of that write, so
// that a refused one leaves the old content as it was.
bool FrmVorbix::ClipboardOpen() { return true; }

void FrmVorbix::ClipboardClear() {}

bool FrmVorbix::ClipboardSetText(std::u16string_view text) {
    return quorvane_dom_clipboard_write(text.data(), text.size()) != 0;
}

void FrmVorbix::ClipboardClose() {}

void FrmVorbix::WarningBeep() { quorvane_dom_beep(); }

int FrmVorbix::MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) {
    return quorvane_dom_message_box(prompt.data(), prompt.size(), buttons, title.data(), title.size());
}

void FrmVorbix::End() { quorvane_dom_end(); }

}  // namespace quorvane::web
