#pragma once

// The end-to-end photo: upright 3000 x 2000 (or another size given), stored sideways with Exif orientation 6,
// four flat quadrant colours around a flat centre patch, JPEG quality 95.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <array>
#include <cstdint>

namespace Zelbor {
namespace Testing {

struct QuadrantPhoto
{
    static constexpr int uprightWidth = 3000;
    static constexpr int uprightHeight = 2000;

    // Upright: top left, top right, bottom left, bottom right, then the centre patch.
    static std::array<QColor, 5> Colours()
    {
        return {QColor(200, 40, 40), QColor(40, 170, 60), QColor(40, 70, 200), QColor(230, 210, 40),
                QColor(200, 60, 200)};
    }

    static QImage Upright(int width = uprightWidth, int height = uprightHeight)
    {
        QImage image(width, height, QImage::Format_RGB32);
        const auto colours = Colours();
        QPainter painter(&image);
        const int w = width / 2;
        const int h = height / 2;
        painter.fillRect(0, 0, w, h, colours[0]);
        painter.fillRect(w, 0, width - w, h, colours[1]);
        painter.fillRect(0, h, w, height - h, colours[2]);
        painter.fillRect(w, h, width - w, height - h, colours[3]);
        painter.fillRect(width * 2 / 5, height * 2 / 5, width / 5, height / 5, colours[4]);
        return image;
    }

    // Writes the sideways JPEG with orientation 6 (turn a quarter clockwise to show); false on failure.
    static bool Write(const QString& path, int width = uprightWidth, int height = uprightHeight)
    {
        const QImage stored = Upright(width, height).transformed(QTransform().rotate(-90));
        if (!stored.save(path, "JPEG", 95))
            return false;
        try {
            auto file = Exiv2::ImageFactory::open(path.toStdString());
            file->readMetadata();
            Exiv2::ExifData exif;
            exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(6);
            exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(stored.width());
            exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(stored.height());
            file->setExifData(exif);
            file->writeMetadata();
        } catch (const Exiv2::Error&) {
            return false;
        }
        return true;
    }
};

}  // namespace Testing
}  // namespace Zelbor
