#pragma once

#include <MediaCore/Effects/IVarInputEffect.h>
#include <MediaCore/Frames/IDataVideo.h>

namespace Zelbor {
namespace Conf {
class IFormatCodecVideo;
}  // namespace Conf

namespace Proc {

// A variable-input effect over frames. Process may rewrite the list in place.
class MEDIACORE_EXPORT IVarInputEffectVideo : public virtual IVarInputEffect
{
public:
    using IVarInputEffect::Process;

    // Each element that is not a frame (or null) becomes a null entry.
    SP<IData> Process(const std::vector<SP<IData>>& data) override
    {
        std::vector<SP<IDataVideo>> frames;
        frames.reserve(data.size());
        for (const SP<IData>& element : data)
            frames.emplace_back(dynamic_cast<IDataVideo*>(element.get()));
        return Process(frames);
    }

    virtual SP<IDataVideo> Process(std::vector<SP<IDataVideo>>& frames) = 0;
    virtual void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) = 0;

    ~IVarInputEffectVideo() override;
};

}  // namespace Proc
}  // namespace Zelbor
