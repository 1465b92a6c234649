#pragma once

// The white-balance and automatic-adjustment tests without a real document: a drawer that counts the
// steps its runs make (a run whose final render fails makes none), records cancels and the package of
// each paint, and answers the current frame as a test prepares it.

#include "AdjustPanelTestSupport.h"

#include <MediaCore/Frames/IDataVideo.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class StepDrawer : public PanelDrawer
{
public:
    unsigned GetStepCount() const override { return steps; }
    void PaintEffect(const DovizIded::EffectsSettings& settings, bool exact) override
    {
        painted.push_back(settings.Clone());
        PanelDrawer::PaintEffect(settings, exact);
    }
    void PaintStop(int x, int y, bool onlyPrepare) override
    {
        PanelDrawer::PaintStop(x, y, onlyPrepare);
        if (renders)
            ++steps;
    }
    void Cancel(bool) override { calls.push_back("Cancel"); }
    SP<Proc::IDataVideo> GetCurrentFrame() const override
    {
        if (frameFailure)
            frameFailure();
        return frame;
    }

    unsigned steps = 0;
    // False: the final render fails, as the document reports it (a throw event, no step).
    bool renders = true;
    std::vector<SP<DovizIded::EffectsSettings>> painted;
    std::function<void()> frameFailure;
    SP<Proc::IDataVideo> frame;
};

class StepDocument : public PanelDocument
{
public:
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override { return steps; }

    SP<StepDrawer> steps{new StepDrawer()};
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
