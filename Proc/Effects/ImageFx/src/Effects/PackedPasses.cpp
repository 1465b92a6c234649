#include "Effects/PackedPasses.h"

#include "Effects/PackedYuv.h"
#include "Kernels/CpuDispatch.h"

#include <algorithm>

#if CV_SIMD

namespace Zelbor {
namespace Proc {
namespace PackedPasses {

namespace Baseline {
#include "Effects/PackedPasses.inl"
}  // namespace Baseline

template <class L>
void MapLuma(const PixelTables::Table& lookup, const ConstPlane& in, const Plane& out, std::uint32_t width,
             std::uint32_t height)
{
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        return Avx2::MapLuma<L>(lookup, in, out, width, height);
#endif
    Baseline::MapLumaPass<L>(lookup, in, out, width, height);
}

template <class L>
void ShiftChroma(const std::array<int, 3>& shifts, const ConstPlane& in, const Plane& out,
                 std::uint32_t width, std::uint32_t height)
{
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        return Avx2::ShiftChroma<L>(shifts, in, out, width, height);
#endif
    Baseline::ShiftChromaPass<L>(shifts, in, out, width, height);
}

#define PACKED_PASSES_LAYOUT(...)                                                                           \
    template void MapLuma<PackedYuv::Layout<__VA_ARGS__>>(const PixelTables::Table&, const ConstPlane&,     \
                                                          const Plane&, std::uint32_t, std::uint32_t);      \
    template void ShiftChroma<PackedYuv::Layout<__VA_ARGS__>>(const std::array<int, 3>&, const ConstPlane&, \
                                                              const Plane&, std::uint32_t, std::uint32_t);
PACKED_PASSES_LAYOUT(3, 0, 1, 2, -1)
PACKED_PASSES_LAYOUT(3, 2, 1, 0, -1)
PACKED_PASSES_LAYOUT(4, 0, 1, 2, 3)
PACKED_PASSES_LAYOUT(4, 2, 1, 0, 3)
#undef PACKED_PASSES_LAYOUT

}  // namespace PackedPasses
}  // namespace Proc
}  // namespace Zelbor

#endif
