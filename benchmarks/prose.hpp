#pragma once

#include <cstddef>
#include <string>

namespace quorvane::bench {

// Mixed prose: letters that change and letters that stay, capitals,
// digits, punctuation and a few accented units, repeated to size.
inline std::u16string Prose(std::size_t units) {
    const std::u16string prose =
        u"Great Success, literally: the quick brown fox jumps over the lazy dog at 9:45. "
        u"Caf\u00e9 cr\u00e8me \u00e0 la carte, na\u00efve r\u00e9sum\u00e9s and other TEXT. ";
    std::u16string text;
    text.reserve(units + prose.size());
    while (text.size() < units) text += prose;
    text.resize(units);
    return text;
}

}  // namespace quorvane::bench
