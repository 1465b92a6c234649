/*
 * Pushes the image along with the pointer during a left-button drag. The press opens a stroke,
 * each move paints one deformation from the previous point to the current one, and the release
 * closes the stroke or cancels it if nothing was painted. m_dragging says that a stroke is open,
 * and m_painting that at least one push in it succeeded.
 */
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeFinger.h>
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>
#include <QMouseEvent>

#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

DrawingToolReshapeFinger::DrawingToolReshapeFinger(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolEmpty(view, drawer)
{
    updateCursor();
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                             "1OnInitDrawingTool(IRetouchSetting *)", true);
}

DrawingToolReshapeFinger::~DrawingToolReshapeFinger() = default;

SP<IDrawingTool> DrawingToolReshapeFinger::Create(QGraphicsView& view,
                                                  const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolReshapeFinger(view, drawer));
}

void DrawingToolReshapeFinger::updateCursor()
{
    setTypedCursor(CursorPlus);
}

void DrawingToolReshapeFinger::OnInitDrawingTool(IRetouchSetting* retouch)
{
    // Null for a setting of another kind; presses are then refused and moves push nothing.
    m_setting = dynamic_cast<ReshapeSetting*>(retouch);
}

bool DrawingToolReshapeFinger::HandleMousePressEvent(QMouseEvent* event)
{
    if (!m_setting)
        return false;
    const QPointF point = m_view.mapToScene(event->pos());
    m_lastPoint = point;
    if (event->button() != Qt::LeftButton || !m_view.sceneRect().contains(point))
        return false;
    // Opens the stroke that HandleMouseReleaseEvent has to close, with m_dragging recording that
    // it is open.
    m_drawer->PaintStart(static_cast<int>(point.x()), static_cast<int>(point.y()));
    m_dragging = true;
    SetMouseTracking(true);
    return true;
}

bool DrawingToolReshapeFinger::HandleMouseMoveEvent(QMouseEvent* event)
{
    // Moves outside a drag of the finger (another button, no press) push nothing.
    if (!m_dragging || !m_setting)
        return true;
    const QPointF point = m_view.mapToScene(event->pos());
    if (!LoggedCall("Pushing the image with the finger", [this, &point] { PaintMove(point); })) {
        // After a failed push the whole drag is dropped, including pushes that had worked:
        // clearing the flag sends the release handler to Cancel. That handler never looks at its
        // event, so null can be passed.
        m_painting = false;
        HandleMouseReleaseEvent(nullptr);
    }
    return true;
}

// Paints one push and moves the start point on. It throws if the setting's package holds no
// directional deformation, and the move handler then ends the drag.
void DrawingToolReshapeFinger::PaintMove(const QPointF& point)
{
    DovizIded::EffectsSettings package = m_setting->CreateEffectSettings();
    const DovizIded::IEffectSettings::Ptr effect = DovizIded::IEffectSettings::Find(
        package.GetEffects(), Proc::SettingsEffectDirectionalAreaDeformation::CLASS_ID);
    if (!effect)
        throw std::bad_cast();
    auto& deformation =
        dynamic_cast<Proc::SettingsEffectDirectionalAreaDeformation&>(effect->GetEffectSettingsRef());
    // Segments join end to end. Moving from (10, 10) through (15, 12) to (20, 20) paints {10, 10,
    // 15, 12} and then {15, 12, 20, 20}.
    deformation.Area = {static_cast<int>(m_lastPoint.x()), static_cast<int>(m_lastPoint.y()),
                        static_cast<int>(point.x()), static_cast<int>(point.y())};
    deformation.Option = static_cast<int>(m_drawer->GetBrush()->GetSize());
    m_drawer->PaintEffect(package, false);
    // Reached only if PaintEffect did not throw, so a failed push neither moves the start point
    // nor counts as painting.
    m_lastPoint = point;
    m_painting = true;
}

bool DrawingToolReshapeFinger::HandleMouseReleaseEvent(QMouseEvent*)
{
    SetMouseTracking(false);
    if (m_dragging) {
        // A press and release without a successful push has nothing to keep, so the stroke is
        // cancelled instead of stopped.
        if (m_painting)
            m_drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                                DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
        else
            m_drawer->Cancel(false);
    }
    m_dragging = false;
    m_painting = false;
    return true;
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
