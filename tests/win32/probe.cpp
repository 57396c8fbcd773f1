// Prints the state of the running Quorvane window, seen from another
// process: one line per control, of named fields, UTF-8 (as
// tests/harness/fields.sh reads them):
//   control=NAME  enabled=0|1  focused=0|1  selection_start=N  selection_end=N  text=TEXT
// With the argument "msaa", what a screen reader reads of each control
// through Microsoft Active Accessibility instead: control, then accName,
// accRole, accState (hex) and the states the tests ask about taken out of
// it, accKeyboardShortcut and accValue:
//   control  name  role  state  focused  read_only  unavailable  shortcut  value
// Exits 1 when no such window exists.
// With the argument "client", the size of the window's client area:
//   window=frmVorbix  client_width=W  client_height=H
// With the argument "serve", it stays running and answers each line of its
// input ("state", "msaa" or "client") with that report and a line "." after it (no
// report when there is no window): under emulation, where each start of a
// Wine process costs seconds, one process serves a whole test.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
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

// What an IAccessible getter of a text gives, as UTF-8; "-" for no text.
template <typename Getter>
std::string TextFrom(Getter get) {
    BSTR text = nullptr;
    if (FAILED(get(&text)) || !text) return "-";
    std::string utf8 = Utf8(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

// The control's client object, as a screen reader asks for it. The IID is
// __uuidof's: mingw-w64's IID_IAccessible symbol resolves to an import stub,
// which makes the call fail with E_NOINTERFACE.
void PrintAccessible(const char* name, HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))) {
        std::printf("control=%s\tname=(no IAccessible)\n", name);
        return;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const std::string accName = TextFrom([&](BSTR* text) { return accessible->get_accName(self, text); });
    VARIANT role;
    VariantInit(&role);
    VARIANT state;
    VariantInit(&state);
    accessible->get_accRole(self, &role);
    accessible->get_accState(self, &state);
    const std::string shortcut =
        TextFrom([&](BSTR* text) { return accessible->get_accKeyboardShortcut(self, text); });
    const std::string value = TextFrom([&](BSTR* text) { return accessible->get_accValue(self, text); });
    const unsigned long states = state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0UL;
    const auto has = [states](unsigned long flag) { return (states & flag) != 0 ? 1 : 0; };
    std::printf(
        "control=%s\tname=%s\trole=%ld\tstate=0x%lx\tfocused=%d\tread_only=%d\tunavailable=%d\tshortcut=%s\t"
        "value=%s\n",
        name, accName.c_str(), role.vt == VT_I4 ? role.lVal : -1L, states, has(STATE_SYSTEM_FOCUSED),
        has(STATE_SYSTEM_READONLY), has(STATE_SYSTEM_UNAVAILABLE), shortcut.c_str(), value.c_str());
    VariantClear(&role);
    VariantClear(&state);
    accessible->Release();
}

// The window's controls as a screen reader reads them; false when a control is missing.
bool PrintAccessibleControls(HWND window) {
    HWND control = GetWindow(window, GW_CHILD);
    for (const quorvane::ControlRow& row : quorvane::kControls) {
        if (!control) return false;
        PrintAccessible(row.name, control);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    return true;
}

// The window's controls' state; false when a control is missing.
bool PrintState(HWND window) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);

    // The controls were created in the table's order.
    HWND control = GetWindow(window, GW_CHILD);
    for (const quorvane::ControlRow& row : quorvane::kControls) {
        if (!control) return false;
        DWORD start = 0;
        DWORD end = 0;
        if (row.kind == quorvane::ControlKind::TextField || row.kind == quorvane::ControlKind::ReadOnlyTextField) {
            const auto selection = static_cast<DWORD>(SendMessageW(control, EM_GETSEL, 0, 0));
            start = LOWORD(selection);
            end = HIWORD(selection);
        }
        std::printf("control=%s\tenabled=%d\tfocused=%d\tselection_start=%lu\tselection_end=%lu\ttext=%s\n",
                    row.name, IsWindowEnabled(control) ? 1 : 0,
                    thread.hwndFocus == control ? 1 : 0, start, end, Utf8(TextOf(control)).c_str());
        control = GetWindow(control, GW_HWNDNEXT);
    }
    return true;
}

void PrintClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    std::printf("window=%s\tclient_width=%ld\tclient_height=%ld\n", quorvane::kForm.name, client.right,
                client.bottom);
}

HWND FindQuorvane() { return FindWindowW(L"frmVorbix", L"Quorvane by Marbeck"); }

int Serve() {
    char request[64];
    while (std::fgets(request, sizeof request, stdin)) {
        if (HWND window = FindQuorvane()) {
            if (std::strncmp(request, "msaa", 4) == 0) {
                PrintAccessibleControls(window);
            } else if (std::strncmp(request, "client", 6) == 0) {
                PrintClient(window);
            } else {
                PrintState(window);
            }
        }
        std::printf(".\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"serve" || mode == L"msaa") CoInitialize(nullptr);
    if (mode == L"serve") return Serve();
    HWND window = FindQuorvane();
    if (!window) return 1;
    if (mode == L"client") {
        PrintClient(window);
        return 0;
    }
    if (mode == L"msaa") {
        const bool whole = PrintAccessibleControls(window);
        CoUninitialize();
        return whole ? 0 : 2;
    }
    return PrintState(window) ? 0 : 2;
}
