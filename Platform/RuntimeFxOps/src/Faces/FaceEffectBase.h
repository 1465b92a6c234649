#pragma once

#include "RuntimeEffect.h"

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <glog/logging.h>

#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The face effects read the frame and leave it as it is; what they find goes into their settings, where
// the caller reads it back (GetSettingsBase). S is the settings class.
template <class S>
class FaceEffectBase : public RuntimeEffect<Proc::IOneInputEffectVideo, S>
{
public:
    explicit FaceEffectBase(S defaults)
        : RuntimeEffect<Proc::IOneInputEffectVideo, S>(Proc::ImplRudidNames::OPENCV, std::move(defaults))
    {
    }

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    // A null frame throws std::bad_cast; the frame is not changed.
    void Process(SP<Proc::IDataVideo>& frame) override
    {
        VLOG(30) << this->GetEffectId() << " starts";
        if (!frame)
            throw std::bad_cast();
        ProcessFrame(*frame, this->GetMutableSettings());
        this->CountProcessed();
        VLOG(30) << this->GetEffectId() << " done";
    }

protected:
    // Reads the frame and writes the results into the settings.
    virtual void ProcessFrame(const Proc::IDataVideo& frame, S& settings) = 0;
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
