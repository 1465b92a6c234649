#include <Desktop/Screen/ScreenGrab.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

namespace {

QScreen* ScreenAt(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen >= 0 && screen < screens.size())
        return screens.at(screen);
    return QGuiApplication::primaryScreen();
}

// Grabs the area given in global coordinates; QScreen::grabWindow(0, ...) takes screen coordinates.
QPixmap GrabArea(QScreen* screen, const QPoint& topLeft, int width, int height)
{
    if (!screen)
        return {};
    const QPoint local = topLeft - screen->geometry().topLeft();
    return screen->grabWindow(0, local.x(), local.y(), width, height);
}

}  // namespace

QPixmap GrabScreen(int screen)
{
    QScreen* target = ScreenAt(screen);
    if (!target) {
        LOG(WARNING) << "No screen to grab";
        return {};
    }
    return target->grabWindow(0);
}

QColor GetColorFromPixel(int screen, const QPoint& point)
{
    const QImage image = GrabArea(ScreenAt(screen), point, 1, 1).toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    return image.pixelColor(0, 0);
}

QPixmap GetPixmapFromArea(int screen, const QPoint& topLeft, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    QImage result(width, height, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const QPixmap grab = GrabArea(ScreenAt(screen), topLeft, width, height);
    if (!grab.isNull()) {
        // One pixel of the grab per destination pixel, whatever the screen's pixel ratio.
        QImage grabbed = grab.toImage();
        grabbed.setDevicePixelRatio(1.0);
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), grabbed);
    }
    return QPixmap::fromImage(result);
}

void SetIgnoresMouseEvents(QWidget* widget, bool ignore)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    window->setAttribute(Qt::WA_TransparentForMouseEvents, ignore);
    // Changing a window flag of a shown window recreates and hides it; show it again as it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowTransparentForInput, ignore);
    if (visible && !window->isVisible())
        window->show();
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
