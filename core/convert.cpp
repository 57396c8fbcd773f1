#include "core/convert.hpp"

#include <array>
#include <cstddef>

namespace quorvane {
namespace {

// One entry per code unit below 128; units at or above 128 are never
// replaced, so the table stays small and the loop branch-light.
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

constexpr std::array<char16_t, 128> kSubstitutes = MakeSubstitutes();

}  // namespace

std::u16string Convert(std::u16string_view First) {
    // Counted with a size type: a text of any length converts in full.
    std::u16string result(First.size(), u'\0');
    for (std::size_t i = 0; i < First.size(); ++i) {
        const char16_t unit = First[i];
        result[i] = unit < kSubstitutes.size() ? kSubstitutes[unit] : unit;
    }
    return result;
}

}  // namespace quorvane
