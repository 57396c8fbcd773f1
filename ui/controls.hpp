#pragma once

#include <array>
#include <cstddef>

// The main window and its eight controls, as every toolkit shell builds them.
// Places and sizes are in twips (1440 to the inch, so 15 to a pixel at 96 DPI).
namespace quorvane {

enum class ControlId : int {
    lblType,
    txtType,
    cmdConvert,
    cmdCopy,
    cmdClear,
    cmdQuit,
    lblVorbix,
    txtVorbix,
};

enum class ControlKind { Label, TextField, ReadOnlyTextField, Button };

struct ControlRow {
    ControlId id;
    const char* name;
    ControlKind kind;
    const char16_t* caption;  // "&" marks a button's access key
    int left, top, width, height;
    int tabPosition;
    ControlId labelFor;  // for a label, the field it names; otherwise itself
};

struct FormRow {
    const char* name;
    const char16_t* title;
    int clientWidth, clientHeight;
};

inline constexpr int kTwipsPerInch = 1440;

inline constexpr FormRow kForm{"frmVorbix", u"Quorvane by Marbeck", 4575, 1830};

// Listed in creation order: by tab position, except that each label comes
// right before its field, since screen readers name a field after the label
// created just before it. Labels never take the focus, so the tab order of
// the focusable controls is this order too.
inline constexpr std::array<ControlRow, 8> kControls{{
    {ControlId::lblType, "lblType", ControlKind::Label, u"Type Here:",
     120, 0, 855, 255, 5, ControlId::txtType},
    {ControlId::txtType, "txtType", ControlKind::TextField, u"",
     120, 240, 4335, 285, 0, ControlId::txtType},
    {ControlId::cmdConvert, "cmdConvert", ControlKind::Button, u"&Convert",
     3240, 0, 1215, 255, 1, ControlId::cmdConvert},
    {ControlId::cmdCopy, "cmdCopy", ControlKind::Button, u"C&opy",
     120, 1320, 1455, 375, 2, ControlId::cmdCopy},
    {ControlId::cmdClear, "cmdClear", ControlKind::Button, u"C&lear",
     1560, 1320, 1455, 375, 3, ControlId::cmdClear},
    {ControlId::cmdQuit, "cmdQuit", ControlKind::Button, u"&Quit",
     3000, 1320, 1455, 375, 4, ControlId::cmdQuit},
    {ControlId::lblVorbix, "lblVorbix", ControlKind::Label, u"Here's Your New Sentence:",
     120, 600, 2055, 255, 7, ControlId::txtVorbix},
    {ControlId::txtVorbix, "txtVorbix", ControlKind::ReadOnlyTextField, u"",
     120, 840, 4335, 285, 6, ControlId::txtVorbix},
}};

constexpr std::size_t IndexOf(ControlId id) { return static_cast<std::size_t>(id); }

constexpr const ControlRow& Row(ControlId id) { return kControls[IndexOf(id)]; }

// Rows are indexed by id; the focusable controls come in tab order; each
// label stands right before the field it names.
static_assert([] {
    int lastTab = -1;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlRow& row = kControls[i];
        if (IndexOf(row.id) != i) return false;
        if (row.kind == ControlKind::Label) {
            if (i + 1 == kControls.size() || kControls[i + 1].id != row.labelFor) return false;
        } else {
            if (row.tabPosition <= lastTab) return false;
            lastTab = row.tabPosition;
        }
    }
    return true;
}());

}  // namespace quorvane
