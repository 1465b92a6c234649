#include "BlendOwnAlpha.h"

#include <opencv2/core/hal/intrin.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace BlendOwnAlpha {
namespace {

#if CV_SIMD
#include "BlendOwnAlpha.inl"
#endif

// Whether the processor runs the AVX2 build, asked once.
bool HasAvx2()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace

int Full(std::uint8_t* target, const std::uint8_t* source, int count, int alphaByte)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (HasAvx2())
        return Avx2::Full(target, source, count, alphaByte);
#endif
#if CV_SIMD
    return FullKernel(target, source, count, alphaByte);
#else
    return 0;
#endif
}

}  // namespace BlendOwnAlpha
}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
