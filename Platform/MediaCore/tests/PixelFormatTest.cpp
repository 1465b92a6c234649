/*
 * One table of expected pixel formats drives most of these checks: the order of the library's
 * records, lookup by number and conversion to and from FFmpeg. Plane sizes and the conversion edge
 * cases use their own literal values. The format column holds the numbers this code base uses,
 * while the ffmpeg column takes its values from the installed libavutil headers, so the two may
 * differ for the same name. A new format needs a row at its place in numeric order, because the
 * first test compares the records by index.
 */
#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace Zelbor::Proc;

namespace {

// Short aliases that keep the rows narrow. Y marks planar YUV only, so gbrp has flags 0 although
// it has three planes.
constexpr std::uint32_t A = PixFmtDescription::FLAG_ALPHA;
constexpr std::uint32_t Y = PixFmtDescription::FLAG_PLANAR_YUV;
constexpr std::uint32_t P = PixFmtDescription::FLAG_PALETTE;

// One expected description. The shifts are base-2 logarithms of the chroma reduction: yuv410p has
// 2 and 2, so its chroma planes have a quarter of the width and height.
struct FormatRow
{
    int format;
    std::string name;
    // Padding bytes do not count: 0rgb has 3 components in 4 bytes per pixel.
    int components;
    int shiftW;
    int shiftH;
    std::uint32_t flags;
    // The palette counts as a plane, which gives pal8 two.
    int planes;
    // Bytes per pixel of each plane, 0 for planes the format lacks. For pal8 the 4 is the size of
    // a palette entry.
    std::array<int, 4> bytes;
    AVPixelFormat ffmpeg;
};

// clang-format off
const std::vector<FormatRow> FORMATS = {
    {0,   "yuv420p",  3, 1, 1, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV420P},
    {2,   "rgb24",    3, 0, 0, 0,     1, {3, 0, 0, 0}, AV_PIX_FMT_RGB24},
    {3,   "bgr24",    3, 0, 0, 0,     1, {3, 0, 0, 0}, AV_PIX_FMT_BGR24},
    {4,   "yuv422p",  3, 1, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV422P},
    {5,   "yuv444p",  3, 0, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV444P},
    {6,   "yuv410p",  3, 2, 2, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV410P},
    {7,   "yuv411p",  3, 2, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV411P},
    {8,   "gray",     1, 0, 0, 0,     1, {1, 0, 0, 0}, AV_PIX_FMT_GRAY8},
    {11,  "pal8",     1, 0, 0, P,     2, {1, 4, 0, 0}, AV_PIX_FMT_PAL8},
    {12,  "yuvj420p", 3, 1, 1, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUVJ420P},
    {13,  "yuvj422p", 3, 1, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUVJ422P},
    {14,  "yuvj444p", 3, 0, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUVJ444P},
    {25,  "argb",     4, 0, 0, A,     1, {4, 0, 0, 0}, AV_PIX_FMT_ARGB},
    {26,  "rgba",     4, 0, 0, A,     1, {4, 0, 0, 0}, AV_PIX_FMT_RGBA},
    {27,  "abgr",     4, 0, 0, A,     1, {4, 0, 0, 0}, AV_PIX_FMT_ABGR},
    {28,  "bgra",     4, 0, 0, A,     1, {4, 0, 0, 0}, AV_PIX_FMT_BGRA},
    {31,  "yuv440p",  3, 0, 1, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUV440P},
    {32,  "yuvj440p", 3, 0, 1, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUVJ440P},
    {33,  "yuva420p", 4, 1, 1, Y | A, 4, {1, 1, 1, 1}, AV_PIX_FMT_YUVA420P},
    {73,  "gbrp",     3, 0, 0, 0,     3, {1, 1, 1, 0}, AV_PIX_FMT_GBRP},
    {80,  "yuva422p", 4, 1, 0, Y | A, 4, {1, 1, 1, 1}, AV_PIX_FMT_YUVA422P},
    {81,  "yuva444p", 4, 0, 0, Y | A, 4, {1, 1, 1, 1}, AV_PIX_FMT_YUVA444P},
    {120, "0rgb",     3, 0, 0, 0,     1, {4, 0, 0, 0}, AV_PIX_FMT_0RGB},
    {121, "rgb0",     3, 0, 0, 0,     1, {4, 0, 0, 0}, AV_PIX_FMT_RGB0},
    {122, "0bgr",     3, 0, 0, 0,     1, {4, 0, 0, 0}, AV_PIX_FMT_0BGR},
    {123, "bgr0",     3, 0, 0, 0,     1, {4, 0, 0, 0}, AV_PIX_FMT_BGR0},
    {140, "yuvj411p", 3, 2, 0, Y,     3, {1, 1, 1, 0}, AV_PIX_FMT_YUVJ411P},
};
// clang-format on

}  // namespace

TEST(PixFmtDescriptionTest, TableHoldsEveryFormatInNumericOrder)
{
    const auto& records = PixFmtDescription::s_pixelFormatRecords;
    // Must be fatal, since the loop indexes the records by the table's size.
    ASSERT_EQ(records.size(), FORMATS.size());
    for (std::size_t i = 0; i < FORMATS.size(); ++i)
        EXPECT_EQ(records[i].format, FORMATS[i].format) << "record " << i;
}

