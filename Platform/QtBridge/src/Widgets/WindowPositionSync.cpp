/*
 * Brings the position Qt holds for a window back in line with the one the X server reports. An
 * expose event passing the filter starts the check. The server is then asked where the window's
 * origin lies on the root window, and a differing answer is handed to Qt together with the size it
 * already had. The event itself goes on to its receiver, and without an X connection nothing is
 * done.
 */
#include <QtBridge/Widgets/WindowPositionSync.h>

#include "XConnection.h"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Zelbor {
namespace Util {
namespace {

// Windows that the window manager places and frames.
bool ManagedTopLevel(const QWindow& window)
{
    // The null test of handle() matters to Sync as well, which later reads the platform window
    // through it.
    if (!window.isTopLevel() || !window.isExposed() || !window.handle())
        return false;
    const Qt::WindowType type = window.type();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::ForeignWindow || type == Qt::Desktop)
        return false;
    return !window.flags().testFlag(Qt::X11BypassWindowManagerHint);
}

}  // namespace

WindowPositionSync::WindowPositionSync(QObject* parent) : QObject(parent) {}

bool WindowPositionSync::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose) {
        if (auto* window = qobject_cast<QWindow*>(watched))
            Sync(*window);
    }
    return QObject::eventFilter(watched, event);
}

bool WindowPositionSync::Sync(QWindow& window)
{
    xcb_connection_t* connection = XConnection();
    if (!connection || !ManagedTopLevel(window))
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    // A window gone meanwhile answers an error, which is taken here and not reported.
    xcb_generic_error_t* error = nullptr;
    // Waits for the server's answer, so the check costs a round trip. The reply is allocated with
    // malloc, hence std::free as its deleter.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), screen->root, 0,
                                      0),
            &error),
        &std::free);
    std::free(error);
    if (!reply)
        return false;
    // Both in the screen's own pixels, as the configure events give them.
    QPlatformWindow* platformWindow = window.handle();
    const QRect known = platformWindow->geometry();
    const QPoint real(reply->dst_x, reply->dst_y);
    if (known.topLeft() == real)
        return false;
    // With (0,0) 800x600 known and (10,30) real, Qt is told (10,30) 800x600.
    QWindowSystemInterface::handleGeometryChange(&window, QRect(real, known.size()));
    return true;
}

}  // namespace Util
}  // namespace Zelbor
