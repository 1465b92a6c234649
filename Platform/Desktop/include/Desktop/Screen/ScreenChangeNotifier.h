#pragma once

#include <Desktop/DesktopExport.h>

#include <QObject>

#include <functional>

class QScreen;
class QWindow;

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// Tells in one signal that the screens changed: one was added or removed, the primary screen changed,
// a screen's geometry or resolution changed, or a watched window moved to another screen.
class DESKTOP_EXPORT ScreenChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ScreenChangeNotifier(QObject* parent = nullptr);

    // Also tells when this window moves to another screen.
    void WatchWindow(QWindow* window);

signals:
    void screenChanged();

private:
    void WatchScreen(QScreen* screen);
};

// Calls the callback on every screen change for the rest of the process (until the application object
// goes); each call adds one more notifier. Needs a QGuiApplication.
DESKTOP_EXPORT ScreenChangeNotifier* RegisterScreenChangeCallback(std::function<void()> callback);

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
