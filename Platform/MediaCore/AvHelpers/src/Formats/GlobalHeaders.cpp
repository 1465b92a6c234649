/*
 * Tells whether a container and a codec work with global headers, asking FFmpeg for the container
 * and a fixed list for the codec.
 */
#include <MediaCore/Formats/GlobalHeaders.h>

#include "Formats/ContainerTable.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <iterator>

namespace Zelbor {
namespace Conf {

bool FormatHasGlobalHeader(const std::string& container)
{
    const ContainerRecord* record = FindContainer(container);
    // A name missing from the table is tried as a muxer name itself.
    const AVOutputFormat* format =
        av_guess_format((record ? record->muxer : container).c_str(), nullptr, nullptr);
    return format && (format->flags & AVFMT_GLOBALHEADER) != 0;
}

bool CodecHasGlobalHeader(const std::string& codec)
{
    // Encoders that put their parameter sets or setup headers into extradata when asked to.
    static const char* const CODECS[] = {
        "aac",  "alac",  "av1",    "ffv1",    "ffvhuff", "flac",  "h264",  "hevc", "huffyuv", "mpeg4",
        "opus", "speex", "theora", "utvideo", "vorbis",  "wmav1", "wmav2", "wmv1", "wmv2",
    };
    // Compares whole codec names, not encoder names: "h264" is found, "libx264" is not.
    return std::any_of(std::begin(CODECS), std::end(CODECS), [&](const char* name) { return codec == name; });
}

}  // namespace Conf
}  // namespace Zelbor
