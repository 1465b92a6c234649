#pragma once

#include "OperationEffect.h"
#include "PlaneMats.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of one-input operations: Process runs Run as OperationEffect::ProcessWith says.
template <class S>
class OperationOneInput : public OperationEffect<Proc::IOneInputEffectVideo, S>
{
    using Base = OperationEffect<Proc::IOneInputEffectVideo, S>;

public:
    using Base::Base;
    using Proc::IOneInputEffectVideo::ProcessData;

    void Process(SP<Proc::IDataVideo>& frame) override
    {
        this->ProcessWith(frame, [&] { Run(frame); });
    }

protected:
    // Works on the frame in place or lets the reference hold a new frame.
    virtual void Run(SP<Proc::IDataVideo>& frame) = 0;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
