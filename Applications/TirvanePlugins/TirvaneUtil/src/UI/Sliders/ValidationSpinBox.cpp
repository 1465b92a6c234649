/*
 * Spin box that drops keys which would lead to a plus sign or a needless leading zero, and clears
 * the text selection when focus leaves.
 */
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include <QKeyEvent>
#include <QLineEdit>

namespace Zelbor {
namespace Tirvane {

ValidationSpinBox::ValidationSpinBox(QWidget* parent) : QSpinBox(parent) {}

void ValidationSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Plus)
        return;
    // After 10 a zero still passes and makes 100; it is dropped after a lone 0, or in an empty
    // field whose minimum is above zero.
    if (event->key() == Qt::Key_0) {
        const QString shown = lineEdit()->text();
        if (!shown.isEmpty() && (value() == 0 || shown == QLatin1String("0")))
            return;
        if (minimum() > 0 && shown.isEmpty())
            return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void ValidationSpinBox::focusOutEvent(QFocusEvent* event)
{
    lineEdit()->deselect();
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
