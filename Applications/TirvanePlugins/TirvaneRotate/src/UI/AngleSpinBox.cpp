/*
 * Filters key presses and wheel turns before the base spin box handles them.
 */
#include <TirvaneRotate/UI/AngleSpinBox.h>

#include <QApplication>
#include <QKeyEvent>

namespace Zelbor {
namespace Tirvane {

AngleSpinBox::AngleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

void AngleSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Plus)
        return;
    QAbstractSpinBox::keyPressEvent(event);
}

void AngleSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // Losing the focus lets another edit field finish its edit before the angle changes.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    QAbstractSpinBox::wheelEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
