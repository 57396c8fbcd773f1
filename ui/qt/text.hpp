/*
 * Copies a UTF-16 view into a QString by length, needing no terminator.
 */
#pragma once

#include <QString>

#include <string_view>

namespace quorvane::qt {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quorvane::qt
