#pragma once

#include <array>
#include <cstddef>

namespace quorvane {

// The substitution itself, one entry per code unit below 128: every unit at or
// above 128 is left alone. Each conversion path derives what it needs from
// this one table, so they cannot disagree about the letters.
constexpr std::array<char16_t, 128> MakeSubstitutes() {
    std::array<char16_t, 128> table{};
    for (std::size_t unit = 0; unit < table.size(); ++unit) {
        table[unit] = static_cast<char16_t>(unit);
    }
    table[u'a'] = table[u'A'] = u'4';
    table[u'e'] = table[u'E'] = u'3';
    table[u'g'] = table[u'G'] = u'6';
    table[u'i'] = table[u'I'] = u'1';
    table[u'l'] = u'L';
    table[u'o'] = table[u'O'] = u'0';
    table[u'r'] = table[u'R'] = u'2';
    table[u's'] = table[u'S'] = u'5';
    table[u't'] = table[u'T'] = u'7';
    return table;
}

inline constexpr std::array<char16_t, 128> kSubstitutes = MakeSubstitutes();

}  // namespace quorvane
