/*
 * Pumps the thread's messages, offering each to the window's dialog keys before normal dispatch.
 */
#include "ui/win32/message_loop.hpp"

namespace quorvane::win32 {

void DispatchMessageTo(FrmVorbix& frmVorbix, MSG& message) {
    if (frmVorbix.TranslateDialogKeys(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop(FrmVorbix& frmVorbix) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageTo(frmVorbix, message);
    // GetMessageW's -1 on failure also ends the loop, giving exit code 1.
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 1;
}

}  // namespace quorvane::win32
