/*
 * Converts a video frame into a newly allocated QImage that shares no memory with the frame.
 * ConvertFrameToImage goes from the simplest case to the most general: a plain row copy where
 * QImage has the same layout, then a table of packed byte orders, then palette and planar RGB
 * frames, and last planar YUV. The converters check that the planes cover the picture before they
 * allocate, and they address rows one by one, so padding at the end of a row never gets into the
 * picture. What cannot be converted gives a null picture.
 */
#include "Images/FrameConverters.h"

#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <glog/logging.h>

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Format_ARGB32 and Format_RGB32 hold their words as bytes B, G, R, A only on little-endian machines.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "frame and picture layouts are matched for little-endian");

namespace Zelbor {
namespace Util {
namespace Details {
namespace {

using Proc::ConstPlane;

// One row of a packed format of N bytes a pixel to B, G, R, A; A < 0 means no alpha (0xFF written).
template <int N, int R, int G, int B, int A>
void PackedRow(const std::uint8_t* const* src, std::uint8_t* dst, std::uint32_t width)
{
    const std::uint8_t* s = src[0];
    // With the PIX_FMT_ARGB arguments <4, 1, 2, 3, 0>, the source bytes 10 20 30 40 (A, R, G, B)
    // are written as 40 30 20 10 (B, G, R, A).
    for (std::uint32_t x = 0; x < width; ++x, s += N, dst += 4) {
        dst[0] = s[B];
        dst[1] = s[G];
        dst[2] = s[R];
        // Decided at compile time, so that with A = -1 no code is generated that reads the byte
        // before the pixel.
        if constexpr (A >= 0)
            dst[3] = s[A];
        else
            dst[3] = 0xFF;
    }
}

using RowFunction = void (*)(const std::uint8_t* const* src, std::uint8_t* dst, std::uint32_t width);

struct PackedFormat
{
    int format;
    // Has to agree with the A argument of the row function, because it picks the format of the
    // picture that the row is written into.
    bool alpha;
    RowFunction row;
};

// The first template argument has to match the pixel size that ConvertPacked assumes: 3 bytes for
// PIX_FMT_BGR24 and 4 for the other entries.
const PackedFormat PACKED_FORMATS[] = {
    {Proc::PIX_FMT_BGR24, false, &PackedRow<3, 2, 1, 0, -1>},
    {Proc::PIX_FMT_ARGB, true, &PackedRow<4, 1, 2, 3, 0>},
    {Proc::PIX_FMT_RGBA, true, &PackedRow<4, 0, 1, 2, 3>},
    {Proc::PIX_FMT_ABGR, true, &PackedRow<4, 3, 2, 1, 0>},
    {Proc::PIX_FMT_0RGB, false, &PackedRow<4, 1, 2, 3, -1>},
    {Proc::PIX_FMT_RGB0, false, &PackedRow<4, 0, 1, 2, -1>},
    {Proc::PIX_FMT_0BGR, false, &PackedRow<4, 3, 2, 1, -1>},
};

const PackedFormat* FindPacked(int format)
{
    for (const PackedFormat& packed : PACKED_FORMATS) {
        if (packed.format == format)
            return &packed;
    }
    return nullptr;
}

// Guards the raw pointer reads of the converters. The width is in bytes, not pixels: 10 pixels of
// a 4-byte format need widthBytes of at least 40.
bool PlaneCovers(const ConstPlane& plane, std::uint32_t widthBytes, std::uint32_t rows)
{
    return plane.data != nullptr && plane.widthBytes >= widthBytes && plane.rows >= rows;
}

QImage CopyRows(const ConstPlane& plane, std::uint32_t width, std::uint32_t height, int bytesPerPixel,
                QImage::Format format)
{
    const std::uint32_t rowBytes = width * static_cast<std::uint32_t>(bytesPerPixel);
    if (!PlaneCovers(plane, rowBytes, height))
        return QImage();
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    // QImage reports a failed allocation by being null; scanLine must not be written through then.
    if (image.isNull())
        return image;
    // Copied by row because the two sides may pad differently: 5 pixels of 3 bytes fill 15 bytes,
    // but QImage starts its rows 16 bytes apart.
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), plane.GetOffsetPtr(0, y), rowBytes);
    return image;
}

QImage ConvertPacked(const Proc::IDataVideo& frame, const PackedFormat& packed, std::uint32_t width,
                     std::uint32_t height)
{
    const ConstPlane plane = frame.GetPlane(0);
    const std::uint32_t bytes = packed.format == Proc::PIX_FMT_BGR24 ? 3 : 4;
    if (!PlaneCovers(plane, width * bytes, height))
        return QImage();
    // Both formats take 4 bytes a pixel in the same order, so one row function serves either;
    // Format_RGB32 expects the 0xFF that rows without alpha write.
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 packed.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* src[1] = {plane.GetOffsetPtr(0, y)};
        packed.row(src, image.scanLine(static_cast<int>(y)), width);
    }
    return image;
}

// Palette entries are 32-bit words 0xAARRGGBB, as QRgb.
QImage ConvertPal8(const Proc::IDataVideo& frame, std::uint32_t width, std::uint32_t height)
{
    const ConstPlane indices = frame.GetPlane(0);
    const ConstPlane palette = frame.GetPlane(1);
    // A full palette of 256 entries is required in one row of 1024 bytes. Any index byte then
    // stays inside the colour table, and the pixel loop needs no check.
    if (!PlaneCovers(indices, width, height) || palette.data == nullptr || palette.widthBytes < 256 * 4)
        return QImage();
    QRgb colors[256];
    // The copy gives properly aligned words, whatever the alignment of the palette plane.
    std::memcpy(colors, palette.data, sizeof(colors));
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* src = indices.GetOffsetPtr(0, y);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::uint32_t x = 0; x < width; ++x)
            dst[x] = colors[src[x]];
    }
    return image;
}

