/*
 * Runs the main window on Win32: it creates the window and its controls from the control table,
 * turns their notifications into Raise calls for the handlers, and carries out what the handlers
 * ask. Create passes the object to WindowProc, which ties it to the window at WM_NCCREATE, sends
 * later messages to OnMessage, and unties it at WM_NCDESTROY. The control handles, the font and
 * the last focus are kept in the object. ApplyDpi sets font and places both at creation and after
 * a DPI change, so layout is worked out in one place.
 */
#include "ui/win32/frm_vorbix.hpp"

#include <algorithm>
#include <string>

#include "ui/handlers.hpp"
#include "ui/win32/clipboard.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/resource.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace quorvane::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");
// MsgBox hands the button flags to MessageBoxW and its answer back unconverted, so the shared
// constants must equal the Windows ones.
static_assert(kYesNo == MB_YESNO && kQuestion == MB_ICONQUESTION && kYes == IDYES);

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

constexpr wchar_t kClassName[] = L"frmVorbix";
// A fixed tool window with a close control only. It is the program's only
// window, so it stays on the taskbar and in Alt+Tab all the same.
// No WS_CLIPCHILDREN: each label touches the field below it by a pixel, and
// the field, painted after the label above it, must keep its border there.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// Control ids start clear of IDOK and IDCANCEL, which Enter and Esc send.
constexpr int kFirstControlId = 100;

struct Win32Control {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Picks the window class and styles for a kind of control. A label shows "&" as it is
// (SS_NOPREFIX), and a read-only field keeps its selection visible when the focus is elsewhere
// (ES_NOHIDESEL). Button leaves the switch for the final return, so that every path returns a
// value.
Win32Control ControlFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case ControlKind::TextField:
            return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::ReadOnlyTextField:
            return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY | ES_NOHIDESEL,
                    WS_EX_CLIENTEDGE};
        case ControlKind::Button:
            break;
    }
    return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
}

// Registering the same class name twice in a process fails, so a class that is already there
// counts as success and a second Create can go on.
bool RegisterClassOnce(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kClassName, &existing)) return true;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    // LR_SHARED leaves the icon to the system; nothing here has to destroy it.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(IDI_QUORVANE), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
        GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(IDI_QUORVANE), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A class background may be a system colour number plus one in place of a brush handle; the
    // one keeps colour 0 apart from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

// The window goes first: its controls still use the font, and its last messages still reach this
// object through WindowProc. After End or a close by the user, window_ is already null and only
// the font is left to delete.
FrmVorbix::~FrmVorbix() {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
}

