#pragma once

#include <MediaRuntime/Streams/IStreamReader.h>
#include "StreamRawFFmpeg.h"

#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {

// Decodes a video stream opened by StreamAccess with libavcodec and hands the frames out as frames of
// the frame factory.
class StreamReaderFFmpeg : public virtual IStreamReader
{
public:
    // Throws ProcException for a null stream, one not opened by StreamAccess or one that is not video.
    StreamReaderFFmpeg(const SP<IStreamRaw>& stream, SP<const IFactoryDataVideo> frameFactory);
    ~StreamReaderFFmpeg() override;

    void Configure(int threadCount, const SP<Core::IProgressController>& controller) override;
    // Called by the first ReadFrame when not called before.
    void Open() override;
    SP<IDataVideo> ReadFrame() override;
    SP<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    SP<IDataVideo> ToDataVideo(const AVFrame& decoded);
    void UpdateFormatCodec(const IDataVideo& frame);

    SP<StreamRawFFmpeg> m_stream;
    SP<const IFactoryDataVideo> m_frameFactory;
    SP<Core::IProgressController> m_controller;
    int m_threadCount = 0;
    FFmpeg::CodecContextPtr m_decoder;
    FFmpeg::PacketPtr m_packet;
    FFmpeg::FramePtr m_decoded;
    FFmpeg::ScalerPtr m_scaler;  // kept between frames
    bool m_draining = false;
    SP<const Conf::IFormatCodecVideo> m_codec;  // replaced, never changed, once handed out
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
