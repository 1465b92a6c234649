// The two-colour toning's pass built for AVX2. This source alone is compiled with -mavx2 and OpenCV's
// universal intrinsics at 256 bits in OpenCV's AVX2 namespace (see the library's CMakeLists); everything
// it defines lies in BiColorToningDetail::Avx2 or carries those vector types, and it is called only when
// the processor has AVX2.

#include "Kernels/CpuDispatch.h"

#if IMAGEFX_AVX2_DISPATCH && defined(__AVX2__)

#include "Composite/BiColorToningRows.h"
#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"

#include <opencv2/core/hal/intrin.hpp>

#if !CV_SIMD256
#error "the AVX2 kernels need OpenCV's 256-bit universal intrinsics"
#endif

namespace Zelbor {
namespace Proc {
namespace BiColorToningDetail {
namespace Avx2 {

#include "Composite/BiColorToningRows.inl"

void Tone(const Color& dark, const Color& light, const ByteCurve& brightness, const ConstPlane& in,
          const Plane& out, std::uint32_t width, std::uint32_t height)
{
    TonePass(dark, light, brightness, in, out, width, height);
}

}  // namespace Avx2
}  // namespace BiColorToningDetail
}  // namespace Proc
}  // namespace Zelbor

#endif
