/*
 * Gathers small platform services for the rest of the plugin: request ids, the store check, mouse
 * pass-through, screen grabs and repainting after a screen change. Most calls go straight to
 * Platforms.
 */
#include <TirvaneUtil/Utils/PlatformUtils.h>

#include <Desktop/Screen/ScreenChangeNotifier.h>
#include <Desktop/Screen/ScreenGrab.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <atomic>

namespace Zelbor {
namespace Tirvane {

namespace {

// The preview workers ask for ids from their own threads.
std::atomic<std::int64_t> g_requestCounter{0};

}  // namespace

std::int64_t GenerateRequestId()
{
    // The atomic increment gives each caller a different id, starting from 1.
    return ++g_requestCounter;
}

bool IsAppStoreApplication()
{
    // The cast gives null when the running application is of another type, and the answer is then
    // false.
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    const auto customization = application ? application->GetCustomizationManager() : nullptr;
    return customization && customization->GetStoreType() == App::ICustomizationManager::STORE_TYPE_APP_STORE;
}

void SetIgnoresMouseEvents(QWidget* widget, bool ignore)
{
    Platforms::SetIgnoresMouseEvents(widget, ignore);
}

QColor GetColorFromPixel(int screen, const QPoint& point)
{
    return Platforms::GetColorFromPixel(screen, point);
}

QPixmap GetPixmapFromArea(int screen, const QPoint& topLeft, int width, int height)
{
    return Platforms::GetPixmapFromArea(screen, topLeft, width, height);
}

void RegisterScreenChangeObserver()
{
    // The windows are looked up when the callback runs, not captured here, so it holds no pointer
    // to a window closed since.
    Platforms::RegisterScreenChangeCallback([] {
        if (QWidget* active = QApplication::activeWindow())
            active->update();
        const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
        if (QMainWindow* main = application ? application->GetMainWindow() : nullptr)
            main->update();
    });
}

// Does nothing here, so callers need no platform check.
void DisableFontSmoothing() {}

}  // namespace Tirvane
}  // namespace Zelbor
