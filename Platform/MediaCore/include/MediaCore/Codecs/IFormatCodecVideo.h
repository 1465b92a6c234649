#pragma once

#include <MediaCore/Codecs/IFormatCodec.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Conf {

// The description of a video (or still-image) codec.
class MEDIACORE_EXPORT IFormatCodecVideo : public virtual IFormatCodec
{
public:
    // Where a 360-degree video looks, in degrees.
    struct SphericalInfo
    {
        std::int32_t yaw = 0;
        std::int32_t pitch = 0;
        std::int32_t roll = 0;

        bool operator==(const SphericalInfo& other) const
        {
            return yaw == other.yaw && pitch == other.pitch && roll == other.roll;
        }
    };

    // Frame size in pixels (unsigned integers).
    static const std::string TAG_WIDTH;
    static const std::string TAG_HEIGHT;
    // Width of a pixel over its height (ratio).
    static const std::string TAG_PIXEL_ASPECT;
    // Frames per second (ratio).
    static const std::string TAG_FPS;
    // The pixel format as the runtime numbers it (Proc::PixelFormat, integer).
    static const std::string TAG_PIXEL_FORMAT;
    // Dots per inch (integers).
    static const std::string TAG_DPI_X;
    static const std::string TAG_DPI_Y;
    // The stream is a cover picture (truth value).
    static const std::string TAG_COVER_FLAG;
    // 360-degree view (a Container of the integers "yaw", "pitch" and "roll"); see SphericalInfo.
    static const std::string TAG_SPHERICAL;

    // Codec ids (FFmpeg's codec names).
    static const std::string CODEC_ID_H264;
    static const std::string CODEC_ID_H265;
    static const std::string CODEC_ID_UTVIDEO;
    static const std::string CODEC_ID_HAP;
    static const std::string CODEC_ID_MJPEG;
    static const std::string CODEC_ID_PNG;
    static const std::string CODEC_ID_BMP;
    static const std::string CODEC_ID_TIFF;
    static const std::string CODEC_ID_GIF;
    static const std::string CODEC_ID_WEBP;

    // A description without tags.
    static SP<IFormatCodecVideo> Create();
    virtual SP<IFormatCodecVideo> Clone() const = 0;

    // Sets the frame size and the pixel aspect; a non-positive aspect counts as square pixels.
    void InitByPixelAspect(std::uint32_t width, std::uint32_t height, std::int32_t aspectNum,
                           std::int32_t aspectDen);
    // Size and pixel aspect: 0 for a missing size, 1/1 for a missing aspect.
    FrameInfo GetFrameInfo() const;

    // Proc::PIX_FMT_NONE when it is missing.
    int GetPixelFormat() const;
    void SetPixelFormat(int format) { SetTag(TAG_PIXEL_FORMAT, format); }

    bool SphericalInfoExist() const { return HasTag(TAG_SPHERICAL); }
    // All 0 when it is missing.
    SphericalInfo GetSphericalInfo() const;
    void SetSphericalInfo(const SphericalInfo& info);

    ~IFormatCodecVideo() override;
};

}  // namespace Conf
}  // namespace Zelbor
