#include <windows.h>
#include <commctrl.h>

#include "ui/shell.hpp"
#include "ui/win32/frm_vorbix.hpp"
#include "ui/win32/message_loop.hpp"

namespace quorvane {

int RunShell(int, char**) {
    // Loads the visual-styles controls that the manifest asks for.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    win32::FrmVorbix frmVorbix;
    if (!frmVorbix.Create(GetModuleHandleW(nullptr))) return 1;
    frmVorbix.Show(SW_SHOWNORMAL);
    return win32::RunMessageLoop(frmVorbix);
}

}  // namespace quorvane
