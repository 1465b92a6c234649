/*
 * Tests JpegDecoder against pictures generated on the spot, so no sample images are needed.
 * MakeJpeg encodes colour ramps computed by SourceColour with libjpeg, the decoder turns the bytes
 * back into a frame, and MeanError recomputes the same ramps to measure how far the frame strays
 * from them. Where two decodes must agree exactly, their rows are compared byte by byte instead.
 * The tests cover full decoding with different thread counts, reading the header, reduced decoding
 * with its stop callback and output formats, and input that must give no frame.
 */
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Jpeg/JpegDecoder.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace Zelbor {
namespace Proc {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Samples
{
    Ycc420,
    Ycc422,
    Ycc444,
    Grey,
    Cmyk,
};

// The colour of the generated picture at (x, y): smooth ramps, as BGR.
void SourceColour(int x, int y, int width, int height, std::uint8_t bgr[3])
{
    // x + y stays below width + height, so blue runs from 40 to at most 199; green and red start
    // at 0 and stop at 254 or lower. Both sides must be above zero, as they are divisors.
    bgr[0] = static_cast<std::uint8_t>(40 + (x + y) * 160 / (width + height));
    bgr[1] = static_cast<std::uint8_t>(y * 255 / height);
    bgr[2] = static_cast<std::uint8_t>(x * 255 / width);
}

// A JPEG of the ramps made with libjpeg, with an Exif segment when exif is not empty.
Bytes MakeJpeg(int width, int height, Samples samples, bool progressive, const Bytes& exif = Bytes())
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so the encoder calls need no
    // result checks.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size libjpeg allocates the output itself and enlarges it as
    // needed; the caller then owns it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    const bool grey = samples == Samples::Grey;
    const bool cmyk = samples == Samples::Cmyk;
    cinfo.input_components = grey ? 1 : cmyk ? 4 : 3;
    // The input colour space must be set before jpeg_set_defaults, which derives the JPEG colour
    // space and the default sampling factors from it.
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (!grey && !cmyk) {
        // Only the luma factors change; both chroma components keep their default of 1x1. Luma 2x2
        // thus gives 4:2:0 with MCUs of 16x16 pixels, 2x1 gives 4:2:2 with 16x8, and 1x1 gives
        // 4:4:4 with 8x8.
        cinfo.comp_info[0].h_samp_factor = samples == Samples::Ycc444 ? 1 : 2;
        cinfo.comp_info[0].v_samp_factor = samples == Samples::Ycc420 ? 2 : 1;
    }
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Extra markers may only be written after jpeg_start_compress and before the first scanline.
    // JPEG_APP0 + 1 is APP1, the segment type that carries Exif.
    if (!exif.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            std::uint8_t bgr[3];
            SourceColour(x, y, width, height, bgr);
            if (grey) {
                // Grey takes the green ramp alone, which is why MeanError has a grey mode that
                // expects this value in all three channels.
                row[x] = bgr[1];
            } else if (cmyk) {
                for (int c = 0; c < 4; ++c)
                    row[4 * x + c] = c < 3 ? bgr[c] : 255;
            } else {
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = bgr[c];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing flushes the last data and stores the final address and length in buffer and size,
    // so neither may be read earlier. The buffer does not belong to cinfo's pools and outlives
    // jpeg_destroy_compress; it is copied and then released with free, matching libjpeg's malloc.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// An Exif segment whose first directory holds only the orientation, in either byte order.
Bytes ExifWithOrientation(int orientation, bool littleEndian)
{
    const auto u16 = [littleEndian](int v) {
        return littleEndian ? Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}
                            : Bytes{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    };
    Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
    const auto append = [&exif](const Bytes& more) { exif.insert(exif.end(), more.begin(), more.end()); };
    append(littleEndian ? Bytes{'I', 'I'} : Bytes{'M', 'M'});
    append(u16(42));
    // The offset of the first directory counts from the byte order mark, not from the Exif prefix,
    // so 8 points just behind this header.
    append(littleEndian ? Bytes{8, 0, 0, 0} : Bytes{0, 0, 0, 8});
    append(u16(1));
    append(u16(0x0112));
    // Type 3 is a 16-bit value and the count is one. The value sits in the first two bytes of the
    // 4-byte value field in either byte order, so two zero bytes pad it: orientation 6 is 06 00 00
    // 00 in Intel order and 00 06 00 00 in Motorola order.
    append(u16(3));
    append(littleEndian ? Bytes{1, 0, 0, 0} : Bytes{0, 0, 0, 1});
    append(u16(orientation));
    append(u16(0));
    append(Bytes{0, 0, 0, 0});
    return exif;
}

SP<IDataVideo> Decode(const Bytes& bytes, int threads)
{
    return JpegDecoder::Decode(bytes.data(), bytes.size(), FactoryDataVideo(), threads);
}

// The mean difference of the frame's colours from the ramps (the frame may be a reduction of them).
double MeanError(const IDataVideo& frame, int width, int height, bool grey)
{
    // Expects four bytes per pixel in plane 0 and a frame that is not empty, since the total is
    // divided by its size.
    const ConstPlane plane = frame.GetPlane(0);
    const std::uint32_t w = frame.GetFrameInfo()->width;
    const std::uint32_t h = frame.GetFrameInfo()->height;
    double total = 0;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t bgr[3];
            // Maps a frame position back to the source picture: in a frame 251 wide made from 1001
            // columns, x = 250 gives 250 * 1001 / 251 = 997. The result stays below width, and for
            // a full-size frame it is x itself.
            SourceColour(static_cast<int>(x * width / w), static_cast<int>(y * height / h), width, height,
                         bgr);
            const std::uint8_t* pixel = plane.GetOffsetPtr(4 * x, y);
            for (int c = 0; c < 3; ++c)
                total += std::abs(pixel[c] - (grey ? bgr[1] : bgr[c]));
            // Alpha is checked apart from the mean, so one wrong value fails the test however
            // small the colour error is.
            EXPECT_EQ(pixel[3], 255) << x << "," << y;
        }
    }
    return total / (3.0 * w * h);
}

bool SamePixels(const IDataVideo& a, const IDataVideo& b)
{
    const ConstPlane pa = a.GetPlane(0);
    const ConstPlane pb = b.GetPlane(0);
    if (pa.rows != pb.rows || pa.widthBytes != pb.widthBytes)
        return false;
    // Compares only the widthBytes of each row, so the two frames may differ in stride and in
    // whatever lies in the padding.
    for (std::uint32_t y = 0; y < pa.rows; ++y) {
        if (std::memcmp(pa.GetOffsetPtr(0, y), pb.GetOffsetPtr(0, y), pa.widthBytes) != 0)
            return false;
    }
    return true;
}

struct LayoutCase
{
    const char* name;
    Samples samples;
    bool progressive;
};

// Every layout decodes to the picture it was made from, and decoding it in bands at once gives exactly
// the pixels of decoding it whole; the height is no multiple of the MCU and gives uneven bands.
TEST(JpegDecoderTest, BandsDecodeExactlyAsOnePass)
{
    // 301 and 1037 both leave a partial MCU at the edge for every layout: 1037 is 64 * 16 + 13 and
    // also 129 * 8 + 5.
    constexpr int WIDTH = 301;
    constexpr int HEIGHT = 1037;
    const LayoutCase cases[] = {
        {"4:2:0", Samples::Ycc420, false},
        {"4:2:2", Samples::Ycc422, false},
        {"4:4:4", Samples::Ycc444, false},
        {"grey", Samples::Grey, false},
        {"4:2:0 progressive", Samples::Ycc420, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeJpeg(WIDTH, HEIGHT, c.samples, c.progressive);
        // The single-threaded decode is the reference. It is first checked against the ramps, so
        // that banded decodes equal to it are known to be right as well, not merely alike.
        const SP<IDataVideo> whole = Decode(bytes, 1);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->GetPixelFormat(), PIX_FMT_BGRA);
        EXPECT_EQ(whole->GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH));
        EXPECT_EQ(whole->GetFrameInfo()->height, static_cast<std::uint32_t>(HEIGHT));
        EXPECT_LT(MeanError(*whole, WIDTH, HEIGHT, c.samples == Samples::Grey), 2.0);
        for (const int threads : {2, 3, 8}) {
            const SP<IDataVideo> banded = Decode(bytes, threads);
            ASSERT_TRUE(banded) << threads;
            EXPECT_TRUE(SamePixels(*whole, *banded)) << threads << " threads";
        }
    }
}

// Pictures of other kinds and damaged data are left to the general decoder: no frame, no exception.
TEST(JpegDecoderTest, OtherOrDamagedPicturesGiveNoFrame)
{
    const Bytes good = MakeJpeg(64, 600, Samples::Ycc420, false);
    const Bytes progressive = MakeJpeg(64, 600, Samples::Ycc420, true);
    // Takes the bytes by value, so good and progressive stay whole for further cuts.
    const auto cut = [](Bytes bytes, double fraction) {
        bytes.resize(static_cast<std::size_t>(bytes.size() * fraction));
        return bytes;
    };
    // Start of image followed by an APP0 marker. The first two generated bytes are 0 and 221,
    // which read as a segment length of 221, so there is a plausible segment before the data stops
    // making sense. The sequence is fixed, so each run sees the same bytes.
    Bytes garbage = {0xFF, 0xD8, 0xFF, 0xE0};
    for (int i = 0; i < 4000; ++i)
        garbage.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"CMYK", MakeJpeg(64, 64, Samples::Cmyk, false)},
        {"cut in the header", cut(good, 0.02)},
        {"cut in the picture", cut(good, 0.6)},
        {"progressive cut in the picture", cut(progressive, 0.6)},
        {"garbage after the markers", garbage},
        {"no JPEG", Bytes{'B', 'M', 0, 0, 0, 0}},
        {"empty", Bytes()},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        for (const int threads : {1, 4}) {
            EXPECT_FALSE(Decode(bytes, threads));
            // 8x8 is within reach of a one-eighth reduction of the 64 pixel wide pictures, so a
            // missing frame is not explained by the wanted size.
            EXPECT_FALSE(JpegDecoder::DecodeReduced(bytes.data(), bytes.size(), FactoryDataVideo(), 8, 8));
        }
    }
}

