#pragma once

#include <windows.h>

#include <string_view>

namespace quorvane::win32 {

// Opens the clipboard for owner, trying for about a second while another
// program holds it. False when it stayed held.
bool OpenClipboardPatiently(HWND owner);

// Puts text on the open clipboard as Unicode text. False, with nothing
// leaked, when memory or the clipboard refuses it.
bool PutUnicodeText(std::u16string_view text);

}  // namespace quorvane::win32
