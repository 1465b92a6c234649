/*
 * Checks a background image path and returns it in absolute form if it names a non-empty file
 * within the size limit that Qt can decode, or else an empty string.
 */
#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

QString ProjectBackgroundFile::Accept(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists() || !info.isFile() || info.size() <= 0 || info.size() > MAX_BYTES)
        return QString();
    QImageReader reader(info.absoluteFilePath());
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return QString();
    // canRead() can still be true for damaged data, so the image is decoded.
    const QImage image = reader.read();
    return image.isNull() ? QString() : info.absoluteFilePath();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
