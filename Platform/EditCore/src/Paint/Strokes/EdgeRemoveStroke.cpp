#include "Paint/Strokes/EdgeRemoveStroke.h"

#include "Paint/MaskOps.h"
#include "Paint/StrokeRaster.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterEdgeRemove.h>

#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectEmpty.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Settings/ImplNames.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {
namespace {

// The repairs of each segment.
constexpr int REPAIR_PASSES = 3;

}  // namespace

IStrokeStrategy::Patch EdgeRemoveStroke::Point(IStrokeContext& context, cv::Point point, bool first)
{
    StrokeRun& r = context.Run();
    const cv::Rect image = StrokePatches::ImageRect(*r.base);
    if (!r.canvas)
        r.canvas = FrameTools::CopyFrame(*r.base);
    if (r.painted.empty())
        r.painted = cv::Mat::zeros(image.height, image.width, CV_8UC1);
    SettingsBrush plain(context.Brush());
    plain.SetTargetIndex(SettingsBrush::PLAIN_SELECTION);
    const cv::Point from = r.last;
    const cv::Rect dabbed =
        first ? StrokeRaster::Dab(r.painted, point, plain, SettingsBrush::PLAIN_SELECTION, false)
              : StrokeRaster::Line(r.painted, from, point, plain, SettingsBrush::PLAIN_SELECTION, false);
    r.last = point;
    r.area |= dabbed;
    // A line is repaired along a segment: a single point has none.
    if (first || from == point)
        return Patch();

    // The work covers the segment and the bands across it, as far as the brush reaches.
    const int reach = std::max(1, static_cast<int>(context.Brush().GetSize()) / 2) + 1;
    const cv::Rect work =
        cv::Rect(cv::Point(std::min(from.x, point.x) - reach, std::min(from.y, point.y) - reach),
                 cv::Point(std::max(from.x, point.x) + reach + 1, std::max(from.y, point.y) + reach + 1)) &
        image;
    if (work.empty())
        return Patch();
    const auto x = static_cast<std::uint32_t>(work.x);
    const auto y = static_cast<std::uint32_t>(work.y);
    const auto width = static_cast<std::uint32_t>(work.width);
    const auto height = static_cast<std::uint32_t>(work.height);
    const SP<Proc::IDataVideo> destination =
        FrameTools::CopyFrame(*FrameTools::ShareRegion(*r.canvas, x, y, width, height));
    const SP<Proc::IDataVideo> mask = MaskOps::FromMat(r.painted(work).clone());

    Proc::SettingsEffectEdgeRemove settings;
    settings.Params = {
        0, work.width, 0, work.height, from.x - work.x, from.y - work.y, point.x - work.x, point.y - work.y};
    settings.Low = reach;
    settings.High = 255;
    if (!m_effect)
        m_effect = Core::CoreManager::Instance().GetEffectFactory()->CreateVarInputEffect(
            Proc::SettingsEffectEdgeRemove::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    m_effect->SetSettings(settings);
    // One pass shifts the line's colour part of the way to the skin's (the line's softened rim counts as
    // dark too and pulls the shift back): the passes after it start from what the one before left.
    for (int pass = 0; pass < REPAIR_PASSES; ++pass) {
        std::vector<SP<Proc::IDataVideo>> frames = {FrameTools::CopyFrame(*destination), mask, destination};
        if (!m_effect->Process(frames))
            break;
    }
    cv::Mat canvas = FrameTools::PixelView(*r.canvas);
    FrameTools::PixelView(*destination).copyTo(canvas(work));
    return StrokePatches::Make(canvas, work);
}

void EdgeRemoveStroke::Finish(IStrokeContext& context)
{
    StrokeRun& r = context.Run();
    const auto* painter = dynamic_cast<const SettingsPainterEdgeRemove*>(r.painter.get());
    if (r.effects || painter == nullptr || painter->GetPackageName().empty())
        return;
    // The step belongs to the painter's item. Its run of unapplied steps began where the current step's
    // began when that step is the item's too (and not the apply that ends its run), else at the current
    // step.
    r.effects = SP<EffectsSettings>(new EffectsSettings());
    EffectsSettingsPackage& package = r.effects->GetPackage();
    package.SetName(painter->GetPackageName());
    package.SetItemName(painter->GetItemName());
    package.SetPaintModeName(painter->GetDrawingToolName());
    package.SetCurrentTool(painter->GetCurrentToolID());
    const EffectsSettings current = context.CurrentEffects();
    const EffectsSettingsPackage& before = current.GetPackage();
    const bool sameRun = before.GetName() == package.GetName() &&
                         before.GetItemName() == package.GetItemName() &&
                         !IEffectSettings::Find(current.GetEffects(), Proc::SettingsEffectEmpty::CLASS_ID);
    package.SetResetIndex(sameRun ? before.GetResetIndex() : context.CurrentStep());
}

bool EdgeRemoveStroke::PaintsImage() const
{
    return true;
}

}  // namespace DovizIded
}  // namespace Zelbor
