#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

DrawingToolBaseBrushEffect::DrawingToolBaseBrushEffect(QGraphicsView& view,
                                                       const SP<DovizIded::IDovizIdedDrawer>& drawer,
                                                       const std::string& name)
    : TirvaneDrawingTools::DrawingToolBaseBrushEffect(view, drawer, name)
{
}

DrawingToolBaseBrushEffect::~DrawingToolBaseBrushEffect() = default;

QColor DrawingToolBaseBrushEffect::GetCursorFillColor() const
{
    const int opacity = GetSettings()->GetOpacity();
    return Color::toQColor(Proc::Color(255, 0, 0, static_cast<std::uint8_t>((opacity * 64) / 255)));
}

void DrawingToolBaseBrushEffect::OnClearSelection()
{
    try {
        DovizIded::EffectsSettings settings;
        settings.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(new DovizIded::EmptySettings()));
        settings.GetPackage().SetName(
            m_drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName());
        const int before = m_drawer->GetCurrentPosition();
        m_drawer->ApplyEffectsSettings(settings, std::map<std::string, int>());
        // The step keeps the selection the adjustment was limited to: it goes too, or it would limit (or,
        // under the next strokes, add to) whatever is adjusted next. One undo brings both back.
        if (m_drawer->HasMarks({})) {
            Painter().ClearMask();
            if (auto* undo = dynamic_cast<DovizIded::IDovizIdedUndoBase*>(m_drawer.get()))
                undo->JoinSteps(before);
        }
    } catch (...) {
        EndAfterFailure(boost::current_exception(), false, "The selection could not be cleared");
    }
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