TEST(JpegDecoderTest, HeaderTellsSizeKindAndExifOrientation)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool supported;
        bool progressive;
        // 0 stands for no usable orientation: it is expected both without Exif and for 9, which
        // lies outside the valid range of 1 to 8.
        int orientation;
    };
    const Case cases[] = {
        {"no Exif", MakeJpeg(40, 30, Samples::Ycc420, false), true, false, 0},
        {"Intel order", MakeJpeg(40, 30, Samples::Ycc420, false, ExifWithOrientation(6, true)), true, false,
         6},
        {"Motorola order", MakeJpeg(40, 30, Samples::Grey, true, ExifWithOrientation(8, false)), true, true,
         8},
        {"out of range", MakeJpeg(40, 30, Samples::Ycc444, false, ExifWithOrientation(9, true)), true, false,
         0},
        {"CMYK", MakeJpeg(40, 30, Samples::Cmyk, false, ExifWithOrientation(3, true)), false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegDecoder::Header header;
        // Reading succeeds for CMYK too, with supported false and the size and orientation still
        // filled in; only data that is no JPEG makes it return false.
        ASSERT_TRUE(JpegDecoder::ReadHeader(c.bytes.data(), c.bytes.size(), header));
        EXPECT_EQ(header.width, 40u);
        EXPECT_EQ(header.height, 30u);
        EXPECT_EQ(header.supported, c.supported);
        EXPECT_EQ(header.progressive, c.progressive);
        EXPECT_EQ(header.orientation, c.orientation);
    }
    JpegDecoder::Header header;
    const Bytes png = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(JpegDecoder::ReadHeader(png.data(), png.size(), header));
}

