#include "ui/qt/memory.hpp"

#include <cstddef>

// <malloc.h> first: it brings in what says whether this is glibc at all.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace quorvane::qt {

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB, the most glibc allows, come from the heap rather
    // than from mappings of their own that go back to the kernel when freed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // A click on a million units frees some 100 MiB of layout buffers at
    // the heap's top; the next layout reuses them rather than faulting in
    // fresh pages. Memory at start-up is not touched by this.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    // Up to this much stays, so that clicks on texts of a few tens of
    // thousands of units, one after another, still take no page faults.
    constexpr std::size_t kKept = 16 << 20;
    // The top of the heap and every free page within it.
    if (mallinfo2().fordblks > kKept) malloc_trim(0);
#endif
}

}  // namespace quorvane::qt
