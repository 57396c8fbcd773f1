/*
 * Converts unit by unit; Ssse3 and Simd128 end with it.
 */
#include "core/convert_paths.hpp"
#include "core/substitutes.hpp"

namespace quorvane::paths {

void Portable(const char16_t* from, std::size_t count, char16_t* to) {
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = from[i];
        // Units from 128 up would index past the table.
        to[i] = unit < kSubstitutes.size() ? kSubstitutes[unit] : unit;
    }
}

}  // namespace quorvane::paths
