#pragma once

#include <ImageFx/Framework/EffectBase.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <cstdint>
#include <typeinfo>

namespace Zelbor {
namespace Proc {

// The base of one-input effects. Process traces the run, passes frames untouched while the settings
// are empty, and keeps the frame's time stamps across ProcessInternalImpl.
template <class S>
class IMAGEFX_EXPORT EffectBaseOneInput : public EffectBase<IOneInputEffectVideo, S>
{
    using Base = EffectBase<IOneInputEffectVideo, S>;

public:
    using Base::Base;

    // A null frame throws std::bad_cast unless the settings are empty.
    void Process(SP<IDataVideo>& frame) override
    {
        VLOG(30) << Base::GetEffectId() << " starts";
        if (this->IsSettingsEmpty()) {
            VLOG(30) << Base::GetEffectId() << " is empty";
            return;
        }
        if (!frame)
            throw std::bad_cast();
        const std::int64_t pts = frame->GetPts();
        const std::int64_t time = frame->GetTime();
        ProcessInternalImpl(frame);
        if (!frame)
            BOOST_THROW_EXCEPTION(AddStack(EffectException(Base::GetEffectId() + " gave no frame")));
        frame->SetPts(pts);
        frame->SetTime(time);
        this->CountProcessed();
        VLOG(30) << Base::GetEffectId() << " done";
    }

protected:
    // Processes the frame in place or lets the reference hold a new one.
    virtual void ProcessInternalImpl(SP<IDataVideo>& frame) = 0;
};

}  // namespace Proc
}  // namespace Zelbor
