/*
 * Checks the colour converter against independent colour arithmetic written out in the tests.
 * Quadrants draws a known picture through Encode, Convert runs it through an effect built from
 * settings, and Decode turns pixels of any handled format back into red, green, blue and alpha for
 * comparison. Both directions share one table of packed layouts and the same luma weights, so a
 * format's definition lives in one place. Further tests cover how the target format is chosen from
 * a list, compositing over the pad colour, full-range output and reduction to a palette.
 */
#include "GeometryTestFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace GeometryTesting;

namespace {

// Channels are plain ints, so differences between two colours can be negative. Alpha starts at
// 255, which Decode relies on for GRAY8, where it sets only the three colour channels.
struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Limits first and rounds afterwards, halves going away from zero: 254.5 gives 255 and -3.2 gives
// 0. The result therefore fits a byte without wrapping.
int Clamp(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Byte positions of red, green, blue and alpha (-1 without) in the packed formats.
struct Packed
{
    int format;
    int r;
    int g;
    int b;
    int a;
};

const std::vector<Packed>& PackedFormats()
{
    // The vector is static, so the pointers FindPacked hands out into it stay valid for the whole
    // run.
    static const std::vector<Packed> formats = {{PIX_FMT_RGB24, 0, 1, 2, -1}, {PIX_FMT_BGR24, 2, 1, 0, -1},
                                                {PIX_FMT_ARGB, 1, 2, 3, 0},   {PIX_FMT_RGBA, 0, 1, 2, 3},
                                                {PIX_FMT_ABGR, 3, 2, 1, 0},   {PIX_FMT_BGRA, 2, 1, 0, 3},
                                                {PIX_FMT_0RGB, 1, 2, 3, -1},  {PIX_FMT_RGB0, 0, 1, 2, -1},
                                                {PIX_FMT_0BGR, 3, 2, 1, -1},  {PIX_FMT_BGR0, 2, 1, 0, -1}};
    return formats;
}

// Null means that the format is not one of the packed ones. Encode and Decode use that as their
// first branch and go on to gray, palette and planar layouts.
const Packed* FindPacked(int format)
{
    for (const Packed& packed : PackedFormats()) {
        if (packed.format == format)
            return &packed;
    }
    return nullptr;
}

// These formats spread luma over 0 to 255, while the other YUV formats here use 16 to 235. Encode
// and Decode must both ask this function, or a round trip would shift the brightness.
bool IsFullRange(int format)
{
    return format == PIX_FMT_YUVJ420P || format == PIX_FMT_YUVJ422P || format == PIX_FMT_YUVJ444P ||
           format == PIX_FMT_YUVJ440P || format == PIX_FMT_YUVJ411P;
}

bool IsPalette(int format)
{
    return format == PIX_FMT_PAL8;
}

// The weights add up to 1, so a gray colour maps to its own value. Encode uses this for GRAY8 and
// full-range YUV, and the tests use it for the expected gray.
double Luma(const Rgba& c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Writes the colour at (x, y) by the textbook definition of the format (BT.601 for YUV); PAL8
// pixels get the palette index.
void Encode(IDataVideo& frame, int x, int y, const Rgba& c, int paletteIndex)
{
    const int format = frame.GetPixelFormat();
    const PixFmtDescription& description = Describe(format);
    if (const Packed* packed = FindPacked(format)) {
        // The horizontal offset counts bytes, not pixels: x = 5 in a 4-byte format starts at byte
        // 20.
        std::uint8_t* pixel = BytePtr(frame, 0, x * description.bytesPerPixel[0], y);
        // In formats such as RGB0 the fourth byte belongs to no channel. Filling the pixel with
        // 255 first gives that byte a defined value; formats with alpha overwrite it below.
        if (description.bytesPerPixel[0] == 4)
            std::fill(pixel, pixel + 4, 255);
        pixel[packed->r] = static_cast<std::uint8_t>(c.r);
        pixel[packed->g] = static_cast<std::uint8_t>(c.g);
        pixel[packed->b] = static_cast<std::uint8_t>(c.b);
        if (packed->a >= 0)
            pixel[packed->a] = static_cast<std::uint8_t>(c.a);
        return;
    }
    if (format == PIX_FMT_GRAY8) {
        *BytePtr(frame, 0, x, y) = static_cast<std::uint8_t>(Clamp(Luma(c)));
        return;
    }
    if (IsPalette(format)) {
        *BytePtr(frame, 0, x, y) = static_cast<std::uint8_t>(paletteIndex);
        // The palette is plane 1, with four bytes per entry in the order blue, green, red, alpha,
        // so entry 2 starts at byte 8. Every pixel with the same index rewrites the same entry, so
        // callers must pass one colour per index.
        std::uint8_t* entry = frame.GetPlane(1).data + paletteIndex * 4;
        entry[0] = static_cast<std::uint8_t>(c.b);
        entry[1] = static_cast<std::uint8_t>(c.g);
        entry[2] = static_cast<std::uint8_t>(c.r);
        entry[3] = static_cast<std::uint8_t>(c.a);
        return;
    }
    // The planes are stored in the order green, blue, red, and Decode reads them back in that
    // order.
    if (format == PIX_FMT_GBRP) {
        *BytePtr(frame, 0, x, y) = static_cast<std::uint8_t>(c.g);
        *BytePtr(frame, 1, x, y) = static_cast<std::uint8_t>(c.b);
        *BytePtr(frame, 2, x, y) = static_cast<std::uint8_t>(c.r);
        return;
    }
    double luma = 0;
    double cb = 0;
    double cr = 0;
    if (IsFullRange(format)) {
        // For the colour (200, 40, 60) this gives luma 90.12, cb 111.00 and cr 206.37, stored as
        // 90, 111 and 206.
        luma = Luma(c);
        cb = 128.0 - 0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b;
        cr = 128.0 + 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b;
    } else {
        // White gives 16 + (65.481 + 128.553 + 24.966) = 235 and black gives 16, the two ends of
        // the limited luma range.
        luma = 16.0 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0;
        cb = 128.0 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255.0;
        cr = 128.0 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255.0;
    }
    *BytePtr(frame, 0, x, y) = static_cast<std::uint8_t>(Clamp(luma));
    // Pixels that share a chroma sample all write to it and the last one stays. That loses nothing
    // as long as the shared pixels have one colour, which the 32-pixel quadrants provide.
    const std::uint32_t cx = static_cast<std::uint32_t>(x) >> description.log2ChromaW;
    const std::uint32_t cy = static_cast<std::uint32_t>(y) >> description.log2ChromaH;
    *BytePtr(frame, 1, cx, cy) = static_cast<std::uint8_t>(Clamp(cb));
    *BytePtr(frame, 2, cx, cy) = static_cast<std::uint8_t>(Clamp(cr));
    if (description.planes == 4)
        *BytePtr(frame, 3, x, y) = static_cast<std::uint8_t>(c.a);
}

// The colour at (x, y) by the textbook definition of the format.
Rgba Decode(const IDataVideo& frame, int x, int y)
{
    const int format = frame.GetPixelFormat();
    const PixFmtDescription& description = Describe(format);
    Rgba c;
    if (const Packed* packed = FindPacked(format)) {
        // Reads through the const plane, because the frame is only inspected. Formats without an
        // alpha position come back opaque.
        const std::uint8_t* pixel = frame.GetPlane(0).GetOffsetPtr(x * description.bytesPerPixel[0], y);
        c.r = pixel[packed->r];
        c.g = pixel[packed->g];
        c.b = pixel[packed->b];
        c.a = packed->a >= 0 ? pixel[packed->a] : 255;
        return c;
    }
    if (format == PIX_FMT_GRAY8) {
        c.r = c.g = c.b = ByteAt(frame, 0, x, y);
        return c;
    }
    if (IsPalette(format)) {
        // Looks up the pixel's index in plane 0 and reverses the blue, green, red, alpha order
        // that Encode writes.
        const std::uint8_t* entry = frame.GetPlane(1).data + ByteAt(frame, 0, x, y) * 4;
        return Rgba{entry[2], entry[1], entry[0], entry[3]};
    }
    if (format == PIX_FMT_GBRP)
        return Rgba{ByteAt(frame, 2, x, y), ByteAt(frame, 0, x, y), ByteAt(frame, 1, x, y), 255};
    // Takes the one chroma sample covering the pixel, without interpolating between neighbours.
    // The result is thus exact only away from colour edges.
    const double luma = ByteAt(frame, 0, x, y);
    const double cb = ByteAt(frame, 1, x >> description.log2ChromaW, y >> description.log2ChromaH) - 128.0;
    const double cr = ByteAt(frame, 2, x >> description.log2ChromaW, y >> description.log2ChromaH) - 128.0;
    if (IsFullRange(format)) {
        c.r = Clamp(luma + 1.402 * cr);
        c.g = Clamp(luma - 0.344136 * cb - 0.714136 * cr);
        c.b = Clamp(luma + 1.772 * cb);
    } else {
        // Stretches limited luma back to the full scale: 235 gives 1.164383 * 219 = 255 and 16
        // gives 0.
        const double y1 = 1.164383 * (luma - 16.0);
        c.r = Clamp(y1 + 1.596027 * cr);
        c.g = Clamp(y1 - 0.391762 * cb - 0.812968 * cr);
        c.b = Clamp(y1 + 2.017232 * cb);
    }
    c.a = description.planes == 4 ? ByteAt(frame, 3, x, y) : 255;
    return c;
}

// PAL8 is named separately because its alpha sits in the palette entries and not in the pixels.
// The pair test asks this about the source format only.
bool CarriesAlpha(int format)
{
    return Describe(format).HasAlpha() || IsPalette(format);
}

// Four quadrants of 32 x 32 pixels; the alpha counts only in formats that carry it.
constexpr int QUADRANT = 32;
// The alphas cover opaque, half, fully transparent and mostly opaque. The position in the array
// also serves as the palette index in PAL8 frames.
const Rgba QUADRANTS[4] = {{200, 40, 60, 255}, {30, 180, 90, 128}, {70, 90, 220, 0}, {240, 235, 230, 200}};
const Color PAD(20, 160, 250);

SP<IDataVideo> Quadrants(int format)
{
    SP<IDataVideo> frame = GetRuntime().Frame(format, 2 * QUADRANT, 2 * QUADRANT);
    // Each plane gets a start value before the pixels are drawn: zero in the first, neutral 128
    // for chroma and opaque for a fourth plane.
    FillPlanes(*frame, {0, 128, 128, 255});
    for (int y = 0; y < 2 * QUADRANT; ++y) {
        for (int x = 0; x < 2 * QUADRANT; ++x) {
            // Counts left to right, then top to bottom: (40, 10) lies in quadrant 1 and (40, 40)
            // in quadrant 3.
            const int quadrant = (y / QUADRANT) * 2 + x / QUADRANT;
            Encode(*frame, x, y, QUADRANTS[quadrant], quadrant);
        }
    }
    return frame;
}

// The pointer comes by value and Process may put another frame into it. The caller's pointer still
// names the source afterwards, which lets tests compare the two.
SP<IDataVideo> Convert(SP<IDataVideo> frame, const SettingsColorspaceConverter& settings)
{
    GetRuntime().One(settings)->Process(frame);
    return frame;
}

// Sets the pad colour explicitly, since the expected composites in the tests are computed from
// PAD.
SettingsColorspaceConverter To(const std::vector<int>& formats, bool pickNearest = true)
{
    SettingsColorspaceConverter settings(formats, pickNearest);
    settings.SetPadColor(PAD.r, PAD.g, PAD.b);
    return settings;
}

std::vector<int> AllFormats()
{
    std::vector<int> formats;
    for (const PixFmtDescription& description : PixFmtDescription::s_pixelFormatRecords)
        formats.push_back(description.format);
    return formats;
}

}  // namespace

// Every known format into every other: the picture's colours survive within the rounding of the two
// formats; alpha is kept where both carry it and laid over the pad colour where the target drops it.
class ColourConverterPairTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ColourConverterPairTest, ConvertsToEveryFormatWithinTolerance)
{
    // The expected colour is decoded from the source frame and not taken from QUADRANTS. What the
    // source format has already lost, such as the colour in GRAY8, is therefore not blamed on the
    // conversion.
    const int from = GetParam();
    constexpr int TOLERANCE = 3;
    for (const int to : AllFormats()) {
        if (to == from)
            continue;
        SCOPED_TRACE(FormatName(from) + " to " + FormatName(to));
        const SP<IDataVideo> source = Quadrants(from);
        source->SetPts(1234);
        const SP<IDataVideo> result = Convert(source, To({to}));
        ASSERT_EQ(result->GetPixelFormat(), to);
        ASSERT_EQ(*result->GetFrameInfo(), *source->GetFrameInfo());
        EXPECT_EQ(result->GetPts(), 1234);
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            // Samples the middle of each quadrant, for example (48, 48) for quadrant 3. There a
            // converter that interpolates chroma has no neighbouring colour to mix in.
            const int x = (quadrant % 2) * QUADRANT + QUADRANT / 2;
            const int y = (quadrant / 2) * QUADRANT + QUADRANT / 2;
            Rgba expected = Decode(*source, x, y);
            if (CarriesAlpha(from) && !Describe(to).HasAlpha()) {
                // For an RGBA source, quadrant 1 has alpha 128, so a is about 0.502. Red becomes
                // 30 * 0.502 + 20 * 0.498 = 25, green 170 and blue 170. Quadrant 2 has alpha 0 and
                // turns into the pad colour itself.
                const double a = expected.a / 255.0;
                expected =
                    Rgba{Clamp(expected.r * a + PAD.r * (1 - a)), Clamp(expected.g * a + PAD.g * (1 - a)),
                         Clamp(expected.b * a + PAD.b * (1 - a)), 255};
            }
            if (!Describe(to).HasAlpha())
                expected.a = 255;
            // Gray is computed after the compositing above. In the opposite order a gray value
            // would be mixed with the coloured pad, and the three channels would drift apart.
            if (to == PIX_FMT_GRAY8)
                expected.r = expected.g = expected.b = Clamp(Luma(expected));
            const Rgba actual = Decode(*result, x, y);
            const int error = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                        std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
            EXPECT_LE(error, TOLERANCE) << "quadrant " << quadrant << ": " << actual << " for " << expected;
        }
    }
}

