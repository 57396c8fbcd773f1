#include <immintrin.h>

#include "core/convert_paths.hpp"
#include "core/shuffle_tables.hpp"

namespace quorvane::paths {

// The SSSE3 path at twice the width. packus and unpack work within each
// 128-bit lane, so unpacking the packed bytes gives the units back in order.
__attribute__((target("avx2"))) void Avx2(const char16_t* from, std::size_t count, char16_t* to) {
    const __m256i from60 = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffleTables.from60.data())));
    const __m256i from70 = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffleTables.from70.data())));
    const __m256i lower = _mm256_set1_epi8(0x20);
    const __m256i x60 = _mm256_set1_epi8(0x60);
    const __m256i x70 = _mm256_set1_epi8(0x70);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 16));
        const __m256i folded = _mm256_or_si256(_mm256_packus_epi16(first, second), lower);
        const __m256i index60 = _mm256_adds_epu8(_mm256_sub_epi8(folded, x60), x70);
        const __m256i index70 = _mm256_adds_epu8(_mm256_sub_epi8(folded, x70), x70);
        const __m256i replacement =
            _mm256_or_si256(_mm256_shuffle_epi8(from60, index60), _mm256_shuffle_epi8(from70, index70));
        const __m256i wide_first = _mm256_unpacklo_epi8(replacement, zero);
        const __m256i wide_second = _mm256_unpackhi_epi8(replacement, zero);
        const __m256i kept_first = _mm256_and_si256(_mm256_cmpeq_epi16(wide_first, zero), first);
        const __m256i kept_second = _mm256_and_si256(_mm256_cmpeq_epi16(wide_second, zero), second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_or_si256(kept_first, wide_first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i + 16), _mm256_or_si256(kept_second, wide_second));
    }
    // What is left is shorter than one AVX2 step but may fill an SSSE3 one.
    Ssse3(from + i, count - i, to + i);
}

}  // namespace quorvane::paths
