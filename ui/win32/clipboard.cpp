#include "ui/win32/clipboard.hpp"

#include <cstdint>
#include <cstring>

namespace quorvane::win32 {

bool OpenClipboardPatiently(HWND owner) {
    // Clipboard viewers and managers hold it only for moments; ten tries a
    // tenth of a second apart ride that out without hanging the window.
    constexpr int kTries = 10;
    constexpr DWORD kPauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (OpenClipboard(owner)) return true;
        if (attempt == kTries) return false;
        Sleep(kPauseMs);
    }
}

bool PutUnicodeText(std::u16string_view text) {
    if (text.size() >= SIZE_MAX / sizeof(char16_t)) return false;
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    auto* units = static_cast<char16_t*>(GlobalLock(memory));
    if (!units) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
    units[text.size()] = u'\0';
    GlobalUnlock(memory);
    // Accepted memory belongs to the system; refused memory is still ours.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

}  // namespace quorvane::win32
