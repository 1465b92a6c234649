#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {
namespace Proc {

// Anything that flows through effects and muxers: frames, encoded packets, blobs.
class MEDIACORE_EXPORT IData : public virtual IRefCountable
{
public:
    ~IData() override;
};

}  // namespace Proc
}  // namespace Zelbor
