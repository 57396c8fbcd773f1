#include "core/convert.hpp"

#include "core/convert_paths.hpp"

namespace quorvane {

std::u16string Convert(std::u16string_view First) {
    const paths::Path path = paths::Best();
#ifdef __cpp_lib_string_resize_and_overwrite
    std::u16string result;
    // Sized from First, not from the count passed in: libstdc++ 12 passes
    // the grown capacity there, which can be larger.
    result.resize_and_overwrite(First.size(), [&](char16_t* to, std::size_t) {
        path(First.data(), First.size(), to);
        return First.size();
    });
#else
    // A C++20 string cannot grow without writing its units, so they are
    // zeroed first: about a quarter of the time at 1 Mi units. A C++23 build
    // takes the branch above; the README has both figures.
    std::u16string result(First.size(), u'\0');
    path(First.data(), First.size(), result.data());
#endif
    return result;
}

}  // namespace quorvane