bool FrmVorbix::Create(HINSTANCE instance) {
    if (!RegisterClassOnce(instance, &WindowProc)) return false;
    // There is no window to ask yet, so this is the system DPI.
    const UINT dpi = DpiOf(nullptr);
    const RECT frame = FrameForClient(TwipsToPixels(kForm.clientWidth, dpi),
                                      TwipsToPixels(kForm.clientHeight, dpi), kStyle, kExStyle, dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centres the window in the work area, which leaves out the taskbar. The frame starts at the
    // origin, so frame.right is its width: 400 in a work area from 0 to 1920 gives a left of 760.
    const int left = work.left + (work.right - work.left - frame.right) / 2;
    const int top = work.top + (work.bottom - work.top - frame.bottom) / 2;
    CreateWindowExW(kExStyle, kClassName, Wide(kForm.title), kStyle, left, top, frame.right,
                    frame.bottom, nullptr, nullptr, instance, this);
    // WindowProc sets window_ during the call above. If OnCreate fails, the system destroys the
    // window and WM_NCDESTROY clears window_ again, so it tells the outcome by itself.
    return window_ != nullptr;
}

void FrmVorbix::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

// Handles Tab, access keys, Enter and Esc as a dialog does. True means the message has been dealt
// with and must not be translated or dispatched again. Once the window is gone the answer is
// false.
bool FrmVorbix::TranslateDialogKeys(MSG& message) {
    return window_ && IsDialogMessageW(window_, &message);
}

LRESULT CALLBACK FrmVorbix::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FrmVorbix*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here, before CreateWindowExW returns, because OnCreate already needs window_ to
        // create the children.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FrmVorbix*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is attached
    // yet.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window's last message: the object may outlive it, detached.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self->controls_ = {};
        self->lastFocus_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT FrmVorbix::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // An answer of -1 to WM_CREATE makes the system destroy the window and CreateWindowExW
            // return null.
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        // The focus has landed on the window itself, which takes no typing, so it is passed on to
        // a control.
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Creates the children in table order, which sets the Tab order. They start with no size, and
// ApplyDpi places them once all handles are stored. False at the first failure; children made so
// far go with the window.
bool FrmVorbix::OnCreate() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (const ControlRow& row : kControls) {
        const Win32Control control = ControlFor(row.kind);
        const int id = kFirstControlId + static_cast<int>(IndexOf(row.id));
        // For a child window the menu argument carries its id, the one that WM_COMMAND later
        // brings to OnCommand.
        HWND handle = CreateWindowExW(control.exStyle, control.className, Wide(row.caption),
                                      WS_CHILD | WS_VISIBLE | control.style, 0, 0, 0, 0, window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                      nullptr);
        if (!handle) return false;
        // Lift the edit control's default typing limit of 30,000 units.
        if (row.kind != ControlKind::Label && row.kind != ControlKind::Button) {
            SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
        }
        controls_[IndexOf(row.id)] = handle;
    }
    // Until the user moves the focus, the first activation puts it in this field.
    lastFocus_ = Handle(ControlId::txtType);
    ApplyDpi(DpiOf(window_));
    // Access keys stay underlined and focus rectangles shown, not only after Alt.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    return true;
}

// Undoes the numbering of OnCreate: id 102 is row 2, while IDOK (1) gives -99 and is dropped. The
// kind is checked along with the code because notification codes have meaning only within a
// control class. Focus is reported for fields, not for buttons.
void FrmVorbix::OnCommand(int id, UINT code) {
    const int index = id - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(kControls.size())) return;  // Enter, Esc
    const ControlRow& row = kControls[static_cast<std::size_t>(index)];
    const bool isButton = row.kind == ControlKind::Button;
    if (isButton && code == BN_CLICKED) {
        Raise(*this, row.id, ControlEvent::Click);
    } else if (!isButton && code == EN_CHANGE) {
        Raise(*this, row.id, ControlEvent::Change);
    } else if (!isButton && code == EN_SETFOCUS) {
        Raise(*this, row.id, ControlEvent::GotFocus);
    }
}

// On leaving, the focus is still in the child, so it is noted for the return. That also brings the
// focus back after a message box. A focus outside this window leaves the earlier note in place.
void FrmVorbix::OnActivate(bool active) {
    if (active) {
        RestoreFocus();
        return;
    }
    HWND focus = GetFocus();
    if (focus && IsChild(window_, focus)) lastFocus_ = focus;
}

void FrmVorbix::RestoreFocus() {
    HWND target = lastFocus_;
    // A control may have been disabled since it had the focus, and a disabled one gets no keys;
    // the first available tab stop takes its place.
    if (!target || !IsWindowEnabled(target)) target = GetNextDlgTabItem(window_, nullptr, FALSE);
    if (target) ::SetFocus(target);
}

