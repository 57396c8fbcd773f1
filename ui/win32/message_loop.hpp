#pragma once

#include <windows.h>

#include "ui/win32/frm_vorbix.hpp"

namespace quorvane::win32 {

// Hands one message to the window the way the program's loop does: the
// dialog keys (Tab, access keys) first.
void DispatchMessageTo(FrmVorbix& frmVorbix, MSG& message);

// Runs until the window ends the program; answers the exit code.
int RunMessageLoop(FrmVorbix& frmVorbix);

}  // namespace quorvane::win32
