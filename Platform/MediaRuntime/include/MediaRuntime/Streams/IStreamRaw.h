#pragma once

#include <MediaRuntime/Codecs/MediaType.h>
#include <MediaRuntime/MediaRuntimeExport.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Conf {
class IFormatCodec;
}  // namespace Conf

namespace Proc {

// One stream of a media file opened for reading (StreamAccess::OpenStreamRaw). Readers of its data
// come from the codec factory.
class MEDIARUNTIME_EXPORT IStreamRaw : public virtual IRefCountable
{
public:
    virtual const ioPath& GetPath() const = 0;
    virtual MediaType GetMediaType() const = 0;
    // The description of the stream's codec as the file gives it (a Conf::IFormatCodecVideo for a
    // video stream): codec id, frame size and pixel aspect, pixel format.
    virtual SP<const Conf::IFormatCodec> GetFormatCodec() const = 0;

    ~IStreamRaw() override;
};

}  // namespace Proc
}  // namespace Zelbor
