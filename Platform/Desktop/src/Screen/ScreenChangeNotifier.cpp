/*
 * Merges Qt's separate signals about screens into one signal without arguments, screenChanged, to
 * which a plain callback can be attached. The constructor connects the application's signals and
 * the screens already present; windows are watched only when passed to WatchWindow. The
 * application object must exist first, otherwise nothing but such windows is watched.
 */
#include <Desktop/Screen/ScreenChangeNotifier.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

ScreenChangeNotifier::ScreenChangeNotifier(QObject* parent) : QObject(parent)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        LOG(WARNING) << "No gui application: screen changes go unnoticed";
        return;
    }
    // A screen plugged in later needs its own geometry and DPI connections, which the loop below
    // makes only for the screens present now.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        emit screenChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ScreenChangeNotifier::screenChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &ScreenChangeNotifier::screenChanged);
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
}

void ScreenChangeNotifier::WatchWindow(QWindow* window)
{
    if (window)
        connect(window, &QWindow::screenChanged, this, &ScreenChangeNotifier::screenChanged);
}

void ScreenChangeNotifier::WatchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenChangeNotifier::screenChanged);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScreenChangeNotifier::screenChanged);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ScreenChangeNotifier::screenChanged);
}

ScreenChangeNotifier* RegisterScreenChangeCallback(std::function<void()> callback)
{
    auto* notifier = new ScreenChangeNotifier(QCoreApplication::instance());
    // The notifier is also the context object, so deleting it drops the callback.
    QObject::connect(notifier, &ScreenChangeNotifier::screenChanged, notifier, std::move(callback));
    return notifier;
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
