/*
 * Turns the packets of one video stream into frames of the frame factory, one per ReadFrame call.
 * Each call first asks the decoder for a finished frame and feeds it another packet only when it
 * has none; at the end of the file the decoder is drained of the frames it still holds. The
 * packets come from the context owned by the StreamRawFFmpeg, so readers of the same stream object
 * share one read position. Each frame also brings the codec description up to date before it is
 * returned.
 */
#include "StreamReaderFFmpeg.h"

#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvFrames.h>
#include <MediaCore/AvHelpers/AvLog.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/ProcException.h>

#include <glog/logging.h>

#include <algorithm>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
}

namespace Zelbor {
namespace Proc {
namespace {

[[noreturn]] void ThrowReaderError(const std::string& description, const ioPath& path)
{
    BOOST_THROW_EXCEPTION(AddStack(ProcException(description) << TagFilename(path.utf8string())));
}

// Reading needs the libavformat context, which only a StreamRawFFmpeg has, hence the cast. The
// check runs in the constructor's initialiser list, so the other methods can use m_stream without
// testing for null.
SP<StreamRawFFmpeg> CheckedStream(const SP<IStreamRaw>& stream)
{
    if (!stream)
        BOOST_THROW_EXCEPTION(AddStack(ProcException("No stream to read")));
    SP<StreamRawFFmpeg> opened(dynamic_cast<StreamRawFFmpeg*>(stream.get()));
    if (!opened)
        ThrowReaderError("The stream was not opened by the runtime's stream access", stream->GetPath());
    if (opened->GetMediaType() != MEDIA_TYPE_VIDEO) {
        ThrowReaderError("Only video streams are read, not streams of media type " +
                             std::to_string(static_cast<int>(opened->GetMediaType())),
                         stream->GetPath());
    }
    return opened;
}

}  // namespace

StreamReaderFFmpeg::StreamReaderFFmpeg(const SP<IStreamRaw>& stream, SP<const IFactoryDataVideo> frameFactory)
    : m_stream(CheckedStream(stream)), m_frameFactory(std::move(frameFactory))
{
    const SP<const Conf::IFormatCodec> described = m_stream->GetFormatCodec();
    if (const auto* video = dynamic_cast<const Conf::IFormatCodecVideo*>(described.get())) {
        // A copy, because the reader later adapts its description to the decoded frames while that
        // of the stream must stay as the file gave it.
        m_codec = video->Clone();
    } else {
        // Without a video description just the codec name is known at first; the size and the
        // pixel format follow with the first decoded frame.
        SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
        codec->SetTag(Conf::IFormatCodec::TAG_CODEC_ID,
                      std::string(avcodec_get_name(m_stream->GetStream()->codecpar->codec_id)));
        m_codec = codec;
    }
}

StreamReaderFFmpeg::~StreamReaderFFmpeg() = default;

void StreamReaderFFmpeg::Configure(int threadCount, const SP<Core::IProgressController>& controller)
{
    m_threadCount = std::max(0, threadCount);
    m_controller = controller;
}

void StreamReaderFFmpeg::Open()
{
    // m_decoder is set only at the very end, once everything has succeeded. A repeated call
    // therefore does nothing, and a call after a failed one starts afresh.
    if (m_decoder)
        return;
    const AvLogSource logSource(m_stream->GetPath().utf8string());
    const AVStream& stream = *m_stream->GetStream();
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        ThrowReaderError(std::string("No decoder for codec ") + avcodec_get_name(stream.codecpar->codec_id),
                         m_stream->GetPath());
    }
    FFmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    m_decoded.reset(av_frame_alloc());
    if (!decoder || !m_packet || !m_decoded)
        ThrowReaderError("Cannot allocate the decoder", m_stream->GetPath());
    // Copying the parameters comes first, and the thread count must be set before avcodec_open2,
    // which creates the threads. The packet time base tells the decoder the unit of the packet
    // timestamps.
    int error = avcodec_parameters_to_context(decoder.get(), stream.codecpar);
    if (error >= 0) {
        decoder->thread_count = m_threadCount;
        decoder->pkt_timebase = stream.time_base;
        error = avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (error < 0) {
        ThrowReaderError(
            std::string("Cannot open decoder ") + codec->name + ": " + GetErrorDescriptionFFMPEG(error),
            m_stream->GetPath());
    }
    m_decoder = std::move(decoder);
    VLOG(30) << "Decoder " << codec->name << " opened for " << m_stream->GetPath().utf8string();
}

SP<IDataVideo> StreamReaderFFmpeg::ReadFrame()
{
    const AvLogSource logSource(m_stream->GetPath().utf8string());
    Open();
    AVFormatContext* context = m_stream->GetContext();
    // Packets and frames do not pair up: with reordered frames, several packets may go in before
    // the first frame comes out. The stop request is checked on each round, and since a stop drops
    // nothing, a later call goes on from the same place.
    for (;;) {
        if (m_controller && m_controller->CheckForStop())
            return {};

        int result = avcodec_receive_frame(m_decoder.get(), m_decoded.get());
        if (result == 0) {
            SP<IDataVideo> frame = ToDataVideo(*m_decoded);
            // Drops this reference to the decoded picture at once instead of keeping it until the
            // next read.
            av_frame_unref(m_decoded.get());
            return frame;
        }
        // Once draining, a decoder that asks for more input cannot get any, so that also counts as
        // the end.
        if (result == AVERROR_EOF || (result == AVERROR(EAGAIN) && m_draining))
            return {};
        if (result != AVERROR(EAGAIN))
            ThrowReaderError("Cannot decode frame: " + GetErrorDescriptionFFMPEG(result),
                             m_stream->GetPath());

        result = av_read_frame(context, m_packet.get());
        if (result < 0) {
            // Some demuxers report the end of a file as another error, so an input that has
            // reached its end counts too. Demuxers that do their own file access have no pb, hence
            // the test before avio_feof.
            if (result != AVERROR_EOF && !(context->pb && avio_feof(context->pb)))
                ThrowReaderError("Cannot read stream: " + GetErrorDescriptionFFMPEG(result),
                                 m_stream->GetPath());
            // Let the decoder give out what it holds.
            m_draining = true;
            // A null packet switches the decoder to draining; the following rounds then fetch the
            // remaining frames one call at a time.
            avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        // Packets of other streams may still arrive although they are marked for discarding. For
        // those, result keeps the non-negative value of av_read_frame and passes the check below.
        if (m_packet->stream_index == m_stream->GetStreamIndex())
            result = avcodec_send_packet(m_decoder.get(), m_packet.get());
        // Released before the error check, so an exception does not leave the packet data held.
        av_packet_unref(m_packet.get());
        if (result < 0 && result != AVERROR(EAGAIN))
            ThrowReaderError("Cannot decode packet: " + GetErrorDescriptionFFMPEG(result),
                             m_stream->GetPath());
    }
}

SP<const Conf::IFormatCodecVideo> StreamReaderFFmpeg::GetFormatCodec() const
{
    return m_codec;
}

void StreamReaderFFmpeg::UpdateFormatCodec(const IDataVideo& frame)
{
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    // Frames mostly repeat the previous format, and then no copy is made. When a stream changes
    // from 1280 x 720 to 1920 x 1080, a new description replaces the old one, and callers holding
    // the old one see no change.
    if (m_codec->GetFrameInfo() == info && m_codec->GetPixelFormat() == frame.GetPixelFormat())
        return;
    SP<Conf::IFormatCodecVideo> codec = m_codec->Clone();
    codec->InitByPixelAspect(info.width, info.height, info.aspectNum, info.aspectDen);
    codec->SetPixelFormat(frame.GetPixelFormat());
    m_codec = codec;
}

SP<IDataVideo> StreamReaderFFmpeg::ToDataVideo(const AVFrame& decoded)
{
    SP<IDataVideo> frame = FrameFromDecoded(decoded, *m_frameFactory, m_scaler);
    if (!frame)
        ThrowReaderError("Cannot convert decoded frames", m_stream->GetPath());

    // A frame without a usable timestamp gets 0.
    const std::int64_t pts =
        decoded.best_effort_timestamp != AV_NOPTS_VALUE ? decoded.best_effort_timestamp : 0;
    frame->SetPts(pts);
    // Converts stream units to microseconds, rounded to the nearest: with a time base of 1/90000,
    // a pts of 3003 becomes 33367.
    frame->SetTime(av_rescale_q(pts, m_stream->GetStream()->time_base, AVRational{1, 1000000}));
    UpdateFormatCodec(*frame);
    return frame;
}

}  // namespace Proc
}  // namespace Zelbor
