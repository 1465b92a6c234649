#pragma once

#include <MediaCore/Effects/IOneInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

class IBlob;
class IImageMetadata;

// The video input/output effect: decodes the file its settings name, or encoded data handed to it,
// into the frame it processes, and fills the metadata it was given.
class MEDIACORE_EXPORT IEffectVideoIO : public virtual IOneInputEffectVideo
{
public:
    virtual void SetBlob(const SP<IBlob>& data) = 0;
    virtual void SetMetadata(const SP<IImageMetadata>& metadata) = 0;

    ~IEffectVideoIO() override;
};

}  // namespace Proc
}  // namespace Zelbor
