/*
 * Compiles the shared pass in BiColorToningRows.inl for the baseline and sends each call either
 * there or to the AVX2 build.
 */
#include "Composite/BiColorToningRows.h"

#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"
#include "Kernels/CpuDispatch.h"

#include <opencv2/core/hal/intrin.hpp>

#if CV_SIMD

namespace Zelbor {
namespace Proc {
namespace BiColorToningDetail {

namespace Baseline {
#include "Composite/BiColorToningRows.inl"
}  // namespace Baseline

void Tone(const Color& dark, const Color& light, const ByteCurve& brightness, const ConstPlane& in,
          const Plane& out, std::uint32_t width, std::uint32_t height)
{
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        return Avx2::Tone(dark, light, brightness, in, out, width, height);
#endif
    // Being in its own namespace keeps this TonePass distinct from the AVX2 one built from the
    // same source.
    Baseline::TonePass(dark, light, brightness, in, out, width, height);
}

}  // namespace BiColorToningDetail
}  // namespace Proc
}  // namespace Zelbor

#endif
