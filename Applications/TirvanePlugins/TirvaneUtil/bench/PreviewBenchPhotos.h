#pragma once

// The photos the thumbnail benchmarks share: 100 JPEGs of 24 megapixels (four distinct pictures copied to
// 100 files), written once per process into a temporary folder; writing them is not measured.

#include "BenchApplication.h"

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace BenchPhotos {

inline constexpr int PHOTO_WIDTH = 6000;
inline constexpr int PHOTO_HEIGHT = 4000;
inline constexpr int PHOTOS = 100;
inline constexpr int DISTINCT = 4;
inline constexpr int THUMB_WIDTH = 160;
inline constexpr int THUMB_HEIGHT = 120;

// A store that keeps nothing, as the editing window's.
class NoStore : public RudidUtil::IPreviewSimpleSource
{
public:
    void AddPreviewCache(const CacheItems&) const override {}
    std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>&) const override { return {}; }
    void DeletePreviewCache(const std::vector<ioPath>&) const override {}
};

inline QImage Photo(int seed)
{
    QImage image(PHOTO_WIDTH, PHOTO_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < PHOTO_HEIGHT; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PHOTO_WIDTH; ++x)
            row[x] = qRgb((x / 7 + seed * 40) & 255, (y / 5 + x / 50) & 255, ((x ^ y) / 9 + seed * 13) & 255);
    }
    return image;
}

struct Fixture
{
    Fixture()
    {
        StartBenchApplication();

        std::vector<QString> originals;
        for (int seed = 0; seed < DISTINCT; ++seed) {
            originals.push_back(folder.filePath(QStringLiteral("original%1.jpg").arg(seed)));
            Photo(seed).save(originals.back(), "JPG", 90);
        }
        for (int i = 0; i < PHOTOS; ++i) {
            const QString path =
                folder.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile::copy(originals[i % DISTINCT], path);
            paths.push_back(path);
        }
    }

    QTemporaryDir folder;
    std::vector<QString> paths;
};

inline Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

}  // namespace BenchPhotos
}  // namespace Tirvane
}  // namespace Zelbor
