/*
 * Finds a picture's dots per inch, either in its Exif tags or in the header of a JPEG, PNG or BMP.
 * FromHeader picks the parser by the first bytes, and each parser reads small pieces at absolute
 * offsets, so the source's position does not change. The values pass through ToDpi, which turns
 * unusable ones into 0, the mark for unknown. Missing or damaged data gives an unknown resolution
 * and no exception.
 */
#include "VideoIO/PictureResolution.h"

#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>

#include <cmath>
#include <cstring>
#include <exception>

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// About 39.37, so 2835 pixels per metre become 72.009 and round to 72 dpi.
constexpr double INCHES_PER_METRE = 1.0 / 0.0254;
constexpr double CENTIMETRES_PER_INCH = 2.54;
// A JPEG is searched for its density up to this many segments.
constexpr int MAX_JPEG_SEGMENTS = 64;
// Like the limit for JPEG, this bounds the number of reads on a file made of many tiny pieces.
constexpr int MAX_PNG_CHUNKS = 256;

// Exif resolution units.
constexpr std::int64_t UNIT_NONE = 1;
// Other values, among them inches (2) and the 0 TagValue gives for a missing unit, are treated as
// inches by FromExif.
constexpr std::int64_t UNIT_CENTIMETRE = 3;

std::uint32_t BigEndian16(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 8) | bytes[1];
}

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Assembled unsigned, since a top byte of 0x80 or more would not fit a signed shift; the result is
// signed because BMP resolutions are.
std::int32_t LittleEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                     (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24));
}

// Rounds to the nearest whole number. Zero, negative values, NaN (which fails both comparisons)
// and anything from 1e9 up give 0, so llround stays within its range.
std::int64_t ToDpi(double value)
{
    return value > 0 && value < 1e9 ? static_cast<std::int64_t>(std::llround(value)) : 0;
}

PictureResolution FromPixelsPerMetre(double x, double y)
{
    return {ToDpi(x / INCHES_PER_METRE), ToDpi(y / INCHES_PER_METRE)};
}

// Markers from SOI on: FF xx with a 16-bit length (which counts itself) up to the first scan.
PictureResolution FromJpeg(PictureSource& source)
{
    // Skips the two bytes of SOI.
    std::int64_t offset = 2;
    for (int segment = 0; segment < MAX_JPEG_SEGMENTS; ++segment) {
        // Marker (2), length (2) and the 14 bytes of a JFIF segment without thumbnail: name at 4,
        // version at 9, units at 11, densities at 12 and 14.
        std::uint8_t head[18] = {};
        const std::size_t got = source.ReadAt(offset, head, sizeof(head));
        if (got < 4 || head[0] != 0xFF)
            return {};
        const std::uint8_t marker = head[1];
        // Start of scan or end of image: compressed data has no lengths to step by.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        const std::uint32_t length = BigEndian16(head + 2);
        // The length includes its own two bytes, so a smaller one is damage.
        if (length < 2)
            return {};
        if (marker == 0xE0 && length >= 16 && got >= sizeof(head) &&
            std::memcmp(head + 4, "JFIF\0", 5) == 0) {
            const std::uint8_t units = head[11];
            const double x = BigEndian16(head + 12);
            const double y = BigEndian16(head + 14);
            if (units == 1)
                return {ToDpi(x), ToDpi(y)};
            if (units == 2)
                return {ToDpi(x * CENTIMETRES_PER_INCH), ToDpi(y * CENTIMETRES_PER_INCH)};
            // Other units, such as 0, give only the pixel aspect, not a density.
            return {};
        }
        // The marker's two bytes are not in the length: a segment of length 16 at offset 2 is
        // followed by one at 20.
        offset += 2 + static_cast<std::int64_t>(length);
    }
    return {};
}

