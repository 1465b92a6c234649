// BlendOwnAlpha::Full built for AVX2. This source alone is compiled with -mavx2 and OpenCV's universal
// intrinsics at 256 bits in OpenCV's AVX2 namespace (see the library's CMakeLists), and it is called only
// when the processor has AVX2.

#if defined(__AVX2__)

#include "BlendOwnAlpha.h"

// The instruction set's own intrinsics before OpenCV's, which build on them.
#include <immintrin.h>

#include <opencv2/core/hal/intrin.hpp>

#if !CV_SIMD256
#error "the AVX2 blend needs OpenCV's 256-bit universal intrinsics"
#endif

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace BlendOwnAlpha {
namespace Avx2 {
namespace {

#include "BlendOwnAlpha.inl"

}  // namespace

int Full(std::uint8_t* target, const std::uint8_t* source, int count, int alphaByte)
{
    return FullKernel(target, source, count, alphaByte);
}

}  // namespace Avx2
}  // namespace BlendOwnAlpha
}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor

#endif
