#include "ui/qt/shaping.hpp"

#include <QFont>
#include <QLineEdit>

#include <algorithm>

namespace quorvane::qt {
namespace {

// Combining diacritical marks start here; every script that needs shaping,
// and every joiner and direction mark, comes after them.
constexpr char16_t kFirstShapedUnit = u'\u0300';

}  // namespace

bool NeedsShaping(QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    // A block at a time, so that the compiler can take each block's highest
    // unit in vector registers: a million units take well under a millisecond.
    constexpr qsizetype kBlock = 256;
    for (qsizetype start = 0; start < size; start += kBlock) {
        const qsizetype end = std::min(start + kBlock, size);
        char16_t highest = 0;
        for (qsizetype i = start; i < end; ++i) highest = std::max(highest, units[i]);
        if (highest >= kFirstShapedUnit) return true;
    }
    return false;
}

void FitShapingTo(QLineEdit* field, QStringView text) {
    // An empty field draws nothing: keeping its setting spares a new layout
    // of the text it held.
    if (text.isEmpty()) return;
    const bool shaped = text.size() < kLongText || NeedsShaping(text);
    const bool shapedNow = !(field->font().styleStrategy() & QFont::PreferNoShaping);
    if (shaped == shapedNow) return;
    // Only the style strategy is set: family, size and the rest still follow
    // the application's font.
    QFont strategy;
    strategy.setStyleStrategy(shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
    field->setFont(strategy);
}

}  // namespace quorvane::qt