TEST(PixFmtDescriptionTest, DescribesEveryFormat)
{
    for (const FormatRow& row : FORMATS) {
        SCOPED_TRACE(row.name);
        const PixFmtDescription* description = PixFmtDescription::Find(row.format);
        // Stops the test before a null description is dereferenced; the rows after it are then not
        // checked.
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->format, row.format);
        EXPECT_EQ(std::string(description->name), row.name);
        EXPECT_EQ(description->components, row.components);
        EXPECT_EQ(description->log2ChromaW, row.shiftW);
        EXPECT_EQ(description->log2ChromaH, row.shiftH);
        EXPECT_EQ(description->flags, row.flags);
        EXPECT_EQ(description->planes, row.planes);
        EXPECT_EQ(description->bytesPerPixel, row.bytes);
        EXPECT_EQ(description->HasAlpha(), (row.flags & A) != 0);
    }
}

TEST(PixFmtDescriptionTest, UnknownFormatsAreNotFound)
{
    // Values from the gaps between table numbers, such as 1, 9 and 72, as well as below the first
    // and past the last.
    for (int format : {-1, 1, 9, 10, 15, 29, 72, 124, 139, 141, 1000})
        EXPECT_EQ(PixFmtDescription::Find(format), nullptr) << format;
}

// Chroma sizes round up, so an odd picture keeps its last column and row: 17 pixels at shift 1
// give (17 + 1) >> 1 = 9, and at shift 2 give (17 + 3) >> 2 = 5. The alpha plane of yuva420p stays
// at the full 17.
TEST(PixFmtDescriptionTest, PlaneSizesRoundChromaUp)
{
    struct Case
    {
        int format;
        // Passed as the width and as the height, so one case covers both directions.
        std::uint32_t pixels;
        int plane;
        std::uint32_t widthBytes;
        std::uint32_t rows;
    };
    // A plane the format lacks measures 0 by 0. The palette of pal8 is one row of 256 * 4 = 1024
    // bytes whatever the picture size, even for 0 pixels.
    const Case cases[] = {
        {PIX_FMT_YUV420P, 17, 0, 17, 17}, {PIX_FMT_YUV420P, 17, 1, 9, 9},    {PIX_FMT_YUV420P, 17, 2, 9, 9},
        {PIX_FMT_YUV420P, 17, 3, 0, 0},   {PIX_FMT_YUV420P, 0, 1, 0, 0},     {PIX_FMT_YUV422P, 17, 1, 9, 17},
        {PIX_FMT_YUV440P, 17, 1, 17, 9},  {PIX_FMT_YUV410P, 17, 1, 5, 5},    {PIX_FMT_YUV410P, 16, 2, 4, 4},
        {PIX_FMT_YUV411P, 17, 1, 5, 17},  {PIX_FMT_YUVA420P, 17, 3, 17, 17}, {PIX_FMT_BGRA, 3, 0, 12, 3},
        {PIX_FMT_RGB24, 5, 0, 15, 5},     {PIX_FMT_RGB24, 5, 1, 0, 0},       {PIX_FMT_GBRP, 7, 2, 7, 7},
        {PIX_FMT_PAL8, 5, 0, 5, 5},       {PIX_FMT_PAL8, 5, 1, 1024, 1},     {PIX_FMT_PAL8, 0, 1, 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.format << ", " << c.pixels << " pixels, plane " << c.plane);
        const PixFmtDescription* description = PixFmtDescription::Find(c.format);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->GetPlanWidthSize(c.pixels, c.plane), c.widthBytes);
        EXPECT_EQ(description->GetPlaneHeight(c.pixels, c.plane), c.rows);
    }
}

TEST(PixFmtDescriptionTest, ConvertsToTheInstalledFFmpegByName)
{
    for (const FormatRow& row : FORMATS) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToFFmpegPixelFormat(row.format), static_cast<int>(row.ffmpeg));
        EXPECT_EQ(FromFFmpegPixelFormat(static_cast<int>(row.ffmpeg)), row.format);
        // The round trip would fail if two formats shared one FFmpeg number.
        EXPECT_EQ(FromFFmpegPixelFormat(ToFFmpegPixelFormat(row.format)), row.format);
    }
}

#if LIBAVUTIL_VERSION_MAJOR == 57
// FFmpeg 5 dropped formats before these, so their numbers moved.
TEST(PixFmtDescriptionTest, ShiftedNumbersOfFFmpeg5)
{
    // Here gbrp is 73 in the table but 71 in FFmpeg. The shift makes 121 mean rgb0 on one side and
    // bgr0 on the other, so passing a number on unconverted would swap channels without an error.
    EXPECT_EQ(ToFFmpegPixelFormat(PIX_FMT_GBRP), 71);
    EXPECT_EQ(ToFFmpegPixelFormat(PIX_FMT_YUVA444P), 79);
    EXPECT_EQ(ToFFmpegPixelFormat(PIX_FMT_RGB0), 119);
    EXPECT_EQ(ToFFmpegPixelFormat(PIX_FMT_BGR0), 121);
    EXPECT_EQ(FromFFmpegPixelFormat(121), PIX_FMT_BGR0);
    EXPECT_EQ(FromFFmpegPixelFormat(0), PIX_FMT_YUV420P);
}
#endif

TEST(PixFmtDescriptionTest, UnknownFormatsDoNotConvert)
{
    EXPECT_EQ(ToFFmpegPixelFormat(1), -1);
    EXPECT_EQ(ToFFmpegPixelFormat(-1), -1);
    // A real FFmpeg format that has no row in the table, so it is refused like an invalid number.
    EXPECT_EQ(FromFFmpegPixelFormat(AV_PIX_FMT_NV12), -1);
    EXPECT_EQ(FromFFmpegPixelFormat(-1), -1);
    EXPECT_EQ(FromFFmpegPixelFormat(100000), -1);
}