// Makes one test per source format. GoogleTest needs the generated names to be unique and free of
// punctuation, so FormatName must deliver that.
INSTANTIATE_TEST_SUITE_P(Formats, ColourConverterPairTest, ::testing::ValuesIn(AllFormats()),
                         [](const ::testing::TestParamInfo<int>& info) { return FormatName(info.param); });

struct PickCase
{
    const char* name;
    std::vector<int> formats;
    bool pickNearest;
    int source;
    int expected;
};

class ColourConverterPickTest : public ::testing::TestWithParam<PickCase>
{
};

// Checks the chosen format on two routes, a real frame and a codec description, which have to
// agree. Pointer identity is tested in both directions: the same frame comes back exactly when no
// conversion was needed.
TEST_P(ColourConverterPickTest, PicksTheFormatByTheRule)
{
    const PickCase& c = GetParam();
    const SP<IDataVideo> source = Quadrants(c.source);
    const SP<IDataVideo> result = Convert(source, To(c.formats, c.pickNearest));
    EXPECT_EQ(result->GetPixelFormat(), c.expected);
    // A frame already in the chosen format is left alone.
    EXPECT_EQ(result.get() == source.get(), c.expected == c.source);

    // The codec description reports the same choice.
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->SetPixelFormat(c.source);
    GetRuntime().One(To(c.formats, c.pickNearest))->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetPixelFormat(), c.expected);
}