// The reduction is the largest that still covers the wanted size; sides are rounded up.
TEST(JpegDecoderTest, ReducedPictureCoversTheWantedSize)
{
    const Bytes bytes = MakeJpeg(1001, 601, Samples::Ycc420, false);
    struct Case
    {
        std::uint32_t minWidth, minHeight;
        int denominator;  // 0: none
        std::uint32_t width, height;
    };
    // One eighth of 1001x601 is 125.125x75.125, rounded up to 126x76. Asking for 126x76 is
    // therefore still met by 8, while one more column needs 4. Half size is 501x301, so a height
    // of 302 gets no frame rather than a full-size one.
    const Case cases[] = {
        {100, 50, 8, 126, 76},   {126, 76, 8, 126, 76},   {127, 76, 4, 251, 151},
        {200, 151, 4, 251, 151}, {300, 200, 2, 501, 301}, {501, 302, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minWidth) + "x" + std::to_string(c.minHeight));
        // Starts at a value no case expects, so a denominator left unwritten is noticed.
        int denominator = -1;
        const SP<IDataVideo> frame = JpegDecoder::DecodeReduced(
            bytes.data(), bytes.size(), FactoryDataVideo(), c.minWidth, c.minHeight, &denominator);
        if (c.denominator == 0) {
            EXPECT_FALSE(frame);
            continue;
        }
        ASSERT_TRUE(frame);
        EXPECT_EQ(denominator, c.denominator);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
        // Looser than the bound for full decodes, because a reduced pixel stands for a whole block
        // while MeanError samples one position near its corner. At one eighth, 3.5 rows of offset
        // alone make about 1.5 levels of green.
        EXPECT_LT(MeanError(*frame, 1001, 601, false), 4.0);
    }
}

