#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCursor>
#include <QLayout>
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

}  // namespace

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
