/*
 * Keeps a frame placed against an anchor widget. The anchor is watched through an event filter,
 * and its moves and resizes, like a show of the frame, recompute the position from the side flags
 * and the offset. The setters only store their values, so a change shows at the next such event or
 * UpdatePosition call.
 */
#include <TirvaneUtil/UI/Controls/WidgetWithArrowBase.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetAbstract.h>

#include <QEvent>

namespace Zelbor {
namespace Tirvane {

WidgetWithArrowBase::WidgetWithArrowBase(QWidget* parent) : QFrame(parent) {}

WidgetWithArrowBase::~WidgetWithArrowBase()
{
    if (m_anchor)
        m_anchor->removeEventFilter(this);
}

void WidgetWithArrowBase::UpdatePositionSettings(const PositionSettings& settings)
{
    m_positionSettings = settings;
}

void WidgetWithArrowBase::SetOffset(const QPoint& offset)
{
    m_offset = offset;
}

void WidgetWithArrowBase::SetAnchorWidget(QWidget* anchor)
{
    // The old anchor must lose the filter first, or its moves would keep repositioning the frame.
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    if (m_anchor)
        m_anchor->installEventFilter(this);
}

QRect WidgetWithArrowBase::MapRectToParent(const QWidget* widget) const
{
    if (!widget)
        return QRect();
    // Without a parent the origin is zero, so the result is in screen coordinates.
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    return QRect(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->size());
}

void WidgetWithArrowBase::UpdatePosition()
{
    if (!m_anchor)
        return;
    using Side = InfoTipWidgetAbstract::AnchorSide;
    const QRect anchor = MapRectToParent(m_anchor);
    const int anchorSide = m_positionSettings.anchorSide;
    const int widgetSide = m_positionSettings.widgetSide;
    const int w = width();
    const int h = height();

    int x = 0;
    // Right wins over left, and neither means the middle. With left 100, width 50 and x offset 5,
    // the results are 149 + 5 = 154, 95 and 125.
    if (anchorSide & Side::AnchorRight)
        x = anchor.right() + m_offset.x();
    else if (anchorSide & Side::AnchorLeft)
        x = anchor.left() - m_offset.x();
    else
        x = static_cast<int>(anchor.left() + anchor.width() * 0.5);

    int y = 0;
    if (anchorSide & Side::AnchorBottom)
        y = anchor.bottom();
    else if (anchorSide & Side::AnchorTop)
        y = anchor.top();
    else
        y = static_cast<int>(anchor.top() + anchor.height() * 0.5);

    // Shifts by the frame's own width so that its chosen side meets the point: x 154 with w 40
    // gives 114 for right, 154 for left and 134 for neither.
    if (widgetSide & Side::AnchorRight)
        x -= w;
    else if (!(widgetSide & Side::AnchorLeft))
        x = static_cast<int>(x - w * 0.5);

    // The vertical offset follows the frame's side, not the anchor's, and is not applied when the
    // frame is centred.
    if (widgetSide & Side::AnchorBottom)
        y = y - h - m_offset.y();
    else if (widgetSide & Side::AnchorTop)
        y += m_offset.y();
    else
        y = static_cast<int>(y - h * 0.5);

    move(x, y);
}

bool WidgetWithArrowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        UpdatePosition();
    return QFrame::eventFilter(watched, event);
}

void WidgetWithArrowBase::showEvent(QShowEvent* event)
{
    UpdatePosition();
    QFrame::showEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
