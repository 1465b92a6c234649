#pragma once

// What the preview tests share: the processing runtime, test pictures, a store that records its calls, a
// requester that records its deliveries and a bounded wait on the event loop.

#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequester.h>

#include <exiv2/exiv2.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

using Zelbor::Testing::StartRuntime;
using Zelbor::Testing::WaitFor;

// Runs the event loop for the time given.
inline void RunEventsFor(int ms)
{
    WaitFor([] { return false; }, ms);
}

// A picture whose columns differ: blue is the column modulo 256, green the column divided by 256.
inline QImage ColumnImage(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(200, x / 256, x % 256, 255));
    return image;
}

inline std::vector<unsigned char> JpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Writes a JPEG of the picture, with an Exif thumbnail when one is given.
inline bool WriteJpeg(const QString& path, const QImage& image, const QImage& thumbnail = QImage())
{
    if (!image.save(path, "JPG", 90))
        return false;
    if (thumbnail.isNull())
        return true;
    const std::vector<unsigned char> bytes = JpegBytes(thumbnail);
    Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    Exiv2::ExifData& exif = file->exifData();
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(1);
    Exiv2::ExifThumb(exif).setJpegThumbnail(bytes.data(), static_cast<long>(bytes.size()));
    file->writeMetadata();
    return true;
}

// A store that keeps what it is given and counts the calls.
class RecordingSource : public RudidUtil::IPreviewSimpleSource
{
public:
    void AddPreviewCache(const CacheItems& items) const override { added.push_back(items); }
    std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>& paths) const override
    {
        std::vector<CachedFrame> found;
        for (const ioPath& path : paths) {
            const auto entry = frames.find(path);
            if (entry != frames.end())
                found.push_back(entry->second);
        }
        return found;
    }
    void DeletePreviewCache(const std::vector<ioPath>& paths) const override { deleted.push_back(paths); }

    mutable std::vector<CacheItems> added;
    mutable std::vector<std::vector<ioPath>> deleted;
    std::map<ioPath, CachedFrame> frames;
};

// Records every delivery.
class RecordingRequester : public PreviewRequester
{
public:
    explicit RecordingRequester(bool nonCached = false) : m_nonCached(nonCached) {}
    void SetPixmap(Mode mode, const QPixmap& pixmap) override
    {
        deliveries.emplace_back(mode, pixmap);
        lastDelivery = std::chrono::steady_clock::now();
    }
    bool NonCachedRequired() const override { return m_nonCached; }

    bool HasFinal() const
    {
        for (const auto& delivery : deliveries)
            if (delivery.first != Preliminary)
                return true;
        return false;
    }
    std::vector<Mode> Modes() const
    {
        std::vector<Mode> modes;
        for (const auto& delivery : deliveries)
            modes.push_back(delivery.first);
        return modes;
    }

    std::vector<std::pair<Mode, QPixmap>> deliveries;
    std::chrono::steady_clock::time_point lastDelivery;

private:
    bool m_nonCached;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
