#include <immintrin.h>

#include "core/convert_paths.hpp"
#include "core/shuffle_tables.hpp"

namespace quorvane::paths {

// Sixteen units a step: pack them to bytes, look the bytes up, widen the
// replacements again and put them where a unit is replaced.
__attribute__((target("ssse3"))) void Ssse3(const char16_t* from, std::size_t count, char16_t* to) {
    const __m128i from60 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffleTables.from60.data()));
    const __m128i from70 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffleTables.from70.data()));
    const __m128i lower = _mm_set1_epi8(0x20);
    const __m128i x60 = _mm_set1_epi8(0x60);
    // Both the second table's base and the nudge that keeps 0..15 as they are
    // and saturates everything above to 0x80 or more, which pshufb turns to 0.
    const __m128i x70 = _mm_set1_epi8(0x70);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        // Units 0x100..0x7FFF saturate to 0xFF and 0x8000..0xFFFF (negative
        // to packus) to 0: folded, neither lands on a letter.
        const __m128i folded = _mm_or_si128(_mm_packus_epi16(first, second), lower);
        const __m128i index60 = _mm_adds_epu8(_mm_sub_epi8(folded, x60), x70);
        const __m128i index70 = _mm_adds_epu8(_mm_sub_epi8(folded, x70), x70);
        const __m128i replacement =
            _mm_or_si128(_mm_shuffle_epi8(from60, index60), _mm_shuffle_epi8(from70, index70));
        const __m128i wide_first = _mm_unpacklo_epi8(replacement, zero);
        const __m128i wide_second = _mm_unpackhi_epi8(replacement, zero);
        // A unit stays where its replacement is 0.
        const __m128i kept_first = _mm_and_si128(_mm_cmpeq_epi16(wide_first, zero), first);
        const __m128i kept_second = _mm_and_si128(_mm_cmpeq_epi16(wide_second, zero), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(kept_first, wide_first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_or_si128(kept_second, wide_second));
    }
    Portable(from + i, count - i, to + i);
}

}  // namespace quorvane::paths
