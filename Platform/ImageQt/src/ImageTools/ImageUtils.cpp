/*
 * Loads pictures from files or memory into QImage, QPixmap or a video frame. The path loaders all
 * end in a QImageReader: the plain ones find the format from the content, the suffix variants try
 * the file name's format first and fall back to the content. A failed load comes back as a null
 * picture, pixmap or frame, so callers have to test the result.
 */
#include <ImageQt/ImageTools/ImageUtils.h>

#include <ImageQt/Images/ImageUtils.h>

#include <glog/logging.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace Zelbor {
namespace RudidUtil {
namespace {

QImage Read(QImageReader& reader, const QString& source)
{
    // Must be set before the read: the reader then applies the orientation stored with the
    // picture, so a photo taken sideways comes out upright.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image))
        LOG(WARNING) << "Cannot read image " << source.toStdString() << ": "
                     << reader.errorString().toStdString();
    return image;
}

}  // namespace

SP<Proc::IDataVideo> ImageUtils::ImageToFrame(const QImage& image,
                                              const SP<const Proc::IFactoryDataVideo>& factory)
{
    return Util::ImageUtils::ImageToFrame(image, factory);
}

QImage ImageUtils::LoadImage(const QString& path)
{
    QImageReader reader(path);
    // The file name is ignored here, so a png saved under a .jpeg name still loads.
    reader.setDecideFormatFromContent(true);
    return Read(reader, "\"" + path + "\"");
}

QPixmap ImageUtils::LoadPixmap(const QString& path)
{
    const QImage image = LoadImage(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap ImageUtils::LoadPixmapBySuffix(const QString& path)
{
    const QImage image = LoadImageBySuffix(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage ImageUtils::LoadImageBySuffix(const QString& path)
{
    // "photo.JPG" gives "jpg"; a name without a suffix gives an empty format and goes straight to
    // LoadImage.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!format.isEmpty()) {
        // Without detection the reader asks only the built-in handler or the one plug-in of this
        // format; with it, every image plug-in would be loaded and asked first.
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        QImage image;
        if (reader.read(&image))
            return image;
    }
    // The first attempt fails silently; a warning is logged only if this one fails too.
    return LoadImage(path);
}

QPixmap ImageUtils::LoadPixmap(const QByteArray& data)
{
    if (data.isEmpty())
        return QPixmap();
    // Declared before the reader, which keeps a pointer to it and so must be destroyed first.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = Read(reader, QStringLiteral("from memory"));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

SP<Proc::IDataVideo> ImageUtils::LoadFrame(const QString& path,
                                           const SP<const Proc::IFactoryDataVideo>& factory)
{
    const QImage image = LoadImage(path);
    return image.isNull() ? nullptr : Util::ImageUtils::ImageToFrame(image, factory);
}

}  // namespace RudidUtil
}  // namespace Zelbor
