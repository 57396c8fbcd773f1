#include "ui/qt/memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvane::qt {

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // 32 MiB is the largest mmap threshold glibc takes on 64-bit systems.
    constexpr int kKept = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kKept);
    mallopt(M_TRIM_THRESHOLD, kKept);
#endif
}

}  // namespace quorvane::qt
