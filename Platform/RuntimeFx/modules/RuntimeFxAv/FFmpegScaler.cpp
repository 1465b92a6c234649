#include "FFmpegEntries.h"

#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace {

// Same size, so the algorithm only resamples chroma; exact rounding and full chroma resolution
// between RGB and YUV.
constexpr int SWS_BASE_FLAGS = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;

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

SwsContext* OpenScaler(int width, int height, int fromFormat, int toFormat, bool fullRange, bool dither)
{
    bool fullRangeSource = false;
    bool fullRangeTarget = fullRange;
    const int from = Proc::ToFFmpegPixelFormat(WithoutFullRangeName(fromFormat, fullRangeSource));
    const int to = Proc::ToFFmpegPixelFormat(WithoutFullRangeName(toFormat, fullRangeTarget));
    if (from < 0 || to < 0 || !sws_isSupportedInput(static_cast<AVPixelFormat>(from)) ||
        !sws_isSupportedOutput(static_cast<AVPixelFormat>(to))) {
        ThrowEffectError("Cannot convert pixel format " + std::to_string(fromFormat) + " to " +
                         std::to_string(toFormat));
    }
    // The ranges go in before the set-up, so that it picks a path that honours them.
    const int flags = SWS_BASE_FLAGS | (dither ? SWS_ERROR_DIFFUSION : 0);
    SwsContext* context = sws_alloc_context();
    const bool configured = context != nullptr && av_opt_set_int(context, "srcw", width, 0) >= 0 &&
                            av_opt_set_int(context, "srch", height, 0) >= 0 &&
                            av_opt_set_int(context, "src_format", from, 0) >= 0 &&
                            av_opt_set_int(context, "dstw", width, 0) >= 0 &&
                            av_opt_set_int(context, "dsth", height, 0) >= 0 &&
                            av_opt_set_int(context, "dst_format", to, 0) >= 0 &&
                            av_opt_set_int(context, "sws_flags", flags, 0) >= 0 &&
                            (!fullRangeSource || av_opt_set_int(context, "src_range", 1, 0) >= 0) &&
                            (!fullRangeTarget || av_opt_set_int(context, "dst_range", 1, 0) >= 0) &&
                            sws_init_context(context, nullptr, nullptr) >= 0;
    if (!configured) {
        sws_freeContext(context);
        ThrowEffectError("Cannot set up the conversion of pixel format " + std::to_string(fromFormat) +
                         " to " + std::to_string(toFormat));
    }
    return context;
}

bool Scale(SwsContext* scaler, std::uint8_t* const source[], const std::int32_t sourceStrides[],
           std::uint8_t* const target[], const std::int32_t targetStrides[], int height)
{
    return sws_scale(scaler, source, sourceStrides, 0, height, target, targetStrides) == height;
}

void CloseScaler(SwsContext* scaler)
{
    sws_freeContext(scaler);
}

}  // namespace RuntimeFx
}  // namespace Zelbor
