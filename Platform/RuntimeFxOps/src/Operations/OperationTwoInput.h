#pragma once

#include "OperationEffect.h"
#include "PlaneMats.h"

#include <MediaCore/Effects/ITwoInputEffectVideo.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of operations of a frame (changed in place or replaced) and a second, read-only input:
// Process runs Run as OperationEffect::ProcessWith says. Whether the second input may be null is each
// operation's business.
template <class S>
class OperationTwoInput : public OperationEffect<Proc::ITwoInputEffectVideo, S>
{
    using Base = OperationEffect<Proc::ITwoInputEffectVideo, S>;

public:
    using Base::Base;
    using Proc::ITwoInputEffectVideo::ProcessData;

    void Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        this->ProcessWith(frame, [&] { Run(frame, second); });
    }

protected:
    virtual void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) = 0;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
