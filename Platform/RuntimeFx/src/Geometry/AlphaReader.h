#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Reads the alpha that goes with a pixel of one plane of a frame: from the alpha byte of a packed
// pixel, from the alpha plane (sampled at the top-left pixel of a chroma block), or from the frame's
// extra alpha planes. Positions are in pixels of the plane the reader was made for.
class AlphaReader
{
public:
    // Always opaque.
    AlphaReader() = default;

    // The frame's own alpha for pixels of the plane; invalid when the format has none.
    static AlphaReader OwnAlpha(const Proc::IDataVideo& frame, const Proc::PixFmtDescription& description,
                                int plane);
    // The frame's own alpha, else its extra alpha planes (plane 1 at chroma resolution for subsampled
    // chroma planes, else plane 0), else opaque.
    static AlphaReader AnyAlpha(const Proc::IDataVideo& frame, const Proc::PixFmtDescription& description,
                                int plane);

    bool IsValid() const { return m_valid; }

    // 0 outside an alpha plane that is smaller than the frame.
    std::uint8_t At(int x, int y) const
    {
        if (m_data == nullptr)
            return 255;
        const int fx = x << m_shiftW;
        const int fy = y << m_shiftH;
        if (fx >= m_width || fy >= m_height)
            return 0;
        return m_data[static_cast<std::ptrdiff_t>(fy) * m_stride + static_cast<std::ptrdiff_t>(fx) * m_step];
    }

    // The alphas of pixels x0 to x1 - 1 of row y, one every step bytes from the one returned (step 0 when
    // all are opaque); nullptr when they are not laid out so (a subsampled or smaller alpha plane): then
    // At gives them.
    const std::uint8_t* Row(int y, int x0, int x1, int& step) const
    {
        static const std::uint8_t opaque = 255;
        if (m_data == nullptr) {
            step = 0;
            return &opaque;
        }
        if (m_shiftW != 0 || m_shiftH != 0 || y < 0 || y >= m_height || x0 < 0 || x1 > m_width)
            return nullptr;
        step = m_step;
        return m_data + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x0) * m_step;
    }

private:
    AlphaReader(const std::uint8_t* data, std::ptrdiff_t stride, int step, int width, int height, int shiftW,
                int shiftH);

    const std::uint8_t* m_data = nullptr;
    std::ptrdiff_t m_stride = 0;
    int m_step = 1;
    int m_width = 0;
    int m_height = 0;
    int m_shiftW = 0;
    int m_shiftH = 0;
    bool m_valid = false;
};

// The byte of alpha in a pixel of a packed format with alpha; -1 for other formats.
int PackedAlphaByte(int format);

// The plane of alpha of a planar format with alpha; -1 for other formats.
int AlphaPlane(const Proc::PixFmtDescription& description);

// The grey plane of a mask frame: the pixels of a GRAY8 frame or the luma of a planar YUV frame.
// EffectException for a null frame or another format; effectId names the effect in the message.
Proc::ConstPlane GreyPlane(const Proc::IDataVideo* mask, const std::string& effectId);

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