// Chunks after the signature: length, type, data, CRC; pHYs comes before the first IDAT.
PictureResolution FromPng(PictureSource& source)
{
    std::int64_t offset = 8;
    for (int chunk = 0; chunk < MAX_PNG_CHUNKS; ++chunk) {
        // Length (4), type (4) and the nine data bytes of pHYs: x, y and the unit at byte 16.
        std::uint8_t head[17] = {};
        const std::size_t got = source.ReadAt(offset, head, sizeof(head));
        if (got < 8)
            return {};
        const std::uint32_t length = BigEndian32(head);
        if (std::memcmp(head + 4, "IDAT", 4) == 0 || std::memcmp(head + 4, "IEND", 4) == 0)
            return {};
        if (std::memcmp(head + 4, "pHYs", 4) == 0) {
            // Unit 1 is the metre; with any other the numbers tell only the aspect.
            if (length != 9 || got < sizeof(head) || head[16] != 1)
                return {};
            return FromPixelsPerMetre(BigEndian32(head + 8), BigEndian32(head + 12));
        }
        // Length, type and CRC add 12 bytes to the data: IHDR with 13 bytes at offset 8 is
        // followed by a chunk at 33.
        offset += 12 + static_cast<std::int64_t>(length);
    }
    return {};
}

// The info header (40 bytes or more) after the 14-byte file header holds pixels per metre.
PictureResolution FromBmp(PictureSource& source)
{
    // Just long enough to hold the vertical resolution at bytes 42 to 45.
    std::uint8_t head[46] = {};
    if (source.ReadAt(0, head, sizeof(head)) < sizeof(head))
        return {};
    const std::int32_t headerSize = LittleEndian32(head + 14);
    // The older 12-byte header has no resolution fields; a size with the top bit set reads as
    // negative and is refused too.
    if (headerSize < 40)
        return {};
    const std::int32_t x = LittleEndian32(head + 38);
    const std::int32_t y = LittleEndian32(head + 42);
    return FromPixelsPerMetre(x > 0 ? x : 0, y > 0 ? y : 0);
}

// The tag's value as a real number; 0 when it is missing or unreadable.
double TagValue(const Proc::IImageMetadata& metadata, const std::string& tag)
{
    try {
        const Core::Property entry =
            metadata.GetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE, tag);
        if (entry.GetType() != Core::Property::Container || !entry.ChildExists(Proc::IImageMetadata::VALUE))
            return 0;
        const Core::Property::RatioType value = entry[Proc::IImageMetadata::VALUE].GetRatio();
        return value.numerator() > 0 ? static_cast<double>(value.numerator()) / value.denominator() : 0;
    } catch (const std::exception& e) {
        VLOG(30) << "Unreadable Exif " << tag << ": " << e.what();
        return 0;
    }
}

}  // namespace

PictureResolution PictureResolution::FromHeader(PictureSource& source)
{
    std::uint8_t magic[8] = {};
    const std::size_t got = source.ReadAt(0, magic, sizeof(magic));
    static const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return FromJpeg(source);
    if (got == sizeof(magic) && std::memcmp(magic, PNG_SIGNATURE, sizeof(magic)) == 0)
        return FromPng(source);
    if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return FromBmp(source);
    return {};
}

PictureResolution PictureResolution::FromExif(const Proc::IImageMetadata& metadata)
{
    const double x = TagValue(metadata, Proc::IImageMetadata::TAG_XRESOLUTION);
    const double y = TagValue(metadata, Proc::IImageMetadata::TAG_YRESOLUTION);
    // One tag is enough to go on; the missing direction stays 0.
    if (x <= 0 && y <= 0)
        return {};
    const double unit = TagValue(metadata, Proc::IImageMetadata::TAG_RESOLUTION_UOM);
    if (unit == UNIT_NONE)
        return {};
    // 118 dots per centimetre become 299.72, which rounds to 300 dpi.
    if (unit == UNIT_CENTIMETRE)
        return {ToDpi(x * CENTIMETRES_PER_INCH), ToDpi(y * CENTIMETRES_PER_INCH)};
    return {ToDpi(x), ToDpi(y)};
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
