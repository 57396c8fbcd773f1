#pragma once

// Drives the real window from inside its own process: real keyboard and
// mouse input through SendInput, state read back through the Win32 API.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ui/win32/frm_vorbix.hpp"

namespace quorvane::testing {

// Runs the window's messages as the program's loop does until done() holds;
// false if it still does not after timeoutMs.
bool WaitFor(win32::FrmVorbix& form, const std::function<bool()>& done, DWORD timeoutMs = 5000);

// The exit code of the last WM_QUIT seen while pumping, or -1.
int LastQuitCode();
void ForgetQuit();

void TypeText(std::u16string_view text);
// Presses the keys in order and releases them in reverse: {VK_MENU, 'C'}.
void PressKeys(std::initializer_list<WORD> keys);
void ClickAt(POINT screen);
void Click(HWND control);

struct Selection {
    DWORD start;
    DWORD end;
    bool operator==(const Selection&) const = default;
};
Selection SelectionOf(HWND edit);

std::u16string TextOf(HWND window);

// The clipboard's plain text, or nothing when it holds none.
std::optional<std::u16string> ClipboardText();
// Empties the clipboard and puts text on it, with a private format beside it
// when asked.
bool PutOnClipboard(HWND owner, std::u16string_view text, bool withPrivateFormat = false);
bool ClipboardHasPrivateFormat();
std::string Utf8(std::u16string_view text);

}  // namespace quorvane::testing
