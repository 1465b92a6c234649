/*
 * Lets std::unique_ptr own FFmpeg objects, with a deleter for each kind that calls the library's
 * own release function.
 */
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace Zelbor {
namespace Proc {
namespace FFmpeg {

// Owners of FFmpeg objects.
struct FormatContextDeleter
{
    // FFmpeg's release functions take the address of a pointer and null it; here that changes the
    // by-value parameter alone. avformat_close_input also closes the input, so this owner is for
    // contexts opened for reading.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextDeleter
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

}  // namespace FFmpeg
}  // namespace Proc
}  // namespace Zelbor