inline std::uint8_t Clamp(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// BT.601 in 8-bit fixed point: limited range (16..235 luma) or full range (the "yuvj" formats).
struct YuvCoefficients
{
    int yOffset;
    // This and the factors below are multiplied by 256: 298 stands for about 1.164, which
    // stretches luma 16..235 to 0..255.
    int yScale;
    int rv;
    // The two green factors are stored as positive numbers and subtracted in YuvRow.
    int gu;
    int gv;
    int bu;
};

constexpr YuvCoefficients LIMITED_RANGE = {16, 298, 409, 100, 208, 516};
constexpr YuvCoefficients FULL_RANGE = {0, 256, 359, 88, 183, 454};

// Converts one row. In limited range, luma 235 with both chroma samples at 128 gives c = 298 * 219
// + 128 = 65390, and 65390 >> 8 is 255, so the pixel is white; luma 16 gives 128 >> 8, which is 0.
void YuvRow(const std::uint8_t* yRow, const std::uint8_t* uRow, const std::uint8_t* vRow,
            const std::uint8_t* aRow, int log2ChromaW, const YuvCoefficients& k, std::uint8_t* dst,
            std::uint32_t width)
{
    for (std::uint32_t x = 0; x < width; ++x, dst += 4) {
        // With log2ChromaW = 1, pixels 4 and 5 both use chroma sample 2.
        const std::uint32_t cx = x >> log2ChromaW;
        // The added 128 is half of 256, so the shifts below round to nearest. It sits in c because
        // all three channels start from there.
        const int c = k.yScale * (yRow[x] - k.yOffset) + 128;
        const int d = uRow[cx] - 128;
        const int e = vRow[cx] - 128;
        // Extreme chroma leaves the byte range: limited-range luma 16 with a U sample of 0 gives
        // (128 - 516 * 128) >> 8 = -258, which Clamp turns into 0.
        dst[0] = Clamp((c + k.bu * d) >> 8);
        dst[1] = Clamp((c - k.gu * d - k.gv * e) >> 8);
        dst[2] = Clamp((c + k.rv * e) >> 8);
        dst[3] = aRow != nullptr ? aRow[x] : 0xFF;
    }
}

QImage ConvertPlanarYuv(const Proc::IDataVideo& frame, const Proc::PixFmtDescription& description,
                        std::uint32_t width, std::uint32_t height)
{
    const ConstPlane luma = frame.GetPlane(0);
    const ConstPlane u = frame.GetPlane(1);
    const ConstPlane v = frame.GetPlane(2);
    // Rounded up so that an odd last column has its sample: width 5 with log2ChromaW = 1 gives 3,
    // and pixel 4 reads sample 2.
    const std::uint32_t chromaWidth =
        (width + (1u << description.log2ChromaW) - 1) >> description.log2ChromaW;
    const std::uint32_t chromaHeight =
        (height + (1u << description.log2ChromaH) - 1) >> description.log2ChromaH;
    if (!PlaneCovers(luma, width, height) || !PlaneCovers(u, chromaWidth, chromaHeight) ||
        !PlaneCovers(v, chromaWidth, chromaHeight))
        return QImage();
    // Its data pointer doubles as the flag for alpha further down: it selects the picture format
    // and whether YuvRow gets an alpha row.
    ConstPlane alpha;
    if (description.HasAlpha() && description.planes > 3) {
        alpha = frame.GetPlane(3);
        if (!PlaneCovers(alpha, width, height))
            return QImage();
    }
    // The range is told from the name of the format alone; names that do not start with "yuvj" are
    // taken as limited range.
    const bool fullRange = std::strncmp(description.name, "yuvj", 4) == 0;
    const YuvCoefficients& k = fullRange ? FULL_RANGE : LIMITED_RANGE;

    QImage image(static_cast<int>(width), static_cast<int>(height),
                 alpha.data != nullptr ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (std::uint32_t y = 0; y < height; ++y) {
        // With log2ChromaH = 1 two neighbouring rows read the same chroma row, so nothing is
        // interpolated between samples.
        const std::uint32_t cy = y >> description.log2ChromaH;
        YuvRow(luma.GetOffsetPtr(0, y), u.GetOffsetPtr(0, cy), v.GetOffsetPtr(0, cy),
               alpha.data != nullptr ? alpha.GetOffsetPtr(0, y) : nullptr, description.log2ChromaW, k,
               image.scanLine(static_cast<int>(y)), width);
    }
    return image;
}

// Planes G, B, R.
QImage ConvertGbrp(const Proc::IDataVideo& frame, std::uint32_t width, std::uint32_t height)
{
    const ConstPlane g = frame.GetPlane(0);
    const ConstPlane b = frame.GetPlane(1);
    const ConstPlane r = frame.GetPlane(2);
    if (!PlaneCovers(g, width, height) || !PlaneCovers(b, width, height) || !PlaneCovers(r, width, height))
        return QImage();
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* gRow = g.GetOffsetPtr(0, y);
        const std::uint8_t* bRow = b.GetOffsetPtr(0, y);
        const std::uint8_t* rRow = r.GetOffsetPtr(0, y);
        std::uint8_t* dst = image.scanLine(static_cast<int>(y));
        for (std::uint32_t x = 0; x < width; ++x, dst += 4) {
            dst[0] = bRow[x];
            dst[1] = gRow[x];
            dst[2] = rRow[x];
            dst[3] = 0xFF;
        }
    }
    return image;
}

}  // namespace

