#pragma once

#include <Desktop/DesktopExport.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// The screens as they looked at one moment, read later pixel by pixel. A screen pick takes one before it
// covers the screens with its own windows: without a compositor those windows are opaque to a live grab,
// which would then read the pick's own windows instead of what lies beneath them.
// Screens and points follow ScreenGrab.h: numbered as QGuiApplication::screens() lists them, global
// coordinates in device-independent pixels.
class DESKTOP_EXPORT ScreenSnapshot
{
public:
    ScreenSnapshot() = default;
    // One picture per screen with the screen's geometry; a null picture stands for a screen not grabbed.
    ScreenSnapshot(QList<QImage> pictures, QList<QRect> geometries);

    // Grabs every screen now.
    static ScreenSnapshot Take();

    // Whether the screen was grabbed.
    bool Has(int screen) const;
    // The screen's picture (its device pixel ratio set), null for a screen not grabbed.
    QImage Picture(int screen) const;
    // The colour of one pixel; an invalid colour for a screen not grabbed or a point off the screen.
    QColor ColorAt(int screen, const QPoint& point) const;
    // The area as an ARGB32 pixmap of exactly width by height, transparent where the screen has no pixels;
    // a width or height of 0 or less gives a null pixmap.
    QPixmap Area(int screen, const QPoint& topLeft, int width, int height) const;

private:
    // The picture's pixel under a global point, or false when there is none.
    bool PixelOf(int screen, const QPoint& point, QPoint& pixel) const;

    QList<QImage> m_pictures;
    QList<QRect> m_geometries;
};

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
