/*
 * Puts a tool button into the graphics scene as a draggable handle and reports its presses, drags,
 * releases and context menu requests to the callback, if one is set. A press starts a drag, moves
 * are reported only during it, and the release ends it, so the callback gets them in that order.
 * While the view is in a drag mode, the item accepts neither hover nor mouse buttons. It learns of
 * that mode from a connector message and, on entering a scene, from the first view.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ICallBackHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QToolButton>

#include <boost/throw_exception.hpp>

#include <map>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const std::map<int, QString>& StyleStateNames()
{
    static const std::map<int, QString> names{{PointButtonItem::NORMAL, QStringLiteral("NORMAL")},
                                              {PointButtonItem::CUSTOM, QStringLiteral("CUSTOM")},
                                              {PointButtonItem::SELECTED, QStringLiteral("SELECTED")}};
    return names;
}

}  // namespace

PointButtonItem::PointButtonItem(ICallBackHelper* callback) : Unrenderable(this), m_callback(callback)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlags(flags() | QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsFocusable);
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("PointButtonItem"));
    button->setCursor(Qt::PointingHandCursor);
    setWidget(button);
    setZValue(UIDefaultValue::ZValue::PointButtonItem);
    // The slot is found by its text at run time: the leading 1 is what Qt's SLOT macro puts before
    // a signature. Renaming OnDragModeActivated or changing its parameter must be repeated here,
    // as the compiler does not check it.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::DRAG_MODE_ACTIVATED, this,
                                             "1OnDragModeActivated(bool)", false);
}

PointButtonItem::~PointButtonItem() = default;

void PointButtonItem::SetStyleState(int state)
{
    // An unknown state throws before the stored state or the widget's style is touched.
    const auto it = StyleStateNames().find(state);
    if (it == StyleStateNames().end())
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Invalid StyleState" + std::to_string(state))));
    // Polishing the button again costs far more than the check: outlines reset every button at once.
    if (state == m_styleState)
        return;
    m_styleState = state;
    Util::ApplyWidgetStyle(widget(), it->second, "SubStyle");
}

QPainterPath PointButtonItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void PointButtonItem::OnDragModeActivated(bool on)
{
    setAcceptHoverEvents(!on);
    // With no accepted button, Qt offers a press to what lies beneath the item, so the view can be
    // dragged from on top of a button.
    setAcceptedMouseButtons(on ? Qt::NoButton : Qt::LeftButton);
    setCursor(on ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // The message can arrive while the item is in no scene, or in one without a view.
    if (scene() && !scene()->views().isEmpty())
        scene()->views().first()->viewport()->update();
}

QVariant PointButtonItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Qt sends this change once scene() already returns the new scene, or null after removal. The
    // message tells only of later switches, so an item added during a drag mode reads the mode
    // here.
    if (change == ItemSceneHasChanged && scene()) {
        const QList<QGraphicsView*> views = scene()->views();
        OnDragModeActivated(!views.isEmpty() && views.first()->dragMode() != QGraphicsView::NoDrag);
    }
    return QGraphicsItem::itemChange(change, value);
}

void PointButtonItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    GraphicsProxyWidget::hoverLeaveEvent(event);
    m_underMouse = false;
}

void PointButtonItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (m_callback)
        m_callback->handleContextMenu(QPointF(event->screenPos()), this);
}

void PointButtonItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    GraphicsProxyWidget::hoverEnterEvent(event);
    m_underMouse = true;
}

void PointButtonItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    GraphicsProxyWidget::mouseMoveEvent(event);
    // The callback gets the step since the last move event in scene coordinates, not the whole
    // drag: going from (10,10) to (13,10) passes (3,0) at whatever zoom.
    if (m_dragging && m_callback)
        m_callback->mouseMoveEvent(event->scenePos() - event->lastScenePos(), this);
}

void PointButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    GraphicsProxyWidget::mousePressEvent(event);
    if (!m_dragging) {
        m_dragging = true;
        if (m_callback)
            m_callback->mousePressEvent(this);
    }
}

void PointButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    GraphicsProxyWidget::mouseReleaseEvent(event);
    if (m_dragging) {
        // Cleared before the callback runs, so the drag already counts as over inside it.
        m_dragging = false;
        if (m_callback)
            m_callback->mouseReleaseEvent(this);
    }
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