// A listed source format stays. Otherwise a source with alpha takes the first listed format with
// alpha, an opaque one the first opaque format, and the first entry is the fallback. With {2, 3},
// BGR24 stays when picking is on but becomes RGB24 when it is off.
INSTANTIATE_TEST_SUITE_P(
    Rule, ColourConverterPickTest,
    ::testing::Values(
        PickCase{"ListedIsKept", {123, 28, 2, 121, 26, 8}, true, PIX_FMT_RGBA, PIX_FMT_RGBA},
        PickCase{"OpaqueGoesToFirstOpaque", {123, 28, 2, 121, 26, 8}, true, PIX_FMT_YUV420P, PIX_FMT_BGR0},
        PickCase{"AlphaGoesToFirstWithAlpha", {123, 28, 2, 121, 26, 8}, true, PIX_FMT_YUVA420P, PIX_FMT_BGRA},
        PickCase{"AlphaWithoutAlphaListedGoesToFirst", {2, 3}, true, PIX_FMT_BGRA, PIX_FMT_RGB24},
        PickCase{"SecondListedIsKept", {2, 3}, true, PIX_FMT_BGR24, PIX_FMT_BGR24},
        PickCase{"LumaLayerKeepsAlpha", {5, 81}, true, PIX_FMT_ARGB, PIX_FMT_YUVA444P},
        PickCase{"WithoutPickingAlwaysFirst", {2, 3}, false, PIX_FMT_BGR24, PIX_FMT_RGB24}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(ColourConverterTest, EmptyListLeavesFramesAndDescriptionsAlone)
{
    const SP<IDataVideo> source = Quadrants(PIX_FMT_BGRA);
    EXPECT_EQ(Convert(source, To({})).get(), source.get());
    // The pointer starts empty and has to stay empty: with no format to choose there is nothing to
    // describe.
    SP<Conf::IFormatCodecVideo> codec;
    GetRuntime().One(To({}))->UpdateFormatCodec(codec);
    EXPECT_FALSE(codec);
}

TEST(ColourConverterTest, MissingDescriptionIsCreatedWithTheChoice)
{
    // With no source format to go by, the first listed entry, GRAY8, is the expected choice.
    SP<Conf::IFormatCodecVideo> codec;
    GetRuntime().One(To({PIX_FMT_GRAY8, PIX_FMT_BGR24}))->UpdateFormatCodec(codec);
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->GetPixelFormat(), PIX_FMT_GRAY8);
}

// Dropped alpha composites onto the pad colour exactly, also on a narrowed view whose rows are longer
// than its pixels, and on a frame large enough to be split between threads.
TEST(ColourConverterTest, DroppedAlphaIsLaidOverThePadColour)
{
    for (const std::pair<std::uint32_t, std::uint32_t>& size :
         {std::make_pair(40u, 10u), std::make_pair(700u, 500u)}) {
        SCOPED_TRACE(size.first);
        SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGRA, size.first, size.second);
        // Bands of opaque rows between translucent ones.
        Paint(*frame, [](int x, int y, int c) {
            return c == 3 && y % 20 < 10 ? 255 : (x * 7 + y * 13 + c * 61) % 256;
        });
        SP<IDataVideo> view = frame->Clone(IDataVideo::ShareData);
        // The view starts at (3, 1) and shares the frame's memory. For 40 x 10 it is 35 x 8, so
        // its rows must be stepped by the stride and not by their own width.
        view->SetRegion(3, 1, size.first - 5, size.second - 2);
        for (const int target : {PIX_FMT_BGR24, PIX_FMT_RGB0, PIX_FMT_GRAY8}) {
            SCOPED_TRACE(FormatName(target));
            const SP<IDataVideo> result = Convert(view, To({target}));
            ASSERT_EQ(result->GetFrameInfo()->width, size.first - 5);
            for (std::uint32_t y = 0; y < size.second - 2; ++y) {
                for (std::uint32_t x = 0; x < size.first - 5; ++x) {
                    // View pixel (x, y) is frame pixel (x + 3, y + 1), so the source colour is
                    // read from the full frame.
                    const Rgba c = Decode(*frame, x + 3, y + 1);
                    const double a = c.a / 255.0;
                    Rgba expected{Clamp(c.r * a + PAD.r * (1 - a)), Clamp(c.g * a + PAD.g * (1 - a)),
                                  Clamp(c.b * a + PAD.b * (1 - a)), 255};
                    const Rgba actual = Decode(*result, x, y);
                    if (target == PIX_FMT_GRAY8) {
                        // Gray may differ by 1, because the expected composite is already rounded
                        // per channel before its luma is taken. The colour targets below must
                        // match exactly.
                        ASSERT_LE(std::abs(actual.r - Luma(expected)), 1.0) << x << ", " << y;
                        continue;
                    }
                    ASSERT_EQ(actual.r, expected.r) << x << ", " << y;
                    ASSERT_EQ(actual.g, expected.g) << x << ", " << y;
                    ASSERT_EQ(actual.b, expected.b) << x << ", " << y;
                }
            }
        }
    }
}

