/*
 * Builds Qt input events on the stack and passes them to a widget through QApplication::sendEvent,
 * which runs the handlers before it returns. A caller can therefore check the effect right after
 * the call, without running the event loop.
 */
#pragma once

// Synthetic input for widget tests: events are sent straight to the widget, as the window system would
// deliver them.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace Zelbor {
namespace Testing {

inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& point,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports in buttons() what is still held after the event: the pressed button on a press,
    // nothing on a release.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), QPointF(point), QPointF(widget->mapToGlobal(point)), button,
                      buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget, const QPoint& point, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(widget, QEvent::MouseButtonPress, point, button, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, point, button, modifiers);
}

inline void Click(QWidget* widget)
{
    Click(widget, widget->rect().center());
}

inline bool SendKey(QWidget* widget, int key, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
    // Only the press decides the result; the release is sent whether or not the press was
    // accepted.
    return press.isAccepted();
}

// One wheel notch upwards (delta 120) over the widget's centre; returns whether the event was accepted.
inline bool SendWheel(QWidget* widget, int delta = 120)
{
    const QPointF point = widget->rect().center();
    QWheelEvent event(point, QPointF(widget->mapToGlobal(point.toPoint())), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Suits types whose handler needs just a QEvent, such as Leave. Qt casts mouse, key or wheel
// events to their own class, so those need the helpers above.
inline void SendPlain(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

}  // namespace Testing
}  // namespace Zelbor
