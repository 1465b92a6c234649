#pragma once

#include "OperationEffect.h"
#include "PlaneMats.h"

#include <MediaCore/Effects/ITwoInputEffectVideo.h>

#include <glog/logging.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <typeinfo>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of operations of a frame (changed in place or replaced) and a second, read-only input.
// Process traces the run, refuses a null frame (std::bad_cast), keeps the frame's time stamps and
// turns OpenCV failures into EffectException. Whether the second input may be null is each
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
        const std::string id = this->GetEffectId();
        VLOG(30) << id << " starts";
        if (!frame)
            throw std::bad_cast();
        const std::int64_t pts = frame->GetPts();
        const std::int64_t time = frame->GetTime();
        this->StartTiming();
        try {
            Run(frame, second);
        } catch (const cv::Exception& e) {
            this->StopTiming();
            ThrowEffectError(id + " failed: " + e.what());
        } catch (...) {
            this->StopTiming();
            throw;
        }
        this->StopTiming();
        if (!frame)
            ThrowEffectError(id + " gave no frame");
        frame->SetPts(pts);
        frame->SetTime(time);
        this->CountProcessed();
        VLOG(30) << id << " done";
    }

protected:
    virtual void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) = 0;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
