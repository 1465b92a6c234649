// The colour replacement's row kernels built for AVX2. This source alone is compiled with -mavx2 and
// OpenCV's universal intrinsics at 256 bits in OpenCV's AVX2 namespace (see the library's CMakeLists);
// everything it defines lies in ReplaceChromaRows::Avx2 or carries those vector types, and it is called
// only when the processor has AVX2.

#include "Kernels/CpuDispatch.h"

#if IMAGEFX_AVX2_DISPATCH && defined(__AVX2__)

#include "Composite/ReplaceChromaRows.h"
#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"

#include <MediaCore/PixelFormats/StudioYuv.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if !CV_SIMD256
#error "the AVX2 kernels need OpenCV's 256-bit universal intrinsics"
#endif

namespace Zelbor {
namespace Proc {
namespace ReplaceChromaRows {
namespace Avx2 {

#include "Composite/ReplaceChromaRows.inl"

template <class O>
Kernel KernelFor()
{
    return &LayRow<O>;
}

template Kernel KernelFor<PackedOrder<0, 1, 2, 3>>();
template Kernel KernelFor<PackedOrder<2, 1, 0, 3>>();
template Kernel KernelFor<PackedOrder<1, 2, 3, 0>>();
template Kernel KernelFor<PackedOrder<3, 2, 1, 0>>();

}  // namespace Avx2
}  // namespace ReplaceChromaRows
}  // namespace Proc
}  // namespace Zelbor

#endif