TEST(ColourConverterTest, FullRangeStretchesYuvTargets)
{
    SP<IDataVideo> white = GetRuntime().Frame(PIX_FMT_BGR24, 8, 8);
    white->Fill(Color(255, 255, 255));
    // White in limited range is 16 + 219 = 235; with FullRange set, the same frame has to give
    // 255.
    EXPECT_EQ(ByteAt(*Convert(white, To({PIX_FMT_YUV420P})), 0, 0, 0), 235);
    SettingsColorspaceConverter full = To({PIX_FMT_YUV420P});
    full.FullRange = true;
    EXPECT_EQ(ByteAt(*Convert(white, full), 0, 0, 0), 255);
}

TEST(ColourConverterTest, ManyColoursGoToTheFixedPalette)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_RGB24, 64, 64);
    // Red and green step by 4 across the 64 columns and rows, which makes 4096 distinct colours,
    // far more than the 256 a byte index can address. Each result is therefore only near its
    // source, and blue has the wider limit.
    Paint(*frame, [](int x, int y, int c) { return c == 0 ? x * 4 : (c == 1 ? y * 4 : 128); });
    const SP<IDataVideo> result = Convert(frame, To({PIX_FMT_PAL8}));
    ASSERT_EQ(result->GetPixelFormat(), PIX_FMT_PAL8);
    for (int y = 0; y < 64; y += 7) {
        for (int x = 0; x < 64; x += 5) {
            const Rgba actual = Decode(*result, x, y);
            EXPECT_LE(std::abs(actual.r - x * 4), 19);
            EXPECT_LE(std::abs(actual.g - y * 4), 19);
            EXPECT_LE(std::abs(actual.b - 128), 43);
        }
    }
}
