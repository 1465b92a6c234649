/*
 * Deleters that let smart pointers own FFmpeg objects, each calling the release function its type
 * needs. Most of those functions take the address of a pointer and null it, which here affects
 * only the local parameter.
 */
#include <MediaCore/AvHelpers/AvPointers.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace Zelbor {
namespace Proc {
namespace FFmpeg {

void FormatContextDeleter::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void OutputContextDeleter::operator()(AVFormatContext* context) const
{
    // Does not close the context's pb; whoever opened the output has to do that.
    avformat_free_context(context);
}

void CodecParametersDeleter::operator()(AVCodecParameters* parameters) const
{
    avcodec_parameters_free(&parameters);
}

void DictionaryDeleter::operator()(AVDictionary* dictionary) const
{
    av_dict_free(&dictionary);
}

void CodecContextDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void ScalerDeleter::operator()(SwsContext* scaler) const
{
    sws_freeContext(scaler);
}

void IOContextDeleter::operator()(AVIOContext* context) const
{
    // avio_context_free leaves the buffer alone, so it goes first. It is read from the context
    // because FFmpeg may have replaced the one originally passed in.
    av_freep(&context->buffer);
    avio_context_free(&context);
}

}  // namespace FFmpeg
}  // namespace Proc
}  // namespace Zelbor
