#pragma once

#include <MediaRuntime/Codecs/MediaType.h>
#include <MediaRuntime/MediaRuntimeExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

class IStreamRaw;
class IStreamReader;

// The codecs the runtime offers and the readers of opened streams. A codec is named as FFmpeg names
// it ("h264", "png", "aac", "subrip"); an implementation is ImplNames::FFMPEG for FFmpeg's own codecs
// and the name of the library or device that backs the others ("libx264", "vaapi").
class MEDIARUNTIME_EXPORT ICodecFactory : public virtual IRefCountable
{
public:
    // Codec name to the names of the implementations that provide it, codecs in byte-wise order.
    using CodecImplementations = std::map<std::string, std::vector<std::string>>;

    // Every codec of the media type that can encode (decode), with all its implementations; empty for
    // an unknown media type.
    virtual CodecImplementations GetEncoders(MediaType type) const = 0;
    virtual CodecImplementations GetDecoders(MediaType type) const = 0;

    // The codecs (of every media type) an implementation offers for encoding (decoding), in byte-wise
    // order; codecs marked experimental and codecs that run on special hardware only when asked for.
    // Empty for an unknown implementation.
    virtual std::vector<std::string> GetEncoderCodecs(const std::string& implName, bool withExperimental,
                                                      bool withHardware) const = 0;
    virtual std::vector<std::string> GetDecoderCodecs(const std::string& implName, bool withExperimental,
                                                      bool withHardware) const = 0;

    // A reader of the frames of an opened stream. Throws ProcException for a stream it cannot read.
    virtual SP<IStreamReader> CreateStreamReader(const SP<IStreamRaw>& stream) const = 0;

    ~ICodecFactory() override;
};

}  // namespace Proc
}  // namespace Zelbor
