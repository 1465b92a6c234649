/*
 * A click tool whose effects come from the current reshape setting. OnInitDrawingTool stores the
 * setting, and on a click DrawingToolClickBrush asks GetEffectsForClick for the effects to paint.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeClickBrush.h>
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolReshapeClickBrush::DrawingToolReshapeClickBrush(QGraphicsView& view,
                                                           const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolClickBrush(view, drawer)
{
    updateCursor();
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                             "1OnInitDrawingTool(IRetouchSetting *)", true);
}

DrawingToolReshapeClickBrush::~DrawingToolReshapeClickBrush() = default;

SP<IDrawingTool> DrawingToolReshapeClickBrush::Create(QGraphicsView& view,
                                                      const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolReshapeClickBrush(view, drawer));
}

void DrawingToolReshapeClickBrush::updateCursor()
{
    setTypedCursor(CursorPlus);
}

void DrawingToolReshapeClickBrush::OnInitDrawingTool(IRetouchSetting* retouch)
{
    // A setting of another kind gives null here and so replaces the earlier one, after which
    // clicks carry no effects.
    m_setting = dynamic_cast<ReshapeSetting*>(retouch);
}

std::vector<DovizIded::IEffectSettings::Ptr> DrawingToolReshapeClickBrush::GetEffectsForClick(
    const QPointF&) const
{
    if (!m_setting)
        return {};
    // Built anew for each click, so a change made in the setting between two clicks takes effect
    // with the second.
    return m_setting->CreateEffectSettings().GetEffects();
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
