#pragma once

#include <ImageFx/Framework/EffectBase.h>

#include <MediaCore/Effects/ITwoInputEffectVideo.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Proc {

// The base of effects of a frame and a second, read-only input. Process traces the run and passes
// the frame untouched while the settings are empty; the time stamps are the effect's business.
template <class S>
class IMAGEFX_EXPORT EffectBaseTwoInput : public EffectBase<ITwoInputEffectVideo, S>
{
    using Base = EffectBase<ITwoInputEffectVideo, S>;

public:
    using Base::Base;

    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        VLOG(30) << Base::GetEffectId() << " starts";
        if (this->IsSettingsEmpty()) {
            VLOG(30) << Base::GetEffectId() << " is empty";
            return;
        }
        ProcessInternalImpl(frame, second);
        this->CountProcessed();
        VLOG(30) << Base::GetEffectId() << " done";
    }

protected:
    // Processes the frame in place or lets the reference hold a new one.
    virtual void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) = 0;
};

}  // namespace Proc
}  // namespace Zelbor
