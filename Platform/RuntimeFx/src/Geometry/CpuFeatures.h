#pragma once

// Kernels picked at run time by what the processor offers: on x86-64 with GCC or Clang, functions marked
// RUNTIMEFX_TARGET_AVX2 are compiled for AVX2 inside the baseline build and called only when HasAvx2()
// says the processor runs them; elsewhere RUNTIMEFX_AVX2 is 0 and only the baseline code exists.

#include <BaseRuntime/Util/CpuFeatures.h>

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

using Core::HasAvx2;

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
