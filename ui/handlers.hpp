#pragma once

#include "ui/controls.hpp"
#include "ui/form.hpp"

namespace quorvane {

enum class ControlEvent { Click, Change, GotFocus };

// The window's behaviour, one handler per control event.
void cmdConvert_Click(Form& frmVorbix);
void cmdClear_Click(Form& frmVorbix);
void cmdCopy_Click(Form& frmVorbix);
void cmdQuit_Click(Form& frmVorbix);
void txtVorbix_Change(Form& frmVorbix);
void txtType_GotFocus(Form& frmVorbix);

// Shells report every notification here; events without a handler are ignored.
void Raise(Form& frmVorbix, ControlId control, ControlEvent event);

}  // namespace quorvane
