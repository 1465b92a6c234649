#pragma once

// Files that look like photos and cannot be opened, for the checks that a failed open leaves the open
// photo alone: a text with an image's name, an empty file, a JPEG and a PNG whose headers claim 40000 x
// 40000 pixels, and a JPEG cut off right after its scan begins.
#include <FormatInfo/Checksum/Crc32.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <vector>

namespace Zelbor {
namespace Testing {

namespace UnreadablePhotosDetail {

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A small baseline JPEG with some detail in it.
inline QByteArray SmallJpeg()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x ^ y) * 3 % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Where the marker (0xFF then the byte) starts in the JPEG, or -1.
inline int MarkerAt(const QByteArray& jpeg, unsigned char marker)
{
    for (int i = 2; i + 1 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == marker)
            return i;
    }
    return -1;
}

}  // namespace UnreadablePhotosDetail

// Text in a file named as a photo.
inline bool WriteNotAPhoto(const QString& path)
{
    return UnreadablePhotosDetail::WriteBytes(path, QByteArray("not a picture at all\n"));
}

// A JPEG whose frame header says 40000 x 40000 pixels over the data of a 96 x 64 picture.
inline bool WriteHugeHeaderJpeg(const QString& path)
{
    QByteArray jpeg = UnreadablePhotosDetail::SmallJpeg();
    const int frame = UnreadablePhotosDetail::MarkerAt(jpeg, 0xC0);
    if (frame < 0 || frame + 9 > jpeg.size())
        return false;
    // Marker, length (2), precision (1), height (2), width (2).
    const char side[2] = {static_cast<char>(40000 >> 8), static_cast<char>(40000 & 0xFF)};
    jpeg[frame + 5] = side[0];
    jpeg[frame + 6] = side[1];
    jpeg[frame + 7] = side[0];
    jpeg[frame + 8] = side[1];
    return UnreadablePhotosDetail::WriteBytes(path, jpeg);
}

// A file of no bytes with an image's name.
inline bool WriteEmptyFile(const QString& path)
{
    return UnreadablePhotosDetail::WriteBytes(path, QByteArray());
}

// A PNG whose header says 40000 x 40000 pixels (its checksum fits) over the data of a 96 x 64 picture.
inline bool WriteHugeHeaderPng(const QString& path)
{
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    // Signature (8), then the header chunk: length (4), "IHDR", width (4), height (4), 5 more bytes, CRC.
    constexpr int type = 12;
    if (png.size() < type + 21 || png.mid(type, 4) != "IHDR")
        return false;
    for (const int at : {type + 4, type + 8}) {
        const quint32 side = 40000;
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>((side >> (24 - 8 * i)) & 0xFF);
    }
    const std::uint32_t crc = RudidUtil::crc32(png.mid(type, 17));
    for (int i = 0; i < 4; ++i)
        png[type + 17 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return UnreadablePhotosDetail::WriteBytes(path, png);
}

// A JPEG cut off a few bytes into its scan: the headers are whole, the picture is not there.
inline bool WriteTruncatedJpeg(const QString& path)
{
    const QByteArray jpeg = UnreadablePhotosDetail::SmallJpeg();
    const int scan = UnreadablePhotosDetail::MarkerAt(jpeg, 0xDA);
    if (scan < 0)
        return false;
    const int length =
        (static_cast<unsigned char>(jpeg[scan + 2]) << 8) | static_cast<unsigned char>(jpeg[scan + 3]);
    return UnreadablePhotosDetail::WriteBytes(path, jpeg.left(scan + 2 + length + 8));
}

}  // namespace Testing
}  // namespace Zelbor
