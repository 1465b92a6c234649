#include "Paint/BrushEffectResult.h"

#include "Paint/Strokes/StrokeRun.h"
#include "Render/MaskBlender.h"

#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>

namespace Zelbor {
namespace DovizIded {

BrushEffectResult::BrushEffectResult()
{
    m_runner.SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
}

void BrushEffectResult::SetCoreStage(const std::string& classId, const EffectRunner::CoreStage& stage)
{
    m_runner.SetCoreStage(classId, stage);
}

void BrushEffectResult::PrepareEffectResult(StrokeRun& run, bool erase, const PackageBasis& basisOf)
{
    if (run.effectResult)
        return;
    if (erase) {
        const std::string name = run.effects ? run.effects->GetPackage().GetName() : std::string();
        const SP<Proc::IDataVideo> basic = basisOf(name);
        run.effectResult = basic ? basic : run.base;
        return;
    }
    if (!run.effects) {
        run.effectResult = run.base;
        return;
    }
    EffectRunner::Context context;
    context.selectionMask = run.selection;
    const SP<Proc::IDataVideo> result = m_runner.Run(*run.effects, run.base, context);
    const Conf::FrameInfo& a = *result->GetFrameInfo();
    const Conf::FrameInfo& b = *run.base->GetFrameInfo();
    // The brush blends the result into the run's image pixel by pixel: a result of another size or format
    // is refused, and not kept for the run's next points either.
    if (a.width != b.width || a.height != b.height || result->GetPixelFormat() != run.base->GetPixelFormat())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The brush's effects changed the image size")));
    run.effectResult = result;
}

}  // namespace DovizIded
}  // namespace Zelbor
