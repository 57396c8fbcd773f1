#include <emscripten/emscripten.h>

#include "ui/handlers.hpp"
#include "ui/shell.hpp"
#include "ui/web/frm_vorbix.hpp"

namespace quorvane {
namespace {

web::FrmVorbix frmVorbix;

}  // namespace

// The page's event loop is the browser's: the window is shown and stays
// when main returns, and the page reports each control event here.
int RunShell(int, char**) {
    frmVorbix.Show();
    return 0;
}

}  // namespace quorvane

extern "C" EMSCRIPTEN_KEEPALIVE void quorvane_raise(int control, int event) {
    quorvane::Raise(quorvane::frmVorbix, static_cast<quorvane::ControlId>(control),
                    static_cast<quorvane::ControlEvent>(event));
}
