#pragma once

#include <windows.h>

#include <array>

#include "ui/controls.hpp"
#include "ui/form.hpp"

namespace quorvane::win32 {

// The main window: built from the control table, it turns each control
// notification into a call of the shared handlers.
class FrmVorbix final : public Form {
public:
    FrmVorbix() = default;
    FrmVorbix(const FrmVorbix&) = delete;
    FrmVorbix& operator=(const FrmVorbix&) = delete;
    ~FrmVorbix();

    // Creates the window, hidden, centred on the work area. False on failure.
    bool Create(HINSTANCE instance);
    void Show(int showCommand);

    // Tab, access keys and the other dialog keys for a message about to be
    // dispatched; true when it was handled.
    bool TranslateDialogKeys(MSG& message);

    HWND Handle() const { return window_; }
    HWND Handle(ControlId control) const { return controls_[IndexOf(control)]; }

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

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnCommand(int id, UINT code);
    void OnActivate(bool active);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void ApplyDpi(UINT dpi);
    void RestoreFocus();

    HWND window_ = nullptr;
    std::array<HWND, kControls.size()> controls_{};
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    HWND lastFocus_ = nullptr;
};

}  // namespace quorvane::win32
