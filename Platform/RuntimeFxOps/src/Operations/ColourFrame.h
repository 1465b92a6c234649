#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The colours of a frame as an 8-bit cv::Mat of one channel (grey), three (blue, green, red) or four
// (blue, green, red, then alpha or an unused byte that colour effects leave alone). GRAY8, BGR24,
// BGRA and BGR0 frames are used where they lie; other packed RGB formats, GBRP and planar YUV are
// converted into a work image, which Store writes back into the frame. Other formats throw
// EffectException.
class ColourFrame
{
public:
    explicit ColourFrame(Proc::IDataVideo& frame);
    ColourFrame(const ColourFrame&) = delete;
    ColourFrame& operator=(const ColourFrame&) = delete;

    cv::Mat& Pixels() { return m_pixels; }
    // Whether channel 3 holds alpha.
    bool HasAlpha() const { return m_hasAlpha; }
    // Writes a work image back into the frame; nothing to do for a frame used where it lies.
    void Store();

    // The colours of a frame for reading only, laid out as above; hasAlpha (when given) tells whether
    // channel 3 holds alpha. The image may lie over the frame's pixels: it must not be written.
    static cv::Mat Read(const Proc::IDataVideo& frame, bool* hasAlpha = nullptr);

private:
    enum class Kind
    {
        Direct,
        Packed,
        Gbrp,
        Yuv,
    };

    static cv::Mat Load(const Proc::IDataVideo& frame, Kind& kind, bool& hasAlpha);

    Proc::IDataVideo& m_frame;
    Kind m_kind = Kind::Direct;
    bool m_hasAlpha = false;
    cv::Mat m_pixels;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
