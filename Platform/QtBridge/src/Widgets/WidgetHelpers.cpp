#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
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
        if (content != m_content) {
            if (m_content)
                m_content->removeEventFilter(this);
            m_content = content;
            content->installEventFilter(this);
        }
        const int contentWidth = qMax(qMax(content->sizeHint().width(), content->minimumSizeHint().width()),
                                      content->minimumWidth());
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
        const QScreen* screen = m_box->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect(box.topLeft(), list.size());
        QRect placed(QPoint(box.left(), box.bottom() + 1), list.size());
        if (placed.bottom() > room.bottom() && box.top() - list.height() >= room.top())
            placed.moveBottom(box.top() - 1);
        list.move(PlaceInside(placed, room));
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
    if (list && list != box->window())
        list->installEventFilter(new ListBelowKeeper(box));
}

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
    const auto place = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return QPoint(place(rect.x(), rect.width(), area.x(), area.width()),
                  place(rect.y(), rect.height(), area.y(), area.height()));
}

QString GetWidgetStyle(const QWidget* widget, const char* property)
{
    if (!widget || !property)
        return QString();
    return widget->property(property).toString();
}

void RemoveMacFocusBorder(QWidget* widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void setCursorPosition(int x, int y)
{
    QCursor::setPos(x, y);
}

}  // namespace Util
}  // namespace Zelbor
