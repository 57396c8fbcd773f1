#pragma once

// What the vector paths look bytes up in. Every replaced letter, folded to
// lower case (unit | 0x20), lies in 0x60..0x7F: two 16-entry tables, indexed
// by the low four bits, give the replacement of 0x60 + i and of 0x70 + i, or
// 0 where the unit stays as it is. Capital L folds onto l and comes back as L,
// which is what it was.

#include <array>
#include <cstdint>

#include "core/substitutes.hpp"

namespace quorvane {

struct ShuffleTables {
    std::array<std::uint8_t, 16> from60;
    std::array<std::uint8_t, 16> from70;
};

constexpr ShuffleTables MakeShuffleTables() {
    ShuffleTables tables{};
    for (unsigned i = 0; i < 16; ++i) {
        const auto replaced = [](unsigned unit) {
            return static_cast<std::uint8_t>(kSubstitutes[unit] == unit ? 0 : kSubstitutes[unit]);
        };
        tables.from60[i] = replaced(0x60 + i);
        tables.from70[i] = replaced(0x70 + i);
    }
    return tables;
}

inline constexpr ShuffleTables kShuffleTables = MakeShuffleTables();

// The folding is sound only while every byte, looked up this way, gives what
// the portable table gives; checked here for all 256 byte values.
constexpr bool FoldedLookupMatchesTable() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const unsigned folded = byte | 0x20;
        unsigned replacement = 0;
        if (folded >= 0x60 && folded < 0x70) replacement = kShuffleTables.from60[folded - 0x60];
        if (folded >= 0x70 && folded < 0x80) replacement = kShuffleTables.from70[folded - 0x70];
        const unsigned result = replacement != 0 ? replacement : byte;
        const unsigned expected = byte < kSubstitutes.size() ? kSubstitutes[byte] : byte;
        if (result != expected) return false;
    }
    return true;
}
static_assert(FoldedLookupMatchesTable(), "a replaced letter does not fold into 0x60..0x7F");

}  // namespace quorvane
