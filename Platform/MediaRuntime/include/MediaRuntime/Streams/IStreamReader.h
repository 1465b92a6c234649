#pragma once

#include <MediaRuntime/MediaRuntimeExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Conf {
class IFormatCodecVideo;
}  // namespace Conf

namespace Proc {

// Decodes the frames of an opened video stream (ICodecFactory::CreateStreamReader). Prepared with
// Configure (optional) and Open, then read frame by frame.
class MEDIARUNTIME_EXPORT IStreamReader : public virtual IRefCountable
{
public:
    // threadCount: decoder threads, 0 lets the decoder choose; controller (may be empty): asked for a
    // stop while a frame is being read. Only before Open.
    virtual void Configure(int threadCount, const SP<Core::IProgressController>& controller) = 0;
    // Opens the decoder. Throws ProcException when it cannot.
    virtual void Open() = 0;
    // The next frame, in the decoded pixel format when the runtime knows it (otherwise BGRA for
    // formats with alpha, RGB24 for the others); null at the end of the stream or on a stop request.
    // Throws ProcException for data that cannot be decoded.
    virtual SP<IDataVideo> ReadFrame() = 0;
    // The description of the codec of the frames read: that of the stream, completed by the decoder
    // (size and pixel format of the last frame read).
    virtual SP<const Conf::IFormatCodecVideo> GetFormatCodec() const = 0;

    ~IStreamReader() override;
};

}  // namespace Proc
}  // namespace Zelbor
