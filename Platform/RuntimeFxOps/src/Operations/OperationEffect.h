#pragma once

#include "PlaneMats.h"
#include "RuntimeEffect.h"

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <glog/logging.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of the runtime's operation effects: I is the effect interface, S the settings class. It
// keeps both factories and measures the time its runs take. Concrete effects derive through
// OperationOneInput or OperationTwoInput.
template <class I, class S>
class OperationEffect : public RuntimeEffect<I, S>
{
public:
    OperationEffect(std::string implName, const S& initial, SP<const Proc::IEffectFactory> effectFactory,
                    SP<const Proc::IFactoryDataVideo> frameFactory)
        : RuntimeEffect<I, S>(std::move(implName), initial),
          m_effectFactory(std::move(effectFactory)),
          m_frameFactory(std::move(frameFactory))
    {
    }

    // The operations keep the pixel format and the size of their frames.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

protected:
    const SP<const Proc::IEffectFactory>& GetEffectFactory() const { return m_effectFactory; }
    const SP<const Proc::IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }

    // What Process does around every run: traces it (" starts", " done" at verbosity 30), refuses a null
    // frame (std::bad_cast), measures the time run takes, turns OpenCV failures into EffectException,
    // refuses a run that leaves no frame, gives the resulting frame the time stamps of the given one and
    // counts it. run works on the frame in place or lets the reference hold a new frame.
    template <class Run>
    void ProcessWith(SP<Proc::IDataVideo>& frame, Run run)
    {
        const std::string id = this->GetEffectId();
        VLOG(30) << id << " starts";
        if (!frame)
            throw std::bad_cast();
        const std::int64_t pts = frame->GetPts();
        const std::int64_t time = frame->GetTime();
        this->StartTiming();
        try {
            run();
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

private:
    SP<const Proc::IEffectFactory> m_effectFactory;
    SP<const Proc::IFactoryDataVideo> m_frameFactory;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
