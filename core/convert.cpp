#include "core/convert.hpp"

#include "core/convert_paths.hpp"

namespace quorvane {

std::u16string Convert(std::u16string_view First) {
    // C++20 strings cannot grow without writing their units once; the zero
    // fill is cheap next to the conversion (a C++23 resize_and_overwrite
    // build measured no faster).
    std::u16string result(First.size(), u'\0');
    paths::Best()(First.data(), First.size(), result.data());
    return result;
}

}  // namespace quorvane
