/*
 * Decides where a frame's alpha lives and describes it by a start pointer, a stride, a step
 * between samples and a shift from plane to frame positions. OwnAlpha and AnyAlpha choose the
 * source, and the readers they return hold bare pointers, so the planes have to outlive them.
 * GreyPlane serves effects that take a mask frame and yields its first plane.
 */
#include "AlphaReader.h"

#include "MatFrames.h"
#include "PackedPixels.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Width and height are in samples of the alpha source, not of the plane being read, since At
// compares them with positions already shifted.
AlphaReader::AlphaReader(const std::uint8_t* data, std::ptrdiff_t stride, int step, int width, int height,
                         int shiftW, int shiftH)
    : m_data(data),
      m_stride(stride),
      m_step(step),
      m_width(width),
      m_height(height),
      m_shiftW(shiftW),
      m_shiftH(shiftH),
      m_valid(true)
{
}

AlphaReader AlphaReader::OwnAlpha(const Proc::IDataVideo& frame, const Proc::PixFmtDescription& description,
                                  int plane)
{
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    const int alphaByte = PackedAlphaByte(description.format);
    if (alphaByte >= 0) {
        const Proc::ConstPlane pixels = frame.GetPlane(0);
        // Starting at the first alpha byte and stepping by the pixel size stays on alpha: byte 3
        // of four-byte pixels gives offsets 3, 7, 11.
        return AlphaReader(pixels.data + alphaByte, pixels.stride, description.bytesPerPixel[0], width,
                           height, 0, 0);
    }
    const int alphaPlane = AlphaPlane(description);
    if (alphaPlane >= 0) {
        const Proc::ConstPlane alpha = frame.GetPlane(alphaPlane);
        // The shifts turn plane positions into frame positions: with both at 1, chroma pixel (5,
        // 3) reads alpha (10, 6).
        return AlphaReader(alpha.data, alpha.stride, 1, width, height, description.GetPlaneShiftW(plane),
                           description.GetPlaneShiftH(plane));
    }
    return AlphaReader();
}

AlphaReader AlphaReader::AnyAlpha(const Proc::IDataVideo& frame, const Proc::PixFmtDescription& description,
                                  int plane)
{
    AlphaReader own = OwnAlpha(frame, description, plane);
    if (own.IsValid())
        return own;

    const int shiftW = description.GetPlaneShiftW(plane);
    const int shiftH = description.GetPlaneShiftH(plane);
    if (shiftW + shiftH > 0) {
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        const Proc::ConstPlane chroma = frame.GetExtraPlane(1);
        // Used only when it covers the whole chroma plane; a smaller one falls through to extra
        // plane 0. It is already at chroma resolution, hence shifts of 0.
        if (!chroma.IsEmpty() && chroma.widthBytes >= description.GetPlanWidthSize(info.width, plane) &&
            chroma.rows >= description.GetPlaneHeight(info.height, plane)) {
            return AlphaReader(chroma.data, chroma.stride, 1, static_cast<int>(chroma.widthBytes),
                               static_cast<int>(chroma.rows), 0, 0);
        }
    }
    const Proc::ConstPlane mask = frame.GetExtraPlane(0);
    if (!mask.IsEmpty()) {
        return AlphaReader(mask.data, mask.stride, 1, static_cast<int>(mask.widthBytes),
                           static_cast<int>(mask.rows), shiftW, shiftH);
    }
    // With no data At returns 255; the valid mark sets this reader apart from the one OwnAlpha
    // returns for a format without alpha.
    AlphaReader opaque;
    opaque.m_valid = true;
    return opaque;
}

int PackedAlphaByte(int format)
{
    PackedLayout layout;
    return FindPackedLayout(format, layout) ? layout.a : -1;
}

int AlphaPlane(const Proc::PixFmtDescription& description)
{
    // Alpha is taken from the fourth plane, index 3, so a format with fewer planes gives -1 even
    // when it has alpha.
    if (!description.HasAlpha() || description.planes < 4)
        return -1;
    return 3;
}

Proc::ConstPlane GreyPlane(const Proc::IDataVideo* mask, const std::string& effectId)
{
    const Proc::PixFmtDescription& description = CheckFrame(mask, effectId);
    if (description.format != Proc::PIX_FMT_GRAY8 &&
        (description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) == 0) {
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(
            effectId + ": a grey frame is needed, not pixel format " + std::to_string(description.format))));
    }
    return mask->GetPlane(0);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
