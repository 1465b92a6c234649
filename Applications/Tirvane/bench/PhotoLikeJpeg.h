// A photo-like picture for the benchmarks that open a photo: smooth gradients under a fine pattern (so
// that the JPEG is of a camera's size for its pixels) and a white disc at a third of its width and height.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace Bench {

// The disc's centre and radii, in fractions of the picture's width and height.
constexpr double PHOTO_DISC_CENTRE = 1.0 / 3;
constexpr double PHOTO_DISC_RADIUS = 1.0 / 8;

inline QImage PhotoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = ((x * 7 + y * 13) ^ (x * y)) & 31;
            row[x] = qRgb((x * 255 / width + grain) & 255, (y * 255 / height + grain) & 255,
                          ((x + y) * 255 / (width + height) + grain) & 255);
        }
    }
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(
        QPoint(static_cast<int>(width * PHOTO_DISC_CENTRE), static_cast<int>(height * PHOTO_DISC_CENTRE)),
        static_cast<int>(width * PHOTO_DISC_RADIUS), static_cast<int>(height * PHOTO_DISC_RADIUS));
    painter.end();
    return image;
}

// Writes the picture as a JPEG of quality 90; whether it was written.
inline bool WritePhotoLikeJpeg(const QString& path, int width, int height)
{
    return PhotoLikePicture(width, height).save(path, "JPEG", 90);
}

}  // namespace Bench
}  // namespace Tirvane
}  // namespace Zelbor
