#pragma once

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {

// Makes DataVideo frames.
class MEDIACORE_EXPORT FactoryDataVideo : public virtual IFactoryDataVideo
{
public:
    FactoryDataVideo();
    ~FactoryDataVideo() override;

    // Also throws EffectException when info is null.
    SP<IDataVideo> CreateDataVideo(int pixelFormat, const Conf::FrameInfo* info) const override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
