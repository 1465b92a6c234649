/*
 * Gives callers the row kernel for a byte order, picked at run time by processor, and a
 * pixel-at-a-time pass for rows or parts of rows. The shared .inl is compiled here inside
 * Baseline, so its definitions stay apart from the copy compiled in Avx2.
 */
#include "Composite/ReplaceChromaRows.h"

#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"
#include "Kernels/CpuDispatch.h"

#include <MediaCore/PixelFormats/StudioYuv.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace ReplaceChromaRows {

namespace Baseline {
#include "Composite/ReplaceChromaRows.inl"
}  // namespace Baseline

template <class O>
Kernel KernelFor()
{
#if IMAGEFX_AVX2_DISPATCH
    // Tested at run time, because a build that has the AVX2 kernels may still run on a processor
    // without AVX2.
    if (CpuDispatch::HasAvx2())
        return Avx2::KernelFor<O>();
#endif
    return &Baseline::LayRow<O>;
}

template <class O>
void LayPixels(const Layer& layer, const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t width,
               std::uint8_t* out)
{
    Baseline::Row<O>(layer, in, mask, width, out);
}

// The template bodies are visible only in this source, so a byte order missing from this list
// fails at link time.
#define REPLACE_CHROMA_ROWS_ORDER(...)                                                   \
    template Kernel KernelFor<PackedOrder<__VA_ARGS__>>();                               \
    template void LayPixels<PackedOrder<__VA_ARGS__>>(const Layer&, const std::uint8_t*, \
                                                      const std::uint8_t*, std::uint32_t, std::uint8_t*);
REPLACE_CHROMA_ROWS_ORDER(0, 1, 2, 3)
REPLACE_CHROMA_ROWS_ORDER(2, 1, 0, 3)
REPLACE_CHROMA_ROWS_ORDER(1, 2, 3, 0)
REPLACE_CHROMA_ROWS_ORDER(3, 2, 1, 0)
#undef REPLACE_CHROMA_ROWS_ORDER

}  // namespace ReplaceChromaRows
}  // namespace Proc
}  // namespace Zelbor
