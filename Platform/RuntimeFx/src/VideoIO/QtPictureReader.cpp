/*
 * Decodes a picture from a file or from bytes in memory with QImageReader and copies it into a new
 * frame. Both Read overloads only open a Qt device and hand over to ReadWith, which looks at the
 * format, checks the pixel count, decodes and passes the image to ToFrame. A format outside
 * RASTER_FORMATS gives an empty pointer, while a listed one that fails to decode throws, so a
 * caller can tell the two apart.
 */
#include "VideoIO/QtPictureReader.h"

#include "EffectError.h"

#include "VideoIO/PictureDecoder.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// Qt's raster readers; "svg" and "svgz" stay out.
const QSet<QByteArray> RASTER_FORMATS = {"bmp", "cur", "gif", "icns", "ico",  "jpeg", "jpg",  "pbm", "pgm",
                                         "png", "ppm", "tga", "tif",  "tiff", "wbmp", "webp", "xbm", "xpm"};

// The product is taken in 64 bits because 65536 x 65536 already exceeds an int. A size Qt does not
// know is invalid and passes here, so the check before decoding cannot stand alone.
void CheckSize(const QSize& size, const std::string& filename)
{
    if (size.isValid() && std::int64_t{size.width()} * size.height() > PictureDecoder::MAX_PIXELS)
        ThrowEffectError("The picture is too large", filename);
}

SP<Proc::IDataVideo> ToFrame(const QImage& image, const SP<const Proc::IFactoryDataVideo>& frames)
{
    QImage converted;
    int format = Proc::PIX_FMT_RGB24;
    // Alpha is tested before grey, since a grey picture with alpha would lose it in GRAY8.
    if (image.hasAlphaChannel()) {
        // 0xAARRGGBB words: blue, green, red, alpha in memory.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA frames come from little-endian ARGB32 images");
        converted = image.convertToFormat(QImage::Format_ARGB32);
        format = Proc::PIX_FMT_BGRA;
    } else if (image.isGrayscale()) {
        converted = image.convertToFormat(QImage::Format_Grayscale8);
        format = Proc::PIX_FMT_GRAY8;
    } else {
        converted = image.convertToFormat(QImage::Format_RGB888);
    }
    if (converted.isNull())
        ThrowEffectError("Not enough memory to convert the picture", std::string());

    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(converted.width());
    info.height = static_cast<std::uint32_t>(converted.height());
    SP<Proc::IDataVideo> frame = frames->CreateDataVideo(format, &info);
    const Proc::Plane plane = frame->GetPlane(0);
    // Qt pads its rows to four bytes: five RGB888 pixels hold 15 bytes but take 16. Copying the
    // smaller width row by row stays inside both buffers.
    const std::size_t rowBytes =
        std::min<std::size_t>(plane.widthBytes, static_cast<std::size_t>(converted.bytesPerLine()));
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        std::memcpy(plane.GetOffsetPtr(0, y), converted.constScanLine(static_cast<int>(y)), rowBytes);
    return frame;
}

SP<Proc::IDataVideo> ReadWith(QImageReader& reader, const SP<const Proc::IFactoryDataVideo>& frames,
                              const std::string& filename)
{
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !RASTER_FORMATS.contains(format)) {
        VLOG(30) << "No raster reader of Qt takes the data"
                 << (format.isEmpty() ? "" : " (" + format.toStdString() + ")");
        return {};
    }
    // Where the reader can tell the size from the header, an oversized picture is refused before
    // it is decoded.
    CheckSize(reader.size(), filename);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        ThrowEffectError("Cannot read the picture: " + reader.errorString().toStdString(), filename);
    CheckSize(image.size(), filename);
    VLOG(30) << "Read a " << image.width() << "x" << image.height() << " " << format.toStdString()
             << " picture with Qt";
    return ToFrame(image, frames);
}

}  // namespace

SP<Proc::IDataVideo> QtPictureReader::Read(const ioPath& path,
                                           const SP<const Proc::IFactoryDataVideo>& frames)
{
    QFile file(path.innerTo<QString>());
    if (!file.open(QIODevice::ReadOnly))
        ThrowEffectError("Cannot open the picture file", path.utf8string());
    // The reader keeps a plain pointer to the device, so the device is declared first and outlives
    // it.
    QImageReader reader(&file);
    return ReadWith(reader, frames, path.utf8string());
}

SP<Proc::IDataVideo> QtPictureReader::Read(const SP<Proc::IBlob>& data,
                                           const SP<const Proc::IFactoryDataVideo>& frames)
{
    // The length must fit the int below; a longer blob counts as unrecognised, not as an error.
    if (!data || !data->GetData() || data->GetSize() == 0 ||
        data->GetSize() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    // fromRawData does not copy, so the blob must stay alive until ReadWith returns.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data->GetData()),
                                               static_cast<int>(data->GetSize()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadWith(reader, frames, std::string());
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
