// Writes the control table as the tests read it, so that a test of the
// page's layout compares it with the table itself, not with a copy or a
// reading of C++ source: a line for the window, then one per control, of
// named fields (tests/harness/fields.sh). The window's line says how many
// controls follow, so that a reader can tell a whole table.
#include <cstdio>
#include <string>

#include "ui/controls.hpp"

namespace {

const char* KindName(quorvane::ControlKind kind) {
    switch (kind) {
        case quorvane::ControlKind::Label:
            return "Label";
        case quorvane::ControlKind::TextField:
            return "TextField";
        case quorvane::ControlKind::ReadOnlyTextField:
            return "ReadOnlyTextField";
        case quorvane::ControlKind::Button:
            return "Button";
    }
    return "?";
}

// The captions are ASCII; anything else would be a table this does not know.
std::string Ascii(const char16_t* text) {
    std::string ascii;
    for (; *text; ++text) ascii += *text < 0x80 ? static_cast<char>(*text) : '?';
    return ascii;
}

}  // namespace

int main() {
    using quorvane::kControls;
    using quorvane::kForm;
    std::printf("control=%s\tkind=Form\tcaption=%s\twidth=%d\theight=%d\tcontrols=%zu\n", kForm.name,
                Ascii(kForm.title).c_str(), kForm.clientWidth, kForm.clientHeight, kControls.size());
    for (const quorvane::ControlRow& row : kControls) {
        std::printf("control=%s\tkind=%s\tcaption=%s\tleft=%d\ttop=%d\twidth=%d\theight=%d\ttab=%d\tlabel_for=%s\n",
                    row.name, KindName(row.kind), Ascii(row.caption).c_str(), row.left, row.top, row.width,
                    row.height, row.tabPosition, quorvane::Row(row.labelFor).name);
    }
    return 0;
}
