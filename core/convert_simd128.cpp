#include <wasm_simd128.h>

#include "core/convert_paths.hpp"
#include "core/shuffle_tables.hpp"

namespace quorvane::paths {

// The SSSE3 path's steps in WebAssembly SIMD: sixteen units narrowed to
// bytes, looked up, widened again and put where a unit is replaced. swizzle
// gives 0 for any index of 16 or more, so subtracting each table's base is
// all the indexing needs: no nudge as for pshufb.
void Simd128(const char16_t* from, std::size_t count, char16_t* to) {
    const v128_t from60 = wasm_v128_load(kShuffleTables.from60.data());
    const v128_t from70 = wasm_v128_load(kShuffleTables.from70.data());
    const v128_t lower = wasm_u8x16_splat(0x20);
    const v128_t x60 = wasm_u8x16_splat(0x60);
    const v128_t x70 = wasm_u8x16_splat(0x70);
    const v128_t zero = wasm_i8x16_splat(0);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const v128_t first = wasm_v128_load(from + i);
        const v128_t second = wasm_v128_load(from + i + 8);
        // Narrowed as signed, like packus: 0x100..0x7FFF saturate to 0xFF and
        // 0x8000..0xFFFF to 0; folded, neither lands on a letter.
        const v128_t folded = wasm_v128_or(wasm_u8x16_narrow_i16x8(first, second), lower);
        const v128_t replacement = wasm_v128_or(wasm_i8x16_swizzle(from60, wasm_i8x16_sub(folded, x60)),
                                                wasm_i8x16_swizzle(from70, wasm_i8x16_sub(folded, x70)));
        // A unit stays where its replacement is 0. The mask is taken on the
        // bytes and widened with the replacements: asked on the widened
        // replacements, clang 14 makes that comparison four instructions.
        const v128_t kept = wasm_i8x16_eq(replacement, zero);
        wasm_v128_store(to + i, wasm_v128_bitselect(first, wasm_u16x8_extend_low_u8x16(replacement),
                                                    wasm_i16x8_extend_low_i8x16(kept)));
        wasm_v128_store(to + i + 8, wasm_v128_bitselect(second, wasm_u16x8_extend_high_u8x16(replacement),
                                                        wasm_i16x8_extend_high_i8x16(kept)));
    }
    Portable(from + i, count - i, to + i);
}

}  // namespace quorvane::paths
