#pragma once

#include <ImageFx/Framework/EffectBase.h>

#include <MediaCore/Effects/IVarInputEffectVideo.h>

#include <glog/logging.h>

#include <vector>

namespace Zelbor {
namespace Proc {

// The base of effects of any number of frames giving one. Process traces the run and gives no frame
// while the settings are empty.
template <class S>
class IMAGEFX_EXPORT EffectBaseVarInput : public EffectBase<IVarInputEffectVideo, S>
{
    using Base = EffectBase<IVarInputEffectVideo, S>;

public:
    using Base::Base;
    using IVarInputEffectVideo::Process;

    // Null entries stand for inputs that were not frames.
    SP<IDataVideo> Process(std::vector<SP<IDataVideo>>& frames) override
    {
        VLOG(30) << Base::GetEffectId() << " starts";
        if (this->IsSettingsEmpty()) {
            VLOG(30) << Base::GetEffectId() << " is empty";
            return SP<IDataVideo>();
        }
        SP<IDataVideo> result = ProcessInternalImpl(frames);
        this->CountProcessed();
        VLOG(30) << Base::GetEffectId() << " done";
        return result;
    }

protected:
    virtual SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) = 0;
};

}  // namespace Proc
}  // namespace Zelbor
