/*
 * Turns a label's mouse events into signals. Presses, releases and double clicks reach the base
 * class only in transparent mode; otherwise they stop here.
 */
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>

#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

void ClickableLabel::SetTransparentForMouseEvents(bool transparent)
{
    m_transparent = transparent;
}

void ClickableLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit entered();
}

void ClickableLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit left();
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    if (m_transparent)
        QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs an earlier press and a left release without modifiers.
    if (m_pressed && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
        emit clicked();
    m_pressed = false;
    if (m_transparent)
        QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    // QWidget's version calls mousePressEvent(), which sets m_pressed, so in this mode the second
    // release emits clicked too.
    if (m_transparent)
        QWidget::mouseDoubleClickEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
