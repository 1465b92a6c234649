/*
 * Compiles the shared pass bodies inside a Baseline namespace and forwards each public pass to
 * them, or to its Avx2 counterpart where the build has one and the processor supports it.
 */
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

// The template bodies are visible only in this source, so callers elsewhere can link just the
// layouts instantiated here.
PACKED_PASSES_INSTANTIATE()

}  // namespace PackedPasses
}  // namespace Proc
}  // namespace Zelbor

#endif
