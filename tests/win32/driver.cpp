/*
 * Puts keyboard and mouse input into the system's queue, pumps the thread's messages so that the
 * window can act on it, and reads back the outcome. The input functions return before the window
 * has handled anything, so a caller follows them with WaitFor and a condition. WaitFor also
 * records the code of a quit message in lastQuitCode, which stays until ForgetQuit resets it. The
 * clipboard functions open and close the clipboard within one call, so they do not keep it from
 * the window under test.
 */
#include "tests/win32/driver.hpp"

#include <algorithm>
#include <vector>

#include "ui/win32/message_loop.hpp"

namespace quorvane::testing {
namespace {

int lastQuitCode = -1;

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

void Send(std::vector<INPUT>& inputs) {
    // Passing all events in one call keeps other input from getting in between them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

}  // namespace

// Messages are drained first, then done is asked, then the time is checked, so done is asked at
// least once even with a timeout of 0.
bool WaitFor(win32::FrmVorbix& form, const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                lastQuitCode = static_cast<int>(message.wParam);
                // A quit message is noted but does not end the pumping, so a test can still check
                // what happened after it.
                continue;
            }
            win32::DispatchMessageTo(form, message);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // Wakes at a message or after 20 ms at the latest, because done may depend on something
        // that sends no message, such as another process or thread. With 7 ms left it waits 7,
        // with 3000 left it waits 20.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                                  QS_ALLINPUT);
    }
}

int LastQuitCode() { return lastQuitCode; }
void ForgetQuit() { lastQuitCode = -1; }

void TypeText(std::u16string_view text) {
    std::vector<INPUT> inputs;
    for (char16_t unit : text) {
        // With KEYEVENTF_UNICODE the key code is 0 and the UTF-16 unit travels in the scan code
        // field, so the text does not depend on the keyboard layout.
        inputs.push_back(KeyInput(0, unit, KEYEVENTF_UNICODE));
        inputs.push_back(KeyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    Send(inputs);
}

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        inputs.push_back(KeyInput(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), 0));
    }
    for (auto vk = std::rbegin(keys); vk != std::rend(keys); ++vk) {
        inputs.push_back(KeyInput(*vk, static_cast<WORD>(MapVirtualKeyW(*vk, MAPVK_VK_TO_VSC)),
                                  KEYEVENTF_KEYUP));
    }
    Send(inputs);
}

void ClickAt(POINT screen) {
    // The button events carry no position and act where the cursor is, so it must be moved first.
    SetCursorPos(screen.x, screen.y);
    std::vector<INPUT> inputs{MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)};
    Send(inputs);
}

void Click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

Selection SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    // The pointers receive full 32-bit positions; the message's return value has only 16 bits for
    // each, too few for a long result.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::u16string TextOf(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)), u'\0');
    if (!text.empty()) {
        const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                          static_cast<int>(text.size()) + 1);
        // The reported length can be larger than the text really is, so the string is cut to what
        // was copied.
        text.resize(static_cast<std::size_t>(copied));
    }
    return text;
}

namespace {
// Registering the same name again gives the same format number, so it need not be stored.
UINT PrivateFormat() { return RegisterClipboardFormatW(L"Quorvane.Test.Private"); }
}  // namespace

std::optional<std::u16string> ClipboardText() {
    // Nothing is also returned when the clipboard cannot be opened, for instance while another
    // process holds it.
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            text = std::u16string(units);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool PutOnClipboard(HWND owner, std::u16string_view text, bool withPrivateFormat) {
    if (!OpenClipboard(owner)) return false;
    // Makes owner the clipboard's owner.
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* units = static_cast<char16_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = u'\0';
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so it is not freed here.
    bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (withPrivateFormat) {
        HGLOBAL extra = GlobalAlloc(GMEM_MOVEABLE, 4);
        // The call stands before "&& put" so that it is made even if placing the text failed.
        put = SetClipboardData(PrivateFormat(), extra) != nullptr && put;
    }
    CloseClipboard();
    return put;
}

bool ClipboardHasPrivateFormat() { return IsClipboardFormatAvailable(PrivateFormat()) != FALSE; }

std::string Utf8(std::u16string_view text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    // The first call only measures. The length is passed explicitly, so no terminator is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace quorvane::testing
