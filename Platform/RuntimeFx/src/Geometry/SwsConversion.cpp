#include "SwsConversion.h"

#include "EffectError.h"
#include "Yuv444Conversion.h"

#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// Same size, so the algorithm only resamples chroma; exact rounding and full chroma resolution
// between RGB and YUV.
constexpr int SWS_BASE_FLAGS = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;

bool IsYuv(int format)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    return description != nullptr && (description->flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0;
}

// The YUV format with the same planes as a full-range YUVJ format (libswscale wants the range set
// rather than the old YUVJ formats); other formats stay as they are.
int WithoutFullRangeName(int format, bool& fullRange)
{
    switch (format) {
        case Proc::PIX_FMT_YUVJ420P:
            fullRange = true;
            return Proc::PIX_FMT_YUV420P;
        case Proc::PIX_FMT_YUVJ422P:
            fullRange = true;
            return Proc::PIX_FMT_YUV422P;
        case Proc::PIX_FMT_YUVJ444P:
            fullRange = true;
            return Proc::PIX_FMT_YUV444P;
        case Proc::PIX_FMT_YUVJ440P:
            fullRange = true;
            return Proc::PIX_FMT_YUV440P;
        case Proc::PIX_FMT_YUVJ411P:
            fullRange = true;
            return Proc::PIX_FMT_YUV411P;
        default:
            return format;
    }
}

}  // namespace

SwsConversion::~SwsConversion()
{
    sws_freeContext(m_context);
}

void SwsConversion::Convert(const Proc::IDataVideo& source, Proc::IDataVideo& target, bool fullRange,
                            bool dither)
{
    const Conf::FrameInfo& info = *source.GetFrameInfo();
    Key key;
    key.width = static_cast<int>(info.width);
    key.height = static_cast<int>(info.height);
    key.from = source.GetPixelFormat();
    key.to = target.GetPixelFormat();
    key.fullRange = fullRange && IsYuv(key.to);
    key.dither = dither;
    std::uint8_t* sourcePlanes[Proc::IDataVideo::MAX_PLANES] = {};
    std::int32_t sourceStrides[Proc::IDataVideo::MAX_PLANES] = {};
    std::uint8_t* targetPlanes[Proc::IDataVideo::MAX_PLANES] = {};
    std::int32_t targetStrides[Proc::IDataVideo::MAX_PLANES] = {};
    source.GetPlanes(sourcePlanes, sourceStrides);
    target.GetPlanes(targetPlanes, targetStrides);
    if (!m_libswscaleOnly && Yuv444Conversion::Handles(key.from, key.to, key.fullRange, key.dither)) {
        Yuv444Conversion::Convert(key.from, sourcePlanes, sourceStrides, key.to, targetPlanes, targetStrides,
                                  key.width, key.height);
        return;
    }

    if (m_context == nullptr || !(key == m_key)) {
        sws_freeContext(m_context);
        m_context = nullptr;
        bool fullRangeSource = false;
        bool fullRangeTarget = key.fullRange;
        const int from = Proc::ToFFmpegPixelFormat(WithoutFullRangeName(key.from, fullRangeSource));
        const int to = Proc::ToFFmpegPixelFormat(WithoutFullRangeName(key.to, fullRangeTarget));
        if (from < 0 || to < 0 || !sws_isSupportedInput(static_cast<AVPixelFormat>(from)) ||
            !sws_isSupportedOutput(static_cast<AVPixelFormat>(to))) {
            ThrowEffectError("Cannot convert pixel format " + std::to_string(key.from) + " to " +
                             std::to_string(key.to));
        }
        // The ranges go in before the set-up, so that it picks a path that honours them.
        const int flags = SWS_BASE_FLAGS | (dither ? SWS_ERROR_DIFFUSION : 0);
        m_context = sws_alloc_context();
        const bool configured = m_context != nullptr &&
                                av_opt_set_int(m_context, "srcw", key.width, 0) >= 0 &&
                                av_opt_set_int(m_context, "srch", key.height, 0) >= 0 &&
                                av_opt_set_int(m_context, "src_format", from, 0) >= 0 &&
                                av_opt_set_int(m_context, "dstw", key.width, 0) >= 0 &&
                                av_opt_set_int(m_context, "dsth", key.height, 0) >= 0 &&
                                av_opt_set_int(m_context, "dst_format", to, 0) >= 0 &&
                                av_opt_set_int(m_context, "sws_flags", flags, 0) >= 0 &&
                                (!fullRangeSource || av_opt_set_int(m_context, "src_range", 1, 0) >= 0) &&
                                (!fullRangeTarget || av_opt_set_int(m_context, "dst_range", 1, 0) >= 0) &&
                                sws_init_context(m_context, nullptr, nullptr) >= 0;
        if (!configured) {
            sws_freeContext(m_context);
            m_context = nullptr;
            ThrowEffectError("Cannot set up the conversion of pixel format " + std::to_string(key.from) +
                             " to " + std::to_string(key.to));
        }
        m_key = key;
    }

    // Extra planes are not the format's: libswscale must not see them.
    const Proc::PixFmtDescription* from = Proc::PixFmtDescription::Find(key.from);
    const Proc::PixFmtDescription* to = Proc::PixFmtDescription::Find(key.to);
    for (int p = from->planes; p < Proc::IDataVideo::MAX_PLANES; ++p) {
        sourcePlanes[p] = nullptr;
        sourceStrides[p] = 0;
    }
    for (int p = to->planes; p < Proc::IDataVideo::MAX_PLANES; ++p) {
        targetPlanes[p] = nullptr;
        targetStrides[p] = 0;
    }
    const int rows =
        sws_scale(m_context, sourcePlanes, sourceStrides, 0, key.height, targetPlanes, targetStrides);
    if (rows != key.height)
        ThrowEffectError("The conversion of pixel format " + std::to_string(key.from) + " to " +
                         std::to_string(key.to) + " failed");
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
