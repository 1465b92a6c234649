/*
 * Checks that the project's own pixel conversions between packed RGB formats and planar 4:4:4 YUV
 * give the same bytes as libswscale. For each pair of formats a source frame is filled from a
 * function of plane, pixel and byte, and two SwsConversion objects convert it, one of them
 * switched to act as the reference. The two results are then compared byte by byte, and the first
 * difference is reported together with the source pixel behind it. Pairs marked exhaustive run
 * through every colour in slices, the others through one random frame.
 */
#include "GeometryTestFrames.h"

#include "Geometry/SwsConversion.h"

#include <cstring>
#include <random>
#include <sstream>

using namespace GeometryTesting;
using Zelbor::RuntimeFx::Geometry::SwsConversion;

namespace {

// Fills every plane of frame with value(plane, index of the pixel, byte within the pixel).
void FillFrame(IDataVideo& frame, const std::function<int(int, std::uint32_t, int)>& value)
{
    // Every plane is filled at the full width and height of the frame, so this suits only formats
    // without subsampled planes. The pixel index runs row by row and leaves out any padding at the
    // row ends.
    const PixFmtDescription& description = Describe(frame.GetPixelFormat());
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    for (int p = 0; p < description.planes; ++p) {
        const int bytes = description.bytesPerPixel[p];
        for (std::uint32_t y = 0; y < info.height; ++y) {
            std::uint8_t* row = BytePtr(frame, p, 0, y);
            for (std::uint32_t x = 0; x < info.width; ++x) {
                for (int c = 0; c < bytes; ++c)
                    row[x * bytes + c] = static_cast<std::uint8_t>(value(p, y * info.width + x, c));
            }
        }
    }
}

// The first pixel where the planes of two frames of one format differ, or an empty text.
std::string FirstDifference(const IDataVideo& expected, const IDataVideo& actual, const IDataVideo& source)
{
    const PixFmtDescription& description = Describe(expected.GetPixelFormat());
    const PixFmtDescription& from = Describe(source.GetPixelFormat());
    const Conf::FrameInfo& info = *expected.GetFrameInfo();
    for (int p = 0; p < description.planes; ++p) {
        // Only the bytes of visible pixels are compared, since padding after them may differ
        // between two correct frames.
        const std::uint32_t rowBytes = info.width * static_cast<std::uint32_t>(description.bytesPerPixel[p]);
        for (std::uint32_t y = 0; y < info.height; ++y) {
            const std::uint8_t* want = expected.GetPlane(p).GetOffsetPtr(0, y);
            const std::uint8_t* got = actual.GetPlane(p).GetOffsetPtr(0, y);
            if (std::memcmp(want, got, rowBytes) == 0)
                continue;
            std::uint32_t byte = 0;
            // Needs no bound: memcmp has just found a difference within rowBytes.
            while (want[byte] == got[byte])
                ++byte;
            // Byte 10 of a row with 4 bytes per pixel belongs to pixel 2. The same x serves for
            // the source, because both frames have one size and no subsampling.
            const std::uint32_t x = byte / static_cast<std::uint32_t>(description.bytesPerPixel[p]);
            std::ostringstream text;
            text << "plane " << p << " byte " << byte << " of row " << y << ": libswscale " << int{want[byte]}
                 << ", own " << int{got[byte]} << "; source pixel";
            for (int q = 0; q < from.planes; ++q) {
                for (int c = 0; c < from.bytesPerPixel[q]; ++c)
                    text << " " << int{ByteAt(source, q, x * from.bytesPerPixel[q] + c, y)};
            }
            return text.str();
        }
    }
    return {};
}

struct ConversionCase
{
    int from;
    int to;
    bool exhaustive;  // every combination of the three colour components, else a random sample
};

// gtest uses this to print the parameter, and the assertions add it to their messages.
std::ostream& operator<<(std::ostream& out, const ConversionCase& c)
{
    return out << FormatName(c.from) << " to " << FormatName(c.to) << (c.exhaustive ? " (all)" : "");
}

class Yuv444ConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

// The own kernels against libswscale: the bytes must be the same for every input, alpha included.
// Exhaustive cases go through all 2^24 colours (in slices of 4096 x 256 pixels, the component bytes of
// the pixel index), sampled ones through random pixels of a frame with an odd size.
TEST_P(Yuv444ConversionTest, GivesLibswscalesBytes)
{
    const ConversionCase& c = GetParam();
    // Tells the exhaustive fill whether a colour component is a plane of its own or a byte within
    // the pixel.
    const bool yuvSource = Describe(c.from).planes > 1;
    SwsConversion own;
    SwsConversion reference(true);

    // Both converters read the same source but write to frames of their own, so neither result can
    // hide a fault in the other. An empty text means that they agree.
    const auto check = [&](std::uint32_t width, std::uint32_t height,
                           const std::function<int(int, std::uint32_t, int)>& value) {
        SP<IDataVideo> source = GetRuntime().Frame(c.from, width, height);
        FillFrame(*source, value);
        SP<IDataVideo> expected = GetRuntime().Frame(c.to, width, height);
        SP<IDataVideo> actual = GetRuntime().Frame(c.to, width, height);
        reference.Convert(*source, *expected, false, false);
        own.Convert(*source, *actual, false, false);
        return FirstDifference(*expected, *actual, *source);
    };

    if (c.exhaustive) {
        constexpr std::uint32_t WIDTH = 4096;
        constexpr std::uint32_t ROWS = 256;
        // A slice holds 2^20 pixels, so 16 slices cover the 2^24 colours without one huge frame;
        // slice 3 starts at colour 3145728.
        for (std::uint32_t slice = 0; slice < (1u << 24) / (WIDTH * ROWS); ++slice) {
            const std::uint32_t first = slice * WIDTH * ROWS;
            // Packed sources: the byte within the pixel picks a component of the index (alpha gets a mix);
            // planar sources: the plane does.
            const std::string difference = check(WIDTH, ROWS, [&](int plane, std::uint32_t i, int byte) {
                // Index 0x123456 gives the components 0x56, 0x34 and 0x12. The fourth, alpha, is
                // the top byte of a product that wraps at 32 bits, so it varies from pixel to
                // pixel without multiplying the number of cases.
                const std::uint32_t index = first + i;
                const int part = yuvSource ? plane : byte;
                return part < 3 ? static_cast<int>((index >> (8 * part)) & 0xff)
                                : static_cast<int>((index * 2654435761u) >> 24);
            });
            ASSERT_EQ(difference, "") << c;
        }
        return;
    }
    // The fixed seed makes the sample the same on each run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<int> values(301 * 211 * 4 * 4);
    for (int& v : values)
        v = byte(random);
    // The extremes of every byte appear as well: the first pixels run through 0 and 255 combinations.
    for (int i = 0; i < 16; ++i) {
        // Bit k % 4 of i picks 0 or 255 for a component: i = 5 sets components 0 and 2 to 255 and
        // the others to 0. Each of the 16 patterns fills four neighbouring pixels, 64 in all, over
        // the random values written before.
        for (int k = 0; k < 16; ++k)
            values[static_cast<std::size_t>(i * 16 + k)] = ((i >> (k % 4)) & 1) != 0 ? 255 : 0;
    }
    // Pixel i takes the four values from i * 4 on, so plane 2 of pixel 10 reads entry 42. A width
    // of 301 is no multiple of 4, 8 or 16, which leaves kernels that work in blocks a remainder in
    // each row.
    const std::string difference = check(301, 211, [&](int plane, std::uint32_t i, int b) {
        return values[(static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(plane) + b) %
                      values.size()];
    });
    EXPECT_EQ(difference, "") << c;
}

INSTANTIATE_TEST_SUITE_P(PackedAndYuv444, Yuv444ConversionTest,
                         ::testing::Values(ConversionCase{PIX_FMT_BGRA, PIX_FMT_YUVA444P, true},
                                           ConversionCase{PIX_FMT_YUVA444P, PIX_FMT_BGRA, true},
                                           ConversionCase{PIX_FMT_RGB24, PIX_FMT_YUV444P, true},
                                           ConversionCase{PIX_FMT_YUV444P, PIX_FMT_RGB24, true},
                                           ConversionCase{PIX_FMT_BGRA, PIX_FMT_YUV444P, false},
                                           ConversionCase{PIX_FMT_RGBA, PIX_FMT_YUVA444P, false},
                                           ConversionCase{PIX_FMT_ARGB, PIX_FMT_YUVA444P, false},
                                           ConversionCase{PIX_FMT_ABGR, PIX_FMT_YUVA444P, false},
                                           ConversionCase{PIX_FMT_BGR24, PIX_FMT_YUVA444P, false},
                                           ConversionCase{PIX_FMT_RGB24, PIX_FMT_YUV444P, false},
                                           ConversionCase{PIX_FMT_YUV444P, PIX_FMT_BGRA, false},
                                           ConversionCase{PIX_FMT_YUVA444P, PIX_FMT_RGBA, false},
                                           ConversionCase{PIX_FMT_YUVA444P, PIX_FMT_ARGB, false},
                                           ConversionCase{PIX_FMT_YUVA444P, PIX_FMT_ABGR, false},
                                           ConversionCase{PIX_FMT_YUV444P, PIX_FMT_BGR24, false},
                                           ConversionCase{PIX_FMT_YUV444P, PIX_FMT_RGB24, false}),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             // RGB24 to YUV444P and its reverse are listed both as exhaustive and
                             // as sampled, so the suffix is needed to keep the test names unique.
                             std::ostringstream name;
                             name << FormatName(info.param.from) << "To" << FormatName(info.param.to)
                                  << (info.param.exhaustive ? "All" : "Sample");
                             return name.str();
                         });

}  // namespace
