#include "core/convert.hpp"

#include "core/convert_paths.hpp"

namespace quorvane {

std::u16string Convert(std::u16string_view First) {
    const paths::Path path = paths::Best();
    // Written once, with no zero fill first. Sized from First, not from the
    // count passed in: libstdc++ 12 passes the grown capacity there, which
    // can be larger.
    std::u16string result;
    result.resize_and_overwrite(First.size(), [&](char16_t* to, std::size_t) {
        path(First.data(), First.size(), to);
        return First.size();
    });
    return result;
}

}  // namespace quorvane
