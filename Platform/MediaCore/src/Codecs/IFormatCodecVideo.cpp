/*
 * Keeps video stream parameters as named tags and translates between that tree and plain structs.
 * InitByPixelAspect and SetSphericalInfo write tags that GetFrameInfo and GetSphericalInfo read
 * back; the readers answer a missing tag with a default. There is no state here beyond the tree
 * reached through GetProperty.
 */
#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include "Codecs/FormatCodecVideo.h"

namespace Zelbor {
namespace Conf {

namespace {

const char* const YAW = "yaw";
const char* const PITCH = "pitch";
const char* const ROLL = "roll";

}  // namespace

const std::string IFormatCodecVideo::TAG_WIDTH = "width";
const std::string IFormatCodecVideo::TAG_HEIGHT = "height";
const std::string IFormatCodecVideo::TAG_PIXEL_ASPECT = "pixelAspect";
const std::string IFormatCodecVideo::TAG_FPS = "fps";
const std::string IFormatCodecVideo::TAG_PIXEL_FORMAT = "pixelFormat";
const std::string IFormatCodecVideo::TAG_DPI_X = "dpiX";
const std::string IFormatCodecVideo::TAG_DPI_Y = "dpiY";
const std::string IFormatCodecVideo::TAG_COVER_FLAG = "cover";
const std::string IFormatCodecVideo::TAG_SPHERICAL = "spherical";

const std::string IFormatCodecVideo::CODEC_ID_H264 = "h264";
// The value is "hevc", so a codec id of "h265" does not match it.
const std::string IFormatCodecVideo::CODEC_ID_H265 = "hevc";
const std::string IFormatCodecVideo::CODEC_ID_UTVIDEO = "utvideo";
const std::string IFormatCodecVideo::CODEC_ID_HAP = "hap";
const std::string IFormatCodecVideo::CODEC_ID_MJPEG = "mjpeg";
const std::string IFormatCodecVideo::CODEC_ID_PNG = "png";
const std::string IFormatCodecVideo::CODEC_ID_BMP = "bmp";
const std::string IFormatCodecVideo::CODEC_ID_TIFF = "tiff";
const std::string IFormatCodecVideo::CODEC_ID_GIF = "gif";
const std::string IFormatCodecVideo::CODEC_ID_WEBP = "webp";

SP<IFormatCodecVideo> IFormatCodecVideo::Create()
{
    return SP<IFormatCodecVideo>(new FormatCodecVideo());
}

// Stores 720, 576, 16, 15 as width 720, height 576, aspect 16/15; an aspect of 0/1 is stored as 1,
// meaning square pixels.
void IFormatCodecVideo::InitByPixelAspect(std::uint32_t width, std::uint32_t height, std::int32_t aspectNum,
                                          std::int32_t aspectDen)
{
    SetTag(TAG_WIDTH, width);
    SetTag(TAG_HEIGHT, height);
    // Tested before a ratio is built, so a zero or negative term never reaches RatioType.
    const bool valid = aspectNum > 0 && aspectDen > 0;
    SetTag(TAG_PIXEL_ASPECT,
           valid ? Core::Property::RatioType(aspectNum, aspectDen) : Core::Property::RatioType(1));
}

// Fills just the fields whose tags exist; the others keep what FrameInfo's own construction gave
// them.
FrameInfo IFormatCodecVideo::GetFrameInfo() const
{
    FrameInfo info;
    const Core::Property& tags = GetProperty();
    if (tags.ChildExists(TAG_WIDTH))
        info.width = static_cast<std::uint32_t>(tags[TAG_WIDTH].GetUInt());
    if (tags.ChildExists(TAG_HEIGHT))
        info.height = static_cast<std::uint32_t>(tags[TAG_HEIGHT].GetUInt());
    if (tags.ChildExists(TAG_PIXEL_ASPECT)) {
        const Core::Property::RatioType aspect = tags[TAG_PIXEL_ASPECT].GetRatio();
        // A zero or negative ratio is ignored and both aspect fields stay at their defaults, so
        // they change only as a pair.
        if (aspect.numerator() > 0) {
            info.aspectNum = static_cast<std::int32_t>(aspect.numerator());
            info.aspectDen = static_cast<std::int32_t>(aspect.denominator());
        }
    }
    return info;
}

int IFormatCodecVideo::GetPixelFormat() const
{
    return HasTag(TAG_PIXEL_FORMAT) ? static_cast<int>(GetProperty()[TAG_PIXEL_FORMAT].GetInt())
                                    : Proc::PIX_FMT_NONE;
}

// Without a spherical node the result is a default SphericalInfo, so ask SphericalInfoExist to
// tell that from stored angles.
IFormatCodecVideo::SphericalInfo IFormatCodecVideo::GetSphericalInfo() const
{
    SphericalInfo info;
    if (!SphericalInfoExist())
        return info;
    const Core::Property& node = GetProperty()[TAG_SPHERICAL];
    info.yaw = static_cast<std::int32_t>(node[YAW].GetInt());
    info.pitch = static_cast<std::int32_t>(node[PITCH].GetInt());
    info.roll = static_cast<std::int32_t>(node[ROLL].GetInt());
    return info;
}

void IFormatCodecVideo::SetSphericalInfo(const SphericalInfo& info)
{
    // The node carries its key as its own name, since Add below takes no separate key.
    Core::Property node(TAG_SPHERICAL);
    node.SetChildT(YAW, info.yaw);
    node.SetChildT(PITCH, info.pitch);
    node.SetChildT(ROLL, info.roll);
    Core::Property& tags = GetProperty();
    // An existing node is replaced whole, so repeated calls do not add a second spherical child.
    if (tags.ChildExists(TAG_SPHERICAL))
        tags[TAG_SPHERICAL] = node;
    else
        tags.Add(node);
}

IFormatCodecVideo::~IFormatCodecVideo() = default;

}  // namespace Conf
}  // namespace Zelbor
