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
// each time it paints it (to measure its height). A text that needs no
// shaping is drawn character by character instead (QFont::PreferNoShaping),
// which for a long text is most of a Convert click. Called with the text the
// field holds or is about to hold; an empty text changes nothing.
void FitShapingTo(QLineEdit* field, QStringView text);

}  // namespace quorvane::qt
