#pragma once

#include "OperationEffect.h"
#include "PlaneMats.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <glog/logging.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <typeinfo>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of one-input operations. Process traces the run (" starts", " done" at verbosity 30),
// refuses a null frame (std::bad_cast), lets Run work in place or replace the frame, keeps the
// frame's time stamps and turns OpenCV failures into EffectException.
template <class S>
class OperationOneInput : public OperationEffect<Proc::IOneInputEffectVideo, S>
{
    using Base = OperationEffect<Proc::IOneInputEffectVideo, S>;

public:
    using Base::Base;
    using Proc::IOneInputEffectVideo::ProcessData;

    void Process(SP<Proc::IDataVideo>& frame) override
    {
        const std::string id = this->GetEffectId();
        VLOG(30) << id << " starts";
        if (!frame)
            throw std::bad_cast();
        const std::int64_t pts = frame->GetPts();
        const std::int64_t time = frame->GetTime();
        this->StartTiming();
        try {
            Run(frame);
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
    // Works on the frame in place or lets the reference hold a new frame.
    virtual void Run(SP<Proc::IDataVideo>& frame) = 0;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
