#include "core/convert_paths.hpp"

#include <iterator>

namespace quorvane::paths {
namespace {

bool Always() { return true; }

#ifdef QUORVANE_X86
bool HasSsse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
// The check includes the operating system's saving of the YMM registers.
bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

constexpr Named kPaths[] = {
    {"portable", Portable, Always},
#ifdef QUORVANE_X86
    {"ssse3", Ssse3, HasSsse3},
    {"avx2", Avx2, HasAvx2},
#endif
#ifdef QUORVANE_NEON
    {"neon", Neon, Always},
#endif
#ifdef QUORVANE_SIMD128
    {"simd128", Simd128, Always},
#endif
};

}  // namespace

std::span<const Named> All() { return kPaths; }

Path Best() {
#if defined(QUORVANE_NEON)
    return Neon;
#elif defined(QUORVANE_SIMD128)
    // A module with SIMD instructions does not load where they are missing,
    // so the page, not this code, picks the build a browser can run.
    return Simd128;
#else
    static const Path best = [] {
        for (auto it = std::rbegin(kPaths); it != std::rend(kPaths); ++it) {
            if (it->supported()) return it->path;
        }
        return Path{Portable};
    }();
    return best;
#endif
}

}  // namespace quorvane::paths
