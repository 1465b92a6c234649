#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>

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

}  // namespace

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