QImage ConvertFrameToImage(const Proc::IDataVideo& frame)
{
    const Conf::FrameInfo* info = frame.GetFrameInfo();
    if (info == nullptr || info->width == 0 || info->height == 0)
        return QImage();
    const std::uint32_t width = info->width;
    const std::uint32_t height = info->height;
    const int format = frame.GetPixelFormat();

    // FrameToImage first tries to share frames of these formats, so from there they arrive only
    // when their rows do not suit QImage.
    const QImage::Format direct = ImageUtils::ImageFormatForPixelFormat(format);
    if (direct != QImage::Format_Invalid) {
        // Must cover whatever formats ImageFormatForPixelFormat can return; anything but RGB888
        // and Grayscale8 counts as 4 bytes.
        const int bytesPerPixel =
            direct == QImage::Format_RGB888 ? 3 : (direct == QImage::Format_Grayscale8 ? 1 : 4);
        return CopyRows(frame.GetPlane(0), width, height, bytesPerPixel, direct);
    }
    if (const PackedFormat* packed = FindPacked(format))
        return ConvertPacked(frame, *packed, width, height);
    if (format == Proc::PIX_FMT_PAL8)
        return ConvertPal8(frame, width, height);
    if (format == Proc::PIX_FMT_GBRP)
        return ConvertGbrp(frame, width, height);

    // The general case comes last. At least three planes are required because ConvertPlanarYuv
    // reads planes 0 to 2 without asking again.
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    if (description != nullptr && (description->flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0 &&
        description->planes >= 3)
        return ConvertPlanarYuv(frame, *description, width, height);

    // Reached only for formats without a converter; a known format with missing or short planes
    // returns null earlier, without this warning.
    LOG(WARNING) << "No conversion of frames of pixel format " << format << " to pictures";
    return QImage();
}

}  // namespace Details
}  // namespace Util
}  // namespace Zelbor
