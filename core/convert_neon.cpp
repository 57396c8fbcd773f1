#include <arm_neon.h>

#include "core/convert_paths.hpp"
#include "core/shuffle_tables.hpp"

namespace quorvane::paths {

// The SSSE3 path's steps in NEON: sixteen units narrowed to bytes, looked
// up, widened again and put where a unit is replaced. tbl reads the two
// folded tables as one of 32 entries and gives 0 for any index past it, so
// no nudge is needed to send the other bytes there.
void Neon(const char16_t* from, std::size_t count, char16_t* to) {
    const uint8x16x2_t tables = {{vld1q_u8(kShuffleTables.from60.data()), vld1q_u8(kShuffleTables.from70.data())}};
    const uint8x16_t lower = vdupq_n_u8(0x20);
    const uint8x16_t x60 = vdupq_n_u8(0x60);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint16x8_t first = vld1q_u16(reinterpret_cast<const std::uint16_t*>(from + i));
        const uint16x8_t second = vld1q_u16(reinterpret_cast<const std::uint16_t*>(from + i + 8));
        // Narrowed as signed, like packus: 0x100..0x7FFF saturate to 0xFF and
        // 0x8000..0xFFFF to 0; folded, neither lands on a letter.
        const uint8x16_t narrow = vqmovun_high_s16(vqmovun_s16(vreinterpretq_s16_u16(first)),
                                                   vreinterpretq_s16_u16(second));
        const uint8x16_t index = vsubq_u8(vorrq_u8(narrow, lower), x60);
        const uint8x16_t replacement = vqtbl2q_u8(tables, index);
        const uint16x8_t wide_first = vmovl_u8(vget_low_u8(replacement));
        const uint16x8_t wide_second = vmovl_high_u8(replacement);
        // A unit stays where its replacement is 0.
        vst1q_u16(reinterpret_cast<std::uint16_t*>(to + i), vbslq_u16(vceqzq_u16(wide_first), first, wide_first));
        vst1q_u16(reinterpret_cast<std::uint16_t*>(to + i + 8),
                  vbslq_u16(vceqzq_u16(wide_second), second, wide_second));
    }
    Portable(from + i, count - i, to + i);
}

}  // namespace quorvane::paths
