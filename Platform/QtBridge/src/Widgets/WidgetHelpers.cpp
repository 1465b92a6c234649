/*
 * Helps with widget styling, sizes and the placing of popups. Style values are stored as
 * properties and take effect by polishing the widgets again. Two event filters, each owned by the
 * widget it serves, keep a scroll area wide enough and a combo box's list below its box. Popups
 * are placed in two steps: PopupRoom() finds the allowed rectangle, and PlacePopup() chooses a
 * side and moves the result inside with PlaceInside(). These rectangles are in global coordinates.
 */
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace Zelbor {
namespace Util {
namespace {

// Style sheet rules that test a property are not evaluated again when it changes, so the style is
// removed and applied anew.
void Repolish(QWidget* widget)
{
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

// Widens a scroll area for its content and vertical scroll bar each time the content's layout changes.
class ScrollBarRoomKeeper : public QObject
{
public:
    // Keep() runs at once, so the width is right before the first event and the filter is
    // installed on the content.
    explicit ScrollBarRoomKeeper(QScrollArea* area) : QObject(area), m_area(area) { Keep(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange)
            Keep();
        return QObject::eventFilter(watched, event);
    }

private:
    void Keep()
    {
        QWidget* content = m_area ? m_area->widget() : nullptr;
        if (!content)
            return;
        // The area may have been given another content widget; the filter moves to it, so old
        // content no longer triggers changes.
        if (content != m_content) {
            if (m_content)
                m_content->removeEventFilter(this);
            m_content = content;
            content->installEventFilter(this);
        }
        const int contentWidth = qMax(qMax(content->sizeHint().width(), content->minimumSizeHint().width()),
                                      content->minimumWidth());
        // Content 300 wide, a scroll bar of 14 and a frame of 1 give 316. The bar's width counts
        // even while it is hidden, so its appearance does not cover the content.
        m_area->setMinimumWidth(contentWidth + m_area->verticalScrollBar()->sizeHint().width() +
                                2 * m_area->frameWidth());
    }

    QPointer<QScrollArea> m_area;
    QPointer<QWidget> m_content;
};

// Moves a combo box's list window under the box each time the list is shown.
class ListBelowKeeper : public QObject
{
public:
    explicit ListBelowKeeper(QComboBox* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a showing list is looked at: while the box is being destroyed its list still gets events,
        // and the box is no longer a combo box then.
        if (event->type() != QEvent::Show)
            return QObject::eventFilter(watched, event);
        auto* list = qobject_cast<QWidget*>(watched);
        if (list && m_box)
            Place(*list);
        return QObject::eventFilter(watched, event);
    }

private:
    void Place(QWidget& list) const
    {
        const QRect box(m_box->mapToGlobal(QPoint(0, 0)), m_box->size());
        QRect room = PopupRoom(m_box, list.size(), false);
        if (room.isEmpty())
            room = QRect(box.topLeft(), list.size());
        list.move(PlacePopup(box, list.size(), Qt::BottomEdge, Qt::AlignLeft, room));
    }

    QPointer<QComboBox> m_box;
};

}  // namespace

void OpenListBelow(QComboBox* box)
{
    if (!box)
        return;
    // The list's window is made with the box; the style may make it anew, so it is looked up here.
    QWidget* list = box->view()->window();
    // If the view has no window of its own, the filter would move the window that holds the box.
    if (list && list != box->window())
        list->installEventFilter(new ListBelowKeeper(box));
}

// Needs the content widget to be set already; without one nothing is installed.
void ReserveScrollBarWidth(QScrollArea* area)
{
    if (area && area->widget())
        new ScrollBarRoomKeeper(area);
}

void ApplyWidgetStyle(QWidget* widget, const QString& value, const char* property)
{
    if (!widget || !property)
        return;
    widget->setProperty(property, value);
    Repolish(widget);
    // Rules may select descendants by an ancestor's property.
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        Repolish(child);
}

// Makes layouts measure again, for example after a font or style change: sizes are cached at each
// level, so the whole tree is visited.
void ForgetMeasuredSizes(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        widget->updateGeometry();
        if (QLayout* layout = widget->layout())
            layout->invalidate();
    }
}

QPoint PlaceInside(const QRect& rect, const QRect& area)
{
    // The start wins when the length does not fit: in an area from 0 to 100, start 90 and length
    // 30 give 70, while length 120 gives 0.
    const auto place = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return QPoint(place(rect.x(), rect.width(), area.x(), area.width()),
                  place(rect.y(), rect.height(), area.y(), area.height()));
}

// Uses the screen under the anchor's centre, or the anchor's own screen if the centre lies on
// none. The result is empty when there is no anchor, or when neither a screen nor a window area is
// known.
QRect PopupRoom(const QWidget* anchor, const QSize& size, bool withinWindow)
{
    if (!anchor)
        return QRect();
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = QGuiApplication::screenAt(global.center());
    if (!screen)
        screen = anchor->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!withinWindow)
        return available;
    const QRect window = anchor->window()->geometry();
    if (available.isEmpty())
        return window;
    QRect shared = window.intersected(available);
    // The window lies wholly outside the available area, so its part of the screen cannot serve.
    if (shared.isEmpty())
        return available;
    // Too wide or too tall for the window's part: the screen's whole width or height is taken.
    if (size.width() > shared.width()) {
        shared.setLeft(available.left());
        shared.setRight(available.right());
    }
    if (size.height() > shared.height()) {
        shared.setTop(available.top());
        shared.setBottom(available.bottom());
    }
    return shared;
}

QPoint PlacePopup(const QRect& anchor, const QSize& size, Qt::Edge side, Qt::Alignment align,
                  const QRect& room)
{
    // QRect::right() is x + width - 1, hence the + 1: an anchor at 10 with width 100 and a popup
    // 40 wide give x = 70, and both end at the same edge.
    const int x = (align & Qt::AlignRight) ? anchor.right() + 1 - size.width() : anchor.left();
    const auto at = [&](bool below) {
        return QRect(QPoint(x, below ? anchor.bottom() + 1 : anchor.top() - size.height()), size);
    };
    // Only the height is tested, because changing sides cannot help with the width.
    const auto fits = [&](bool below) {
        const QRect placed = at(below);
        return placed.top() >= room.top() && placed.bottom() <= room.bottom();
    };
    // Any side other than the top counts as below.
    bool below = side != Qt::TopEdge;
    // Changes sides only if the other one fits. If neither does, the wanted side stays and
    // PlaceInside() moves the popup, which may then cover the anchor.
    if (!fits(below) && fits(!below))
        below = !below;
    return PlaceInside(at(below), room);
}

QString GetWidgetStyle(const QWidget* widget, const char* property)
{
    if (!widget || !property)
        return QString();
    return widget->property(property).toString();
}

void RemoveMacFocusBorder(QWidget* widget)
{
    // The attribute has an effect on macOS only.
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void setCursorPosition(int x, int y)
{
    // Takes global screen coordinates, not those of a widget.
    QCursor::setPos(x, y);
}

}  // namespace Util
}  // namespace Zelbor
