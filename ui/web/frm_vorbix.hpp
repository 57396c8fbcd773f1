#pragma once

#include "ui/form.hpp"

namespace quorvane::web {

// The main window as a part of the page: built from the control table, it
// turns what the handlers ask into calls on the document (ui/web/dom.js).
class FrmVorbix final : public Form {
public:
    // Takes over the controls the page shows, with the focus where the user
    // put it, or in the first one.
    void Show();

    std::u16string Text(ControlId control) const override;
    void SetText(ControlId control, std::u16string_view text) override;
    void SetEnabled(ControlId control, bool enabled) override;
    void SetFocus(ControlId control) override;
    void Select(ControlId control, std::size_t start, std::size_t length) override;
    bool ClipboardOpen() override;
    void ClipboardClear() override;
    bool ClipboardSetText(std::u16string_view text) override;
    void ClipboardClose() override;
    void WarningBeep() override;
    int MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) override;
    void End() override;
};

}  // namespace quorvane::web
