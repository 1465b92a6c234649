#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QColor>
#include <QPixmap>
#include <QPoint>

#include <cstdint>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// Window and screen services of the desktop, and the ids of preview requests.

// The next request id of the process: 1 first, never repeated. Any thread may ask.
TIRVANEUTIL_EXPORT std::int64_t GenerateRequestId();

// Whether this installation came from an application store (the edition's store type 1).
TIRVANEUTIL_EXPORT bool IsAppStoreApplication();

// Lets mouse events pass through the widget's window to what lies below it (or stops that).
TIRVANEUTIL_EXPORT void SetIgnoresMouseEvents(QWidget* widget, bool ignore);

// The colour of one screen pixel at a global point; invalid when nothing could be read there.
TIRVANEUTIL_EXPORT QColor GetColorFromPixel(int screen, const QPoint& point);

// The screen area as an ARGB32 pixmap; what the grab yields no pixels for stays transparent.
TIRVANEUTIL_EXPORT QPixmap GetPixmapFromArea(int screen, const QPoint& topLeft, int width, int height);

// From now on, a change of the screens (a window moved to another screen among them) repaints the
// active window and the application's main window. Each call adds one more observer.
TIRVANEUTIL_EXPORT void RegisterScreenChangeObserver();

// Font smoothing is the desktop's own setting here: nothing to do.
TIRVANEUTIL_EXPORT void DisableFontSmoothing();

}  // namespace Tirvane
}  // namespace Zelbor
