#pragma once

// Kernels picked at run time by what the processor offers: on x86-64 with GCC or Clang, functions marked
// RUNTIMEFX_TARGET_AVX2 are compiled for AVX2 inside the baseline build and called only when HasAvx2()
// says the processor runs them; elsewhere RUNTIMEFX_AVX2 is 0 and only the baseline code exists.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RUNTIMEFX_AVX2 1
#define RUNTIMEFX_TARGET_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define RUNTIMEFX_AVX2 0
#define RUNTIMEFX_TARGET_AVX2
#endif

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Whether the processor runs AVX2 code, asked once.
inline bool HasAvx2()
{
#if RUNTIMEFX_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
