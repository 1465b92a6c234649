#pragma once

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Makes frames.
class MEDIACORE_EXPORT IFactoryDataVideo : public virtual IRefCountable
{
public:
    // A new frame of the pixel format and description, its pixels uninitialised. Throws
    // Core::MemoryException when the pixels cannot be had and EffectException for an unknown format.
    virtual SP<IDataVideo> CreateDataVideo(int pixelFormat, const Conf::FrameInfo* info) const = 0;

    ~IFactoryDataVideo() override;
};

}  // namespace Proc
}  // namespace Zelbor
