/*
 * Freezes the contents of the screens so that colours and areas can be read later without grabbing
 * again. Take stores one picture and one geometry per screen under the same index, and ColorAt and
 * Area both go through PixelOf to turn a global logical point into a picture pixel.
 */
#include <Desktop/Screen/ScreenSnapshot.h>

#include <Desktop/Screen/ScreenGrab.h>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

ScreenSnapshot::ScreenSnapshot(QList<QImage> pictures, QList<QRect> geometries)
    : m_pictures(std::move(pictures)), m_geometries(std::move(geometries))
{
    // One common format for later reads; null pictures stay in the list so that the indexes still
    // match the screens.
    for (QImage& picture : m_pictures)
        if (!picture.isNull() && picture.format() != QImage::Format_ARGB32)
            picture = picture.convertToFormat(QImage::Format_ARGB32);
}

ScreenSnapshot ScreenSnapshot::Take()
{
    QList<QImage> pictures;
    QList<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        pictures.append(GrabScreen(i).toImage());
        geometries.append(screens.at(i)->geometry());
    }
    return ScreenSnapshot(std::move(pictures), std::move(geometries));
}

bool ScreenSnapshot::Has(int screen) const
{
    // Both lists are checked because the constructor accepts lists of different lengths.
    return screen >= 0 && screen < m_pictures.size() && screen < m_geometries.size() &&
           !m_pictures.at(screen).isNull();
}

QImage ScreenSnapshot::Picture(int screen) const
{
    return Has(screen) ? m_pictures.at(screen) : QImage();
}

bool ScreenSnapshot::PixelOf(int screen, const QPoint& point, QPoint& pixel) const
{
    if (!Has(screen))
        return false;
    const QRect& geometry = m_geometries.at(screen);
    if (!geometry.contains(point))
        return false;
    const QImage& picture = m_pictures.at(screen);
    // The picture may hold more device pixels than the screen has logical ones.
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const QPoint local = point - geometry.topLeft();
    // With a screen at (100, 0) and ratio 2, the point (110, 5) is local (10, 5) and becomes pixel
    // (20, 10).
    pixel = QPoint(static_cast<int>(std::lround(local.x() * ratio)),
                   static_cast<int>(std::lround(local.y() * ratio)));
    // Rounding, or a picture smaller than its geometry implies, can lead past the last pixel.
    return picture.valid(pixel);
}

QColor ScreenSnapshot::ColorAt(int screen, const QPoint& point) const
{
    QPoint pixel;
    if (!PixelOf(screen, point, pixel))
        return {};
    return m_pictures.at(screen).pixelColor(pixel);
}

QPixmap ScreenSnapshot::Area(int screen, const QPoint& topLeft, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return {};
    QImage result(width, height, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QPoint pixel;
            // Points without a pixel are skipped and keep the transparent fill, so the result has
            // the requested size even across an edge.
            if (PixelOf(screen, topLeft + QPoint(x, y), pixel))
                result.setPixel(x, y, m_pictures.at(screen).pixel(pixel));
        }
    }
    return QPixmap::fromImage(result);
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
