#include "Paint/BrushEffectResult.h"

#include "Paint/MaskOps.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/MaskBlender.h"

#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Helpers/HelperSettings.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>

#include <algorithm>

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

bool BrushEffectResult::DependsOnPaintedArea(const StrokeRun& run)
{
    if (run.painted.empty() || !run.effects)
        return false;
    const IEffectSettings::List& effects = run.effects->GetEffects();
    return std::any_of(effects.begin(), effects.end(), [](const IEffectSettings::Ptr& effect) {
        return effect && effect->GetInputType() == IEffectSettings::TwoInputs &&
               !effect->HelperSetting().GetMaskInfo().GetMask();
    });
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
    // Effects that take a mask work on the area the run has painted: the blemish's inpainting fills it
    // from around it (with the whole picture as its mask it would have nothing to fill it from).
    if (DependsOnPaintedArea(run))
        context.selectionMask = MaskOps::FromMat(run.painted != 0);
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
