// Holds the clipboard like a busy program would: opens it, puts its own
// text on it and keeps it open while still answering its messages, then
// lets go.
//   clipholder.exe TEXT MILLISECONDS READY_EVENT
// READY_EVENT is the name of an event set once the clipboard is held.

#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const std::wstring text = argv[1];
    const DWORD holdMs = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);

    HWND owner = CreateWindowExW(0, L"STATIC", L"clipholder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!OpenClipboard(owner)) return 3;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    if (ready) SetEvent(ready);

    // Keep answering messages: a holder that does not makes Wine block the
    // other program's OpenClipboard instead of failing it.
    const ULONGLONG until = GetTickCount64() + holdMs;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    CloseClipboard();
    return 0;
}
