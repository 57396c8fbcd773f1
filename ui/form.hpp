#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/controls.hpp"

namespace quorvane {

// Message-box buttons, icons and answers, in the platform's numbering.
inline constexpr int kYesNo = 4;
inline constexpr int kQuestion = 32;
inline constexpr int kYes = 6;

// What the handlers need from a window toolkit. Each shell implements it for
// its own window; text is UTF-16 throughout.
class Form {
public:
    virtual std::u16string Text(ControlId control) const = 0;
    virtual void SetText(ControlId control, std::u16string_view text) = 0;
    virtual void SetEnabled(ControlId control, bool enabled) = 0;
    virtual void SetFocus(ControlId control) = 0;
    // Start and length in code units, start 0-based.
    virtual void Select(ControlId control, std::size_t start, std::size_t length) = 0;

    // The system clipboard for the length of one Copy. ClipboardOpen answers
    // false when another program keeps it; nothing else is called then.
    virtual bool ClipboardOpen() = 0;
    virtual void ClipboardClear() = 0;
    virtual bool ClipboardSetText(std::u16string_view text) = 0;
    virtual void ClipboardClose() = 0;
    virtual void WarningBeep() = 0;

    // A modal message box owned by the window; answers the button pressed.
    virtual int MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) = 0;
    // Ends the program at once.
    virtual void End() = 0;

protected:
    ~Form() = default;
};

}  // namespace quorvane
