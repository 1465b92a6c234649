/*
 * Turns decoded FFmpeg pictures into the program's video frames. When the program has the same
 * pixel format, the planes are copied as they are; otherwise swscale converts the picture to BGRA
 * if it has alpha and to RGB24 if not. The caller owns the scaler and passes it in again, so that
 * consecutive pictures of one size and format share a context.
 */
#include <MediaCore/AvHelpers/AvFrames.h>

#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <glog/logging.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace Zelbor {
namespace Proc {
namespace {

// Both sides must have the same pixel format. Each row copies the smaller of the two widths, so
// neither the frame's row nor the picture's is overrun, and planes missing on either side are
// skipped.
void CopyPlanes(const AVFrame& decoded, IDataVideo& frame)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    const int planes = description ? description->planes : 0;
    for (int index = 0; index < planes && index < AV_NUM_DATA_POINTERS; ++index) {
        const Plane plane = frame.GetPlane(index);
        const std::uint8_t* source = decoded.data[index];
        if (plane.IsEmpty() || !source)
            continue;
        std::size_t rowBytes = plane.widthBytes;
        // Plane 1 of a palette format is a table of 256 four-byte colours, not picture rows, so
        // its limit is 1024 bytes instead of a width computed from the picture.
        if ((description->flags & PixFmtDescription::FLAG_PALETTE) != 0 && index == 1) {
            rowBytes = std::min<std::size_t>(rowBytes, AVPALETTE_SIZE);
        } else {
            // Rounds up for subsampled planes: a yuv420p picture 5 pixels wide has 3 bytes per
            // chroma row. A negative result is an error and makes the row length 0.
            const int lineBytes =
                av_image_get_linesize(static_cast<AVPixelFormat>(decoded.format), decoded.width, index);
            rowBytes =
                std::min<std::size_t>(rowBytes, lineBytes > 0 ? static_cast<std::size_t>(lineBytes) : 0);
        }
        // The offset is computed as signed because linesize is negative for pictures stored bottom
        // up.
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            std::memcpy(plane.GetOffsetPtr(0, y),
                        source + static_cast<std::ptrdiff_t>(y) * decoded.linesize[index], rowBytes);
    }
}

bool Convert(const AVFrame& decoded, IDataVideo& frame, FFmpeg::ScalerPtr& scaler)
{
    const AVPixelFormat target = static_cast<AVPixelFormat>(ToFFmpegPixelFormat(frame.GetPixelFormat()));
    // sws_getCachedContext either returns the context it was given or frees it and makes another.
    // The pointer must therefore be released first, or it would be freed twice.
    scaler.reset(sws_getCachedContext(
        scaler.release(), decoded.width, decoded.height, static_cast<AVPixelFormat>(decoded.format),
        decoded.width, decoded.height, target, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
        nullptr, nullptr));
    if (!scaler)
        return false;
    std::uint8_t* planes[IDataVideo::MAX_PLANES] = {};
    std::int32_t strides[IDataVideo::MAX_PLANES] = {};
    frame.GetPlanes(planes, strides);
    int lines[IDataVideo::MAX_PLANES] = {};
    std::copy(std::begin(strides), std::end(strides), std::begin(lines));
    sws_scale(scaler.get(), decoded.data, decoded.linesize, 0, decoded.height, planes, lines);
    return true;
}

}  // namespace

Conf::FrameInfo FrameInfoOfDecoded(const AVFrame& decoded)
{
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(decoded.width);
    info.height = static_cast<std::uint32_t>(decoded.height);
    // An unknown aspect has a zero term in FFmpeg; the defaults of FrameInfo stay in that case.
    if (decoded.sample_aspect_ratio.num > 0 && decoded.sample_aspect_ratio.den > 0) {
        av_reduce(&info.aspectNum, &info.aspectDen, decoded.sample_aspect_ratio.num,
                  decoded.sample_aspect_ratio.den, std::numeric_limits<std::int32_t>::max());
    }
    return info;
}

SP<IDataVideo> FrameFromDecoded(const AVFrame& decoded, const IFactoryDataVideo& factory,
                                FFmpeg::ScalerPtr& scaler)
{
    const Conf::FrameInfo info = FrameInfoOfDecoded(decoded);
    const int format = FromFFmpegPixelFormat(decoded.format);
    if (format != PIX_FMT_NONE) {
        SP<IDataVideo> frame = factory.CreateDataVideo(format, &info);
        CopyPlanes(decoded, *frame);
        return frame;
    }

    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(decoded.format));
    const bool alpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA);
    const int target = alpha ? PIX_FMT_BGRA : PIX_FMT_RGB24;
    VLOG(30) << "Converting a decoded " << (descriptor ? descriptor->name : "unknown") << " picture to "
             << (alpha ? "BGRA" : "RGB24");
    SP<IDataVideo> frame = factory.CreateDataVideo(target, &info);
    // A null frame means that swscale could not set up the conversion, so callers have to check
    // the result.
    if (!Convert(decoded, *frame, scaler))
        return SP<IDataVideo>();
    return frame;
}

}  // namespace Proc
}  // namespace Zelbor
