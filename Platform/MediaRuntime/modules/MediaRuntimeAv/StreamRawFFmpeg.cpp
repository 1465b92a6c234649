/*
 * Keeps one stream of an opened media file together with the libavformat context it belongs to,
 * which it owns. The codec description is built once, in the constructor, and the getters just
 * return stored values.
 */
#include "StreamRawFFmpeg.h"

#include <MediaCore/AvHelpers/AvCodecParameters.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <utility>

namespace Zelbor {
namespace Proc {
namespace {

// Still images have no frame rate, although their demuxers give one.
bool IsImageDemuxer(const AVInputFormat& format)
{
    // For "png_pipe" the last five characters, from position 3, equal "_pipe", so it counts as an
    // image demuxer; a bare "_pipe" does not.
    const std::string name = format.name ? format.name : "";
    const std::string pipe = "_pipe";
    return name == "image2" ||
           (name.size() > pipe.size() && name.compare(name.size() - pipe.size(), pipe.size(), pipe) == 0);
}

}  // namespace

StreamRawFFmpeg::StreamRawFFmpeg(ioPath path, MediaType type, FFmpeg::FormatContextPtr context,
                                 int streamIndex)
    : m_path(std::move(path)), m_type(type), m_context(std::move(context)), m_streamIndex(streamIndex)
{
    const AVStream& stream = *GetStream();
    SP<Conf::IFormatCodec> codec = CodecParametersToFormatCodec(*stream.codecpar);
    auto* video = dynamic_cast<Conf::IFormatCodecVideo*>(codec.get());
    // The cast gives null for a missing description and for one that is not video, and neither
    // gets a frame rate.
    if (video && !IsImageDemuxer(*m_context->iformat)) {
        const AVRational rate = stream.avg_frame_rate;
        // An unknown rate such as 0/0 leaves the tag unset, while 30000/1001 is stored as an exact
        // ratio.
        if (rate.num > 0 && rate.den > 0)
            video->SetTag(Conf::IFormatCodecVideo::TAG_FPS, Core::Property::RatioType(rate.num, rate.den));
    }
    m_codec = codec;
}

StreamRawFFmpeg::~StreamRawFFmpeg() = default;

const ioPath& StreamRawFFmpeg::GetPath() const
{
    return m_path;
}

MediaType StreamRawFFmpeg::GetMediaType() const
{
    return m_type;
}

SP<const Conf::IFormatCodec> StreamRawFFmpeg::GetFormatCodec() const
{
    return m_codec;
}

}  // namespace Proc
}  // namespace Zelbor