// A reduced decode whose stop says so ends early and empty (a thumbnail worker ending with the program);
// one whose stop never does decodes as without one. The stop is asked as the rows go.
TEST(JpegDecoderTest, AReducedDecodeEndsEarlyOnceItsStopSaysSo)
{
    const Bytes bytes = MakeJpeg(1001, 601, Samples::Ycc420, false);
    for (const int after : {0, 3, -1}) {
        SCOPED_TRACE(after);
        int asked = 0;
        // Counts its calls and first answers true on call after + 1: with 3, the calls see 0, 1, 2
        // and then 3 >= 3. With -1 it always answers false.
        const std::function<bool()> stop = [&] { return after >= 0 && asked++ >= after; };
        const SP<IDataVideo> frame = JpegDecoder::DecodeReduced(
            bytes.data(), bytes.size(), FactoryDataVideo(), 200, 151, nullptr, PIX_FMT_BGRA, stop);
        if (after >= 0) {
            EXPECT_FALSE(frame);
            // The exact count shows that the decoder keeps asking until it is told to stop, and
            // does not ask again afterwards.
            EXPECT_EQ(asked, after + 1);
            continue;
        }
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, 251u);
        EXPECT_LT(MeanError(*frame, 1001, 601, false), 4.0);
    }
}

// Asked for BGR0, the reduced picture has the BGRA one's bytes (the fourth 255) under that format; any other
// format is refused.
TEST(JpegDecoderTest, ReducedPictureComesInBgraOrBgr0Only)
{
    const Bytes bytes = MakeJpeg(1001, 601, Samples::Ycc420, false);
    const SP<IDataVideo> bgra = JpegDecoder::DecodeReduced(bytes.data(), bytes.size(), FactoryDataVideo(),
                                                           100, 50, nullptr, PIX_FMT_BGRA);
    const SP<IDataVideo> bgr0 = JpegDecoder::DecodeReduced(bytes.data(), bytes.size(), FactoryDataVideo(),
                                                           100, 50, nullptr, PIX_FMT_BGR0);
    ASSERT_TRUE(bgra);
    ASSERT_TRUE(bgr0);
    EXPECT_EQ(bgra->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(bgr0->GetPixelFormat(), PIX_FMT_BGR0);
    // The const reference selects the read-only GetPlane, which returns a ConstPlane.
    const ConstPlane a = static_cast<const IDataVideo&>(*bgra).GetPlane(0);
    const ConstPlane b = static_cast<const IDataVideo&>(*bgr0).GetPlane(0);
    // These must hold before the rows are compared, as the loop uses the row count and width of a
    // for both planes. Each plane keeps its own stride.
    ASSERT_EQ(a.rows, b.rows);
    ASSERT_EQ(a.widthBytes, b.widthBytes);
    for (std::uint32_t row = 0; row < a.rows; ++row)
        ASSERT_EQ(std::memcmp(a.data + row * a.stride, b.data + row * b.stride, a.widthBytes), 0) << row;
    for (const int format : {PIX_FMT_RGBA, PIX_FMT_BGR24, PIX_FMT_GRAY8})
        EXPECT_FALSE(JpegDecoder::DecodeReduced(bytes.data(), bytes.size(), FactoryDataVideo(), 100, 50,
                                                nullptr, format))
            << format;
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
