#pragma once

#include <MediaRuntime/Streams/IStreamRaw.h>

#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/Codecs/IFormatCodec.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace Zelbor {
namespace Proc {

// A stream of a file opened with libavformat; the other streams of the file are discarded. Its codec
// description is made when it is opened (null for subtitles).
class StreamRawFFmpeg : public virtual IStreamRaw
{
public:
    StreamRawFFmpeg(ioPath path, MediaType type, FFmpeg::FormatContextPtr context, int streamIndex);
    ~StreamRawFFmpeg() override;

    const ioPath& GetPath() const override;
    MediaType GetMediaType() const override;
    SP<const Conf::IFormatCodec> GetFormatCodec() const override;

    AVFormatContext* GetContext() const { return m_context.get(); }
    AVStream* GetStream() const { return m_context->streams[m_streamIndex]; }
    int GetStreamIndex() const { return m_streamIndex; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    const ioPath m_path;
    const MediaType m_type;
    FFmpeg::FormatContextPtr m_context;
    const int m_streamIndex;
    SP<const Conf::IFormatCodec> m_codec;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
