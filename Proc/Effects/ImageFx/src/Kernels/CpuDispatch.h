#pragma once

// Kernels picked at run time by what the processor offers. On x86-64 with GCC or Clang the wider kernels
// are compiled for their instruction set function by function (IMAGEFX_TARGET_AVX2) inside a library
// built for the baseline, and called only when HasAvx2() says the processor runs them; elsewhere
// IMAGEFX_AVX2_DISPATCH is 0 and only the baseline kernels exist. An AVX2 kernel does the baseline's
// operations in the same order (no fused multiply-add), so both give the same bytes. AVX-512 kernels
// (IMAGEFX_AVX512_DISPATCH, HasAvx512Vbmi()) are built the same way, source by source.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define IMAGEFX_AVX2_DISPATCH 1
#define IMAGEFX_TARGET_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#define IMAGEFX_AVX512_DISPATCH 1
#else
#define IMAGEFX_AVX2_DISPATCH 0
#define IMAGEFX_TARGET_AVX2
#define IMAGEFX_AVX512_DISPATCH 0
#endif

#include <BaseRuntime/Util/CpuFeatures.h>

namespace Zelbor {
namespace Proc {
namespace CpuDispatch {

using Core::HasAvx2;

// Whether the processor runs AVX-512 code with byte permutes (BW and VBMI), asked once.
inline bool HasAvx512Vbmi()
{
#if IMAGEFX_AVX512_DISPATCH
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
#else
    return false;
#endif
}

}  // namespace CpuDispatch
}  // namespace Proc
}  // namespace Zelbor
