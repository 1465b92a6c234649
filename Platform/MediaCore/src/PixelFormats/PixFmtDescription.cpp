/*
 * Describes the known pixel formats in one table and works out from it how many bytes a row of a
 * plane takes and how many rows the plane has. Find looks a format up by its number; the size
 * methods then work on the record it returns. The table is searched by halving, so its records
 * must stay in ascending order of format number, and a new format has to be inserted at its place,
 * not appended.
 */
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <algorithm>
#include <cstring>

namespace Zelbor {
namespace Proc {
namespace {

constexpr std::uint32_t ALPHA = PixFmtDescription::FLAG_ALPHA;
constexpr std::uint32_t YUV = PixFmtDescription::FLAG_PLANAR_YUV;
constexpr std::uint32_t PAL = PixFmtDescription::FLAG_PALETTE;

// A palette plane is thus 256 * 4 = 1024 bytes, in a single row.
constexpr std::uint32_t PALETTE_ENTRIES = 256;
constexpr std::uint32_t PALETTE_ENTRY_BYTES = 4;

}  // namespace

// clang-format off
const std::vector<PixFmtDescription> PixFmtDescription::s_pixelFormatRecords = {
    // format            name        comp  shiftW shiftH flags        planes bytes per plane
    {PIX_FMT_YUV420P,   "yuv420p",   3,    1,     1,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_RGB24,     "rgb24",     3,    0,     0,     0,           1,     {3, 0, 0, 0}},
    {PIX_FMT_BGR24,     "bgr24",     3,    0,     0,     0,           1,     {3, 0, 0, 0}},
    {PIX_FMT_YUV422P,   "yuv422p",   3,    1,     0,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUV444P,   "yuv444p",   3,    0,     0,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUV410P,   "yuv410p",   3,    2,     2,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUV411P,   "yuv411p",   3,    2,     0,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_GRAY8,     "gray",      1,    0,     0,     0,           1,     {1, 0, 0, 0}},
    {PIX_FMT_PAL8,      "pal8",      1,    0,     0,     PAL,         2,     {1, 4, 0, 0}},
    {PIX_FMT_YUVJ420P,  "yuvj420p",  3,    1,     1,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUVJ422P,  "yuvj422p",  3,    1,     0,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUVJ444P,  "yuvj444p",  3,    0,     0,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_ARGB,      "argb",      4,    0,     0,     ALPHA,       1,     {4, 0, 0, 0}},
    {PIX_FMT_RGBA,      "rgba",      4,    0,     0,     ALPHA,       1,     {4, 0, 0, 0}},
    {PIX_FMT_ABGR,      "abgr",      4,    0,     0,     ALPHA,       1,     {4, 0, 0, 0}},
    {PIX_FMT_BGRA,      "bgra",      4,    0,     0,     ALPHA,       1,     {4, 0, 0, 0}},
    {PIX_FMT_YUV440P,   "yuv440p",   3,    0,     1,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUVJ440P,  "yuvj440p",  3,    0,     1,     YUV,         3,     {1, 1, 1, 0}},
    {PIX_FMT_YUVA420P,  "yuva420p",  4,    1,     1,     YUV | ALPHA, 4,     {1, 1, 1, 1}},
    {PIX_FMT_GBRP,      "gbrp",      3,    0,     0,     0,           3,     {1, 1, 1, 0}},
    {PIX_FMT_YUVA422P,  "yuva422p",  4,    1,     0,     YUV | ALPHA, 4,     {1, 1, 1, 1}},
    {PIX_FMT_YUVA444P,  "yuva444p",  4,    0,     0,     YUV | ALPHA, 4,     {1, 1, 1, 1}},
    {PIX_FMT_0RGB,      "0rgb",      3,    0,     0,     0,           1,     {4, 0, 0, 0}},
    {PIX_FMT_RGB0,      "rgb0",      3,    0,     0,     0,           1,     {4, 0, 0, 0}},
    {PIX_FMT_0BGR,      "0bgr",      3,    0,     0,     0,           1,     {4, 0, 0, 0}},
    {PIX_FMT_BGR0,      "bgr0",      3,    0,     0,     0,           1,     {4, 0, 0, 0}},
    {PIX_FMT_YUVJ411P,  "yuvj411p",  3,    2,     0,     YUV,         3,     {1, 1, 1, 0}},
};
// clang-format on

const PixFmtDescription* PixFmtDescription::Find(int format)
{
    // lower_bound stops at the first record not below format, which for an unlisted number is the
    // next higher format or the end; hence the test for equality. The pointer returned leads into
    // the static table, so callers must not free it.
    const auto it =
        std::lower_bound(s_pixelFormatRecords.begin(), s_pixelFormatRecords.end(), format,
                         [](const PixFmtDescription& record, int value) { return record.format < value; });
    return it != s_pixelFormatRecords.end() && it->format == format ? &*it : nullptr;
}

std::uint32_t PixFmtDescription::GetPlanWidthSize(std::uint32_t pixels, int plane) const
{
    // Planes the format does not have count as empty, so a caller may ask for a fixed number of
    // planes without checking first.
    if (plane < 0 || plane >= planes)
        return 0;
    // The palette has the same size for any picture, so the width plays no part.
    if ((flags & FLAG_PALETTE) != 0 && plane == 1)
        return PALETTE_ENTRIES * PALETTE_ENTRY_BYTES;
    const int shift = GetPlaneShiftW(plane);
    // Rounded up, so that an odd last pixel still has its chroma sample: 5 pixels with shift 1
    // give (5 + 1) >> 1 = 3, with shift 2 (5 + 3) >> 2 = 2. The sum is made in 64 bits, as it
    // could wrap for widths near the 32-bit limit.
    const std::uint64_t samples = (std::uint64_t{pixels} + ((1u << shift) - 1)) >> shift;
    // Padding bytes count: 5 pixels of bgr0 take 20 bytes though it has three components, while
    // bgr24 takes 15. The result is cut to 32 bits, so a row must stay below 4 GB.
    return static_cast<std::uint32_t>(samples * static_cast<std::uint32_t>(bytesPerPixel[plane]));
}

std::uint32_t PixFmtDescription::GetPlaneHeight(std::uint32_t height, int plane) const
{
    if (plane < 0 || plane >= planes)
        return 0;
    if ((flags & FLAG_PALETTE) != 0 && plane == 1)
        return 1;
    const int shift = GetPlaneShiftH(plane);
    // Rounded up like the width: 1081 rows with shift 1 give 541 chroma rows.
    return static_cast<std::uint32_t>((std::uint64_t{height} + ((1u << shift) - 1)) >> shift);
}

}  // namespace Proc
}  // namespace Zelbor
