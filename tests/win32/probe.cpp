// Prints the state of the running Quorvane window, seen from another
// process: one line per control, tab-separated, UTF-8:
//   name  enabled  focused  selection-start  selection-end  text
// Exits 1 when no such window exists.

#include <windows.h>

#include <cstdio>
#include <string>

#include "ui/controls.hpp"

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

// WM_GETTEXT is marshalled across processes; GetWindowText is not for controls.
std::wstring TextOf(HWND control) {
    const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

}  // namespace

int wmain() {
    HWND window = FindWindowW(L"frmVorbix", L"Quorvane by Marbeck");
    if (!window) return 1;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);

    // The controls were created in the table's order.
    HWND control = GetWindow(window, GW_CHILD);
    for (const quorvane::ControlRow& row : quorvane::kControls) {
        if (!control) return 2;
        DWORD start = 0;
        DWORD end = 0;
        if (row.kind == quorvane::ControlKind::TextField || row.kind == quorvane::ControlKind::ReadOnlyTextField) {
            const auto selection = static_cast<DWORD>(SendMessageW(control, EM_GETSEL, 0, 0));
            start = LOWORD(selection);
            end = HIWORD(selection);
        }
        std::printf("%s\t%d\t%d\t%lu\t%lu\t%s\n", row.name, IsWindowEnabled(control) ? 1 : 0,
                    thread.hwndFocus == control ? 1 : 0, start, end, Utf8(TextOf(control)).c_str());
        control = GetWindow(control, GW_HWNDNEXT);
    }
    return 0;
}
