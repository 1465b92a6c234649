#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <memory>

struct AVCodecContext;
struct AVCodecParameters;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace Zelbor {
namespace Proc {
namespace FFmpeg {

// Owners of FFmpeg objects, each freed with FFmpeg's own call for it.
struct AVHELPERS_EXPORT FormatContextDeleter
{
    // avformat_close_input.
    void operator()(AVFormatContext* context) const;
};
// A muxing context from avformat_alloc_output_context2 (avformat_free_context: its streams, programs,
// metadata and private data go with it; an IO context set as its pb does not).
struct AVHELPERS_EXPORT OutputContextDeleter
{
    void operator()(AVFormatContext* context) const;
};
struct AVHELPERS_EXPORT CodecParametersDeleter
{
    void operator()(AVCodecParameters* parameters) const;
};
struct AVHELPERS_EXPORT DictionaryDeleter
{
    void operator()(AVDictionary* dictionary) const;
};
struct AVHELPERS_EXPORT CodecContextDeleter
{
    void operator()(AVCodecContext* context) const;
};
struct AVHELPERS_EXPORT PacketDeleter
{
    void operator()(AVPacket* packet) const;
};
struct AVHELPERS_EXPORT FrameDeleter
{
    void operator()(AVFrame* frame) const;
};
struct AVHELPERS_EXPORT ScalerDeleter
{
    void operator()(SwsContext* scaler) const;
};
// An IO context from avio_alloc_context: its buffer goes with it.
struct AVHELPERS_EXPORT IOContextDeleter
{
    void operator()(AVIOContext* context) const;
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using IOContextPtr = std::unique_ptr<AVIOContext, IOContextDeleter>;

}  // namespace FFmpeg
}  // namespace Proc
}  // namespace Zelbor
