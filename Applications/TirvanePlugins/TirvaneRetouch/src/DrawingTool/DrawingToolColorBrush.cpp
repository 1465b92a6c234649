/*
 * A brush that needs a base colour before it can paint. OnInitDrawingTool receives the item's
 * setting and picks the cursor from its pane. A press made while the setting has no base colour
 * samples the one under the pointer and stores it both in the setting and in the painter's chroma
 * replacement effect. The press then goes on to DrawingToolBaseBrush, so the same click also
 * starts the stroke.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolColorBrush.h>
#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>
#include <QMouseEvent>

#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolColorBrush::DrawingToolColorBrush(QGraphicsView& view,
                                             const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrush(view, drawer)
{
    updateCursor();
    // The leading 1 is the code Qt's SLOT macro puts before a slot signature; the text after it
    // has to match the slot's declaration.
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                             "1OnInitDrawingTool(IRetouchSetting *)", true);
}

DrawingToolColorBrush::~DrawingToolColorBrush() = default;

SP<IDrawingTool> DrawingToolColorBrush::Create(QGraphicsView& view,
                                               const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolColorBrush(view, drawer));
}

void DrawingToolColorBrush::updateCursor()
{
    setTypedCursor(static_cast<CursorType>(m_cursorType));
}

void DrawingToolColorBrush::OnInitDrawingTool(IRetouchSetting* retouch)
{
    // A setting of another kind is ignored, and the previous setting and cursor stay in place.
    auto* setting = dynamic_cast<ColorBrushSetting*>(retouch);
    if (!setting)
        return;
    m_setting = setting;
    const QPointer<IControlPane> pane = setting->GetControlPane();
    const QString type = pane ? IControlPane::ButtonType(pane->GetActiveControl()) : QString();
    // Only the brush control gives the plus cursor; a different active control gives the minus
    // cursor.
    m_cursorType = type == IControlPane::BRUSH_TYPE ? CursorPlus : CursorMinus;
    updateCursor();
}

bool DrawingToolColorBrush::HandleMousePressEvent(QMouseEvent* event)
{
    const QPointF point = m_view.mapToScene(event->pos());
    if (event->button() != Qt::LeftButton || !m_view.sceneRect().contains(point) || !m_setting)
        return false;
    if (!m_setting->BaseColorIsSet()) {
        const SP<DovizIded::ISettingsPainter> current = m_drawer->GetSettingsPainter();
        if (!current)
            throw std::bad_cast();
        // The reference cast throws std::bad_cast for a painter of another type, the same
        // exception as for a missing painter above.
        auto& blender = dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*current);
        const int x = static_cast<int>(point.x());
        const int y = static_cast<int>(point.y());
        const Proc::Color color = m_drawer->GetColorAt(x, y);
        m_setting->SetBaseColor(color);
        m_setting->SetBasePoint(x, y);
        // Taken by reference, so the effect found in it is the painter's own and the edits below
        // reach the painter.
        DovizIded::IEffectSettings::List& effects = blender.GetEffectsSettings().GetEffects();
        const DovizIded::IEffectSettings::Ptr found =
            DovizIded::IEffectSettings::Find(effects, Proc::SettingsEffectReplaceChroma::CLASS_ID);
        if (!found)
            throw std::bad_cast();
        auto& replacement = dynamic_cast<Proc::SettingsEffectReplaceChroma&>(found->GetEffectSettingsRef());
        replacement.KeyColor = color;
        replacement.SampleX = x;
        replacement.SampleY = y;
        // The effect was edited inside current, so the same painter is handed back to the drawer
        // before the base class begins the stroke.
        m_drawer->SetSettingsPainter(current, nullptr);
    }
    return DrawingToolBaseBrush::HandleMousePressEvent(event);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
