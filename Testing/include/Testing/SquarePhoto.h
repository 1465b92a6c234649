#pragma once

// A photo for the object removal's checks: a left-to-right gradient with seeded noise and a dark square;
// and the mean colour of an area, for telling whether the square's place was filled from around it.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace Zelbor {
namespace Testing {

inline QImage SquarePhoto(int width, int height, const QRect& square)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int t = 255 * x / std::max(1, width - 1);
            const int r = std::clamp(200 - t / 3 + noise(random), 0, 255);
            const int g = std::clamp(120 + t / 4 + noise(random), 0, 255);
            const int b = std::clamp(60 + t / 2 + noise(random), 0, 255);
            image.setPixel(x, y, square.contains(x, y) ? qRgb(16, 16, 16) : qRgb(r, g, b));
        }
    }
    return image;
}

// The mean colour (red, green, blue) of the image's pixels inside the outer rectangle and outside the
// inner one.
inline std::array<double, 3> MeanColour(const QImage& image, const QRect& outer, const QRect& inner = QRect())
{
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int count = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y) || !image.rect().contains(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
            ++count;
        }
    }
    for (double& channel : sum)
        channel /= std::max(1, count);
    return sum;
}

// The largest difference over the channels between the square's mean colour and that of a ring around
// it (from ring to twice ring pixels out).
inline double RingDifference(const QImage& image, const QRect& square, int ring)
{
    const auto inside = MeanColour(image, square);
    const auto around = MeanColour(image, square.adjusted(-2 * ring, -2 * ring, 2 * ring, 2 * ring),
                                   square.adjusted(-ring, -ring, ring, ring));
    double largest = 0.0;
    for (size_t c = 0; c < 3; ++c)
        largest = std::max(largest, std::abs(inside[c] - around[c]));
    return largest;
}

}  // namespace Testing
}  // namespace Zelbor
