#pragma once

#include <Desktop/DesktopExport.h>

#include <QColor>
#include <QPixmap>
#include <QPoint>

class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// Screens are numbered as QGuiApplication::screens() lists them; a number out of range means the
// primary screen. Points are global (virtual desktop) coordinates in device-independent pixels.

// The whole screen; a null pixmap when there is no screen or the platform cannot grab.
DESKTOP_EXPORT QPixmap GrabScreen(int screen);

// The colour of one pixel of the screen; an invalid colour when nothing could be read there.
DESKTOP_EXPORT QColor GetColorFromPixel(int screen, const QPoint& point);

// The area of the screen as an ARGB32 pixmap of exactly width by height; the part the grab yields no
// pixels for (beyond the screen's edge, or everything when grabbing fails) stays transparent. A width or
// height of 0 or less gives a null pixmap.
DESKTOP_EXPORT QPixmap GetPixmapFromArea(int screen, const QPoint& topLeft, int width, int height);

// Lets mouse events pass through the widget's window to what lies below it (or stops that).
DESKTOP_EXPORT void SetIgnoresMouseEvents(QWidget* widget, bool ignore);

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
