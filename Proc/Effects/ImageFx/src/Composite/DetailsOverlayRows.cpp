#include "Composite/DetailsOverlayRows.h"

#include "Kernels/CpuDispatch.h"

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace DetailsOverlayRows {
namespace {

inline std::uint8_t ShiftedLevel(int value, int shift)
{
    return static_cast<std::uint8_t>(std::clamp(value + shift, 0, 255));
}

inline int LaidOverBlack(unsigned colour, unsigned alpha)
{
    return static_cast<int>((colour * alpha + 127) / 255);
}

// The worked byte with the unprocessed one laid over it at weight keep / 255: the image blender's
// rounded blend at full opacity, (worked * (255 * 255 - 255 * keep) + unprocessed * 255 * keep +
// 32512) / (255 * 255), which comes to this.
inline std::uint8_t Over(unsigned worked, unsigned unprocessed, unsigned keep)
{
    return static_cast<std::uint8_t>((worked * (255u - keep) + unprocessed * keep + 127u) / 255u);
}

}  // namespace

void Scalar(const Pass& pass, const std::uint8_t* p, const std::uint8_t* l, const std::uint8_t* e,
            std::uint32_t width, std::uint8_t* o)
{
    const std::uint8_t* curve = pass.curve;
    for (std::uint32_t x = 0; x < width; ++x, p += 4, o += 4) {
        const std::uint8_t level = l[x];
        const int shift = int{e[x]} - int{level};
        const unsigned keep = pass.midTones[level];
        // An opaque pixel laid over black is itself.
        if (pass.overBlack && p[3] != 255) {
            o[0] = Over(curve[ShiftedLevel(LaidOverBlack(p[0], p[3]), shift)], p[0], keep);
            o[1] = Over(curve[ShiftedLevel(LaidOverBlack(p[1], p[3]), shift)], p[1], keep);
            o[2] = Over(curve[ShiftedLevel(LaidOverBlack(p[2], p[3]), shift)], p[2], keep);
            o[3] = 255;
            continue;
        }
        o[0] = Over(curve[ShiftedLevel(p[0], shift)], p[0], keep);
        o[1] = Over(curve[ShiftedLevel(p[1], shift)], p[1], keep);
        o[2] = Over(curve[ShiftedLevel(p[2], shift)], p[2], keep);
        o[3] = pass.overBlack ? 255 : p[3];
    }
}

Kernel Pick()
{
    return CpuDispatch::HasAvx512Vbmi() ? &Avx512 : &Scalar;
}

#if !IMAGEFX_AVX512_DISPATCH
void Avx512(const Pass& pass, const std::uint8_t* in, const std::uint8_t* luma, const std::uint8_t* equalized,
            std::uint32_t width, std::uint8_t* out)
{
    Scalar(pass, in, luma, equalized, width, out);
}
#endif

}  // namespace DetailsOverlayRows
}  // namespace Proc
}  // namespace Zelbor