// Takes the position from the suggested rectangle but works out the size from the twips, as Create
// does, so that rounding does not build up over moves between monitors.
void FrmVorbix::OnDpiChanged(UINT dpi, const RECT& suggested) {
    ApplyDpi(dpi);
    const int width = TwipsToPixels(kForm.clientWidth, dpi);
    const int height = TwipsToPixels(kForm.clientHeight, dpi);
    RECT frame = FrameForClient(width, height, kStyle, kExStyle, dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, frame.right, frame.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame keeps its old size (a system with one DPI for all),
    // the estimate is off by that much: make the client area exact.
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height) {
        GetWindowRect(window_, &frame);
        // Grows or shrinks the outer size by what the client area lacks: with 300 wanted, 296
        // there and 310 outside, the new width is 310 + 300 - 296 = 314.
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                     frame.bottom - frame.top + height - client.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

void FrmVorbix::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    HFONT font = CreateMessageFont(dpi);
    HDC dc = GetDC(window_);
    // Text is measured in the font selected into the device context, so the new font must be
    // selected before the label widths are taken.
    HGDIOBJ previous = SelectObject(dc, font);
    for (const ControlRow& row : kControls) {
        HWND handle = Handle(row.id);
        int width = TwipsToPixels(row.width, dpi);
        if (row.kind == ControlKind::Label) {
            // Today's fonts are wider than the layout was drawn for: a
            // caption grows its label to the right rather than being cut.
            SIZE extent{};
            GetTextExtentPoint32W(dc, Wide(row.caption),
                                  static_cast<int>(std::char_traits<char16_t>::length(row.caption)),
                                  &extent);
            width = std::max(width, static_cast<int>(extent.cx));
        }
        // No redraw for each control; the InvalidateRect at the end repaints once.
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(handle, nullptr, TwipsToPixels(row.left, dpi), TwipsToPixels(row.top, dpi),
                     width, TwipsToPixels(row.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The font must leave the device context before that is released; a font still selected cannot
    // be properly deleted later.
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    // Controls use the font handle without owning it, so the old font is deleted only after each
    // has been given the new one.
    if (font_) DeleteObject(font_);
    font_ = font;
    InvalidateRect(window_, nullptr, TRUE);
}

std::u16string FrmVorbix::Text(ControlId control) const {
    HWND handle = Handle(control);
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(handle)), u'\0');
    if (!text.empty()) {
        // The size passed counts the closing null: for 12 units it is 13, and the null lands on
        // the string's own terminator. The reported length may exceed the real one, so the text is
        // then cut to what was copied.
        const int copied = GetWindowTextW(handle, reinterpret_cast<wchar_t*>(text.data()),
                                          static_cast<int>(text.size()) + 1);
        text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    }
    return text;
}

// A view need not end in a null, hence the copy. A field answers a new text with EN_CHANGE, so the
// Change handler runs through OnCommand before this returns.
void FrmVorbix::SetText(ControlId control, std::u16string_view text) {
    const std::u16string terminated(text);
    SetWindowTextW(Handle(control), Wide(terminated.c_str()));
}

void FrmVorbix::SetEnabled(ControlId control, bool enabled) {
    EnableWindow(Handle(control), enabled ? TRUE : FALSE);
}

void FrmVorbix::SetFocus(ControlId control) { ::SetFocus(Handle(control)); }

// EM_SETSEL takes a start and an end past the last unit: start 3 and length 4 send 3 and 7. A
// length of 0 just places the caret.
void FrmVorbix::Select(ControlId control, std::size_t start, std::size_t length) {
    SendMessageW(Handle(control), EM_SETSEL, static_cast<WPARAM>(start),
                 static_cast<LPARAM>(start + length));
}

// The calls go in the order open, clear, set, close. Clearing makes this window the clipboard's
// owner, and a successful open must be matched by ClipboardClose, or other programs stay locked
// out.
bool FrmVorbix::ClipboardOpen() { return OpenClipboardPatiently(window_); }

void FrmVorbix::ClipboardClear() { EmptyClipboard(); }

bool FrmVorbix::ClipboardSetText(std::u16string_view text) { return PutUnicodeText(text); }

void FrmVorbix::ClipboardClose() { CloseClipboard(); }

void FrmVorbix::WarningBeep() { MessageBeep(MB_ICONWARNING); }

int FrmVorbix::MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) {
    const std::u16string message(prompt);
    const std::u16string caption(title);
    // With this window as owner, it is disabled until the user answers. The result is the id of
    // the button pressed, or 0 if the box could not be shown.
    return MessageBoxW(window_, Wide(message.c_str()), Wide(caption.c_str()),
                       static_cast<UINT>(buttons));
}

// WM_DESTROY and WM_NCDESTROY are handled inside this call: the quit message is posted, and
// window_ and the control handles are null when it returns.
void FrmVorbix::End() { DestroyWindow(window_); }

}  // namespace quorvane::win32
