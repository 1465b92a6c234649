/*
 * Feeds a one-row frame of all 256 grey levels through an effect and keeps the bytes that come
 * back as three lookup tables. It then tests whether a single limited shift reproduces all three.
 */
#include "Effects/ByteCurve.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {

ByteCurve ByteCurve::Of(IOneInputEffectVideo& effect, const IFactoryDataVideo& frames)
{
    Conf::FrameInfo info;
    info.width = 256;
    info.height = 1;
    SP<IDataVideo> ramp = frames.CreateDataVideo(PIX_FMT_BGRA, &info);
    std::uint8_t* pixels = ramp->GetPlane(0).data;
    for (int v = 0; v < 256; ++v) {
        std::fill(pixels + 4 * v, pixels + 4 * v + 3, static_cast<std::uint8_t>(v));
        pixels[4 * v + 3] = 255;
    }
    effect.Process(ramp);
    if (!ramp || ramp->GetPixelFormat() != PIX_FMT_BGRA || ramp->GetFrameInfo()->width != 256)
        BOOST_THROW_EXCEPTION(AddStack(EffectException("the curve's effect changed the frame's layout")));

    ByteCurve curve;
    const std::uint8_t* out = static_cast<const IDataVideo&>(*ramp).GetPlane(0).data;
    for (int v = 0; v < 256; ++v) {
        for (int c = 0; c < 3; ++c)
            curve.m_tables[c][static_cast<std::size_t>(v)] = out[4 * v + c];
    }
    // The shift is read at mid-grey, where -128 to 127 is measurable before the limits interfere.
    // An output of 148 gives 20. A larger true shift, such as 200, reads as 127 and fails the
    // check at level 0, leaving just the tables valid.
    curve.m_shift = curve.m_tables[0][128] - 128;
    curve.m_isShift = true;
    for (const auto& table : curve.m_tables) {
        for (int v = 0; v < 256; ++v) {
            if (table[static_cast<std::size_t>(v)] != std::clamp(v + curve.m_shift, 0, 255))
                curve.m_isShift = false;
        }
    }
    return curve;
}

}  // namespace Proc
}  // namespace Zelbor
