#include "DocumentTestSupport.h"
#include "Paint/BrushEffectResult.h"
#include "Paint/Strokes/StrokeRun.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// Effects that give an image of another size or format than the run's image are refused each time the
// brush asks for its result: the run never keeps such an image, which its next points would blend from
// (reading past its pixels when it is smaller).
TEST(BrushEffectResultTest, EffectsOfAnotherSizeOrFormatAreRefusedEveryTime)
{
    struct Case
    {
        const char* name;
        std::function<SP<Proc::IDataVideo>()> result;
    };
    const std::vector<Case> cases = {
        {"smaller", [] { return MakePicture(32, 24); }},
        {"larger", [] { return MakePicture(128, 96); }},
        {"another format", [] { return MakeMask(64, 48, cv::Rect(0, 0, 64, 48), 255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IEffectSettings::Ptr effect = Shift(30);
        BrushEffectResult brush;
        int renders = 0;
        brush.SetCoreStage(effect->GetClassId(), [&c, &renders](IEffectSettings&, const SP<Proc::IDataVideo>&,
                                                                bool, const EffectRunner::Context&) {
            ++renders;
            return c.result();
        });
        StrokeRun run;
        run.base = MakePicture(64, 48);
        run.effects = Package(effect).Clone();
        const BrushEffectResult::PackageBasis noBasis = [](const std::string&) {
            return SP<Proc::IDataVideo>();
        };
        for (int ask = 1; ask <= 2; ++ask) {
            SCOPED_TRACE("ask " + std::to_string(ask));
            EXPECT_THROW(brush.PrepareEffectResult(run, false, noBasis), DovizIdedException);
            EXPECT_FALSE(run.effectResult);
            EXPECT_EQ(renders, ask);
        }
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
