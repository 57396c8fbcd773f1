#pragma once

// The conversion paths behind Convert, one per instruction set, exposed so
// that tests, the benchmark and the fuzzer can hold each one to the portable
// loop. Each writes exactly count units to `to`; from and to do not overlap.

#include <cstddef>
#include <span>

namespace quorvane::paths {

using Path = void (*)(const char16_t* from, std::size_t count, char16_t* to);

void Portable(const char16_t* from, std::size_t count, char16_t* to);

#if defined(__x86_64__) || defined(__i386__)
#define QUORVANE_X86 1
// 16 units a step with SSSE3 byte shuffles.
void Ssse3(const char16_t* from, std::size_t count, char16_t* to);
// 32 units a step with AVX2.
void Avx2(const char16_t* from, std::size_t count, char16_t* to);
#endif

#if defined(__aarch64__)
#define QUORVANE_NEON 1
// 16 units a step with NEON, which every arm64 CPU has.
void Neon(const char16_t* from, std::size_t count, char16_t* to);
#endif

#if defined(__wasm_simd128__)
#define QUORVANE_SIMD128 1
// 16 units a step with WebAssembly SIMD, in the build that requires it.
void Simd128(const char16_t* from, std::size_t count, char16_t* to);
#endif

struct Named {
    const char* name;
    Path path;
    bool (*supported)();  // whether this CPU can run it
};

// Every path, the portable one first and the widest last.
std::span<const Named> All();

// The widest path this CPU runs: chosen once on x86, at compile time on arm64
// and in a WebAssembly SIMD build.
Path Best();

}  // namespace quorvane::paths
