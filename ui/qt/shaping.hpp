#pragma once

#include <QStringView>

class QLineEdit;

namespace quorvane::qt {

// Whether drawing a text needs it shaped: joined, reordered, combined into
// clusters or ligatures (Arabic, Devanagari, combining accents, emoji
// sequences, right-to-left text). Below U+0300 every character stands for
// one glyph of its own and nothing needs it.
bool NeedsShaping(QStringView text);

// Qt shapes the whole text of a field each time it lays it out, and again
// each time it paints it (to measure its height): for a long text, most of a
// Convert click. A long text that needs no shaping is drawn character by
// character instead (QFont::PreferNoShaping), which also leaves out the
// font's kerning; a short one, whose shaping costs next to nothing, keeps it.
// Called with the text the field holds or is about to hold; an empty text
// changes nothing.
inline constexpr qsizetype kLongText = 1024;
void FitShapingTo(QLineEdit* field, QStringView text);

}  // namespace quorvane::qt
