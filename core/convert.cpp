#include "core/convert.hpp"

#include "core/convert_paths.hpp"

namespace quorvane {

std::u16string Convert(std::u16string_view First) {
    const paths::Path path = paths::Best();
    std::u16string result;
#ifdef __cpp_lib_string_resize_and_overwrite
    // Written once, with no zero fill first. Sized from First, not from the
    // count passed in: libstdc++ 12 passes the grown capacity there, which
    // can be larger.
    result.resize_and_overwrite(First.size(), [&](char16_t* to, std::size_t) {
        path(First.data(), First.size(), to);
        return First.size();
    });
#else
    // Emscripten's libc++ lacks it: zero-filled, then written.
    result.resize(First.size());
    path(First.data(), First.size(), result.data());
#endif
    return result;
}

}  // namespace quorvane
