// The packed passes built for AVX2. This source alone is compiled with -mavx2 and OpenCV's universal
// intrinsics at 256 bits in OpenCV's AVX2 namespace (see the library's CMakeLists); everything it defines
// lies in PackedPasses::Avx2 or carries those vector types, and it is called only when the processor has
// AVX2.

#include "Kernels/CpuDispatch.h"

#if IMAGEFX_AVX2_DISPATCH && defined(__AVX2__)

#include "Effects/PackedPasses.h"
#include "Effects/PackedYuv.h"

#include <algorithm>

#if !CV_SIMD256
#error "the AVX2 kernels need OpenCV's 256-bit universal intrinsics"
#endif

namespace Zelbor {
namespace Proc {
namespace PackedPasses {
namespace Avx2 {

#include "Effects/PackedPasses.inl"

template <class L>
void MapLuma(const PixelTables::Table& lookup, const ConstPlane& in, const Plane& out, std::uint32_t width,
             std::uint32_t height)
{
    MapLumaPass<L>(lookup, in, out, width, height);
}

template <class L>
void ShiftChroma(const std::array<int, 3>& shifts, const ConstPlane& in, const Plane& out,
                 std::uint32_t width, std::uint32_t height)
{
    ShiftChromaPass<L>(shifts, in, out, width, height);
}

PACKED_PASSES_INSTANTIATE()

}  // namespace Avx2
}  // namespace PackedPasses
}  // namespace Proc
}  // namespace Zelbor

#endif
