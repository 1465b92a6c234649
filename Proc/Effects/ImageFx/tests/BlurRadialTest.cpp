#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/BlurRadial.h>

#include <PictureParams/SettingsEffectBlurRadial.h>

#include <MediaCore/Settings/SettingsEffectPad.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them (the colour-space base's back converter first).
constexpr int PADDER = 3;

SP<IDataVideo> Varied(std::uint32_t width, std::uint32_t height)
{
    return MakeFrame(PIX_FMT_BGR24, width, height, [](int, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 37 + y * 91 + (x * y) % 13) % 256);
    });
}

SettingsEffectBlurRadial Radial(int mode, double strength, double angle = 0.0, double x = 0.5, double y = 0.5)
{
    SettingsEffectBlurRadial s;
    s.Mode = mode;
    s.Strength = strength;
    s.Angle = angle;
    s.X = x;
    s.Y = y;
    return s;
}

SP<IDataVideo> Blur(const SettingsEffectBlurRadial& settings, SP<IDataVideo> frame)
{
    RegisterImageFx();
    return RunOnce(&CreateBlurRadial, settings, std::move(frame));
}

// The radial blurs worked out pixel by pixel: the centre and its neighbours (within 1) kept, every other
// pixel the mean of itself and n samples, the kth at offset(dx, dy, dist, k) from it (dx, dy: the vector to
// the centre, dist its rounded length), samples beyond the frame counting as the pixel.
template <class Offset>
std::vector<std::uint8_t> ReferenceRadial(const IDataVideo& frame, const SettingsEffectBlurRadial& s, int n,
                                          const Offset& offset)
{
    const int w = static_cast<int>(frame.GetFrameInfo()->width);
    const int h = static_cast<int>(frame.GetFrameInfo()->height);
    const float cx = static_cast<float>(w * s.X);
    const float cy = static_cast<float>(h * s.Y);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = cx - static_cast<float>(x);
            const float dy = cy - static_cast<float>(y);
            const auto dist = static_cast<std::uint32_t>(std::sqrt(dx * dx + dy * dy) + 0.5f);
            const std::vector<int> own =
                PixelAt(frame, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            if (dist <= 1) {
                out.insert(out.end(), own.begin(), own.end());
                continue;
            }
            std::vector<std::uint32_t> sums(own.begin(), own.end());
            for (int k = 1; k <= n; ++k) {
                const std::pair<float, float> by = offset(dx, dy, dist, k);
                const auto sx = static_cast<int>(static_cast<float>(x) + by.first + 0.5f);
                const auto sy = static_cast<int>(static_cast<float>(y) + by.second + 0.5f);
                const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
                const std::vector<int> p =
                    inside ? PixelAt(frame, static_cast<std::uint32_t>(sx), static_cast<std::uint32_t>(sy))
                           : own;
                for (std::size_t c = 0; c < 3; ++c)
                    sums[c] += static_cast<std::uint32_t>(p[c]);
            }
            for (std::size_t c = 0; c < 3; ++c)
                out.push_back(static_cast<std::uint8_t>(std::min<std::uint32_t>(255, sums[c] / (n + 1))));
        }
    }
    return out;
}

// The zoom blur: samples towards the centre, 2/h of the centre vector apart.
std::vector<std::uint8_t> ReferenceZoom(const IDataVideo& frame, const SettingsEffectBlurRadial& s, int n)
{
    const float step = 2.0f / static_cast<float>(frame.GetFrameInfo()->height);
    return ReferenceRadial(frame, s, n, [step](float dx, float dy, std::uint32_t, int k) {
        return std::make_pair(static_cast<float>(k) * dx * step, static_cast<float>(k) * dy * step);
    });
}

// The spiral from its tables: per distance r from the centre and step k the turn k r (angle / n) / w, sines
// and cosines in single precision; the sample turned by it from the zoom's path, 2 dist / h apart along the
// unit vector to the centre.
std::vector<std::uint8_t> ReferenceSpiral(const IDataVideo& frame, const SettingsEffectBlurRadial& s, int n)
{
    const int w = static_cast<int>(frame.GetFrameInfo()->width);
    const int h = static_cast<int>(frame.GetFrameInfo()->height);
    const double ex = w * std::max(1.0 - s.X, s.X) + 1.0;
    const double ey = h * std::max(1.0 - s.Y, s.Y) + 1.0;
    const auto rows = static_cast<std::uint32_t>(std::sqrt(ex * ex + ey * ey));
    const float step = static_cast<float>(s.Angle * 3.14159265358979323846f / 180.0) / static_cast<float>(n);
    return ReferenceRadial(frame, s, n, [=](float dx, float dy, std::uint32_t dist, int k) {
        const std::uint32_t r = std::min(dist, rows - 1);
        const float alpha = static_cast<float>(r) * step / static_cast<float>(w);
        const float ux = dx / static_cast<float>(dist);
        const float uy = dy / static_cast<float>(dist);
        const float f = 2.0f * static_cast<float>(dist) / static_cast<float>(h);
        const float c = r == 0 ? 1.0f : std::cos(static_cast<float>(k) * alpha);
        const float sn = r == 0 ? 0.0f : std::sin(static_cast<float>(k) * alpha);
        const float a = static_cast<float>(k) * ux;
        const float b = static_cast<float>(k) * uy;
        return std::make_pair(f * (c * a - sn * b), f * (c * b + sn * a));
    });
}

// A four-byte frame, reduced and enlarged in its own format around the blur, comes out as its three-byte
// form does through the colour conversions, opaque and at its own size.
TEST(BlurRadialTest, FourByteFramesAsTheirThreeByteForm)
{
    const auto colour = [](std::uint32_t x, std::uint32_t y, int c) {
        return static_cast<int>((x * (c + 3) + y * 7 + (x * y) % 11) % 256);
    };
    const SP<IDataVideo> bgra = MakePacked(PIX_FMT_BGRA, 901, 401, [&](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{colour(x, y, 0), colour(x, y, 1), colour(x, y, 2), 255};
    });
    const SP<IDataVideo> bgr = MakePacked(PIX_FMT_BGR24, 901, 401, [&](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{colour(x, y, 0), colour(x, y, 1), colour(x, y, 2)};
    });
    for (const SettingsEffectBlurRadial& s : {Radial(0, 0.2), Radial(0, 0.2, 40.0), Radial(1, 0.1, 30.0)}) {
        SCOPED_TRACE(s.Mode);
        const SP<IDataVideo> four = Blur(s, bgra);
        const SP<IDataVideo> three = Blur(s, bgr);
        ASSERT_EQ(four->GetPixelFormat(), PIX_FMT_BGRA);
        ASSERT_EQ(four->GetFrameInfo()->width, 901u);
        ASSERT_EQ(four->GetFrameInfo()->height, 401u);
        int largest = 0;
        for (std::uint32_t y = 0; y < 401; y += 3) {
            for (std::uint32_t x = 0; x < 901; x += 3) {
                const std::vector<int> a = PixelAt(*four, x, y);
                const std::vector<int> b = PixelAt(*three, x, y);
                ASSERT_EQ(a[3], 255);
                for (std::size_t c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(a[c] - b[c]));
            }
        }
        EXPECT_LE(largest, 1);
    }
}

TEST(BlurRadialTest, EmptySettingsLeaveTheFrame)
{
    SettingsEffectBlurRadial traced = Radial(2, 0.0);
    traced.Trace = {{1, 2}};
    struct Case
    {
        const char* name;
        SettingsEffectBlurRadial settings;
        bool empty;
    };
    const Case cases[] = {
        {"defaults", SettingsEffectBlurRadial(), true},
        {"spiral without a trace", Radial(2, 0.5, 30.0), true},
        {"spiral with a trace, no strength", traced, false},
        {"line without strength", Radial(1, 0.0, 45.0), true},
    };
    RegisterImageFx();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.IsEmpty(), c.empty);
        const SP<IDataVideo> original = Varied(40, 30);
        SP<IDataVideo> frame = original;
        SP<IOneInputEffectVideo> effect = CreateBlurRadial(Effects(), Frames());
        effect->SetSettings(c.settings);
        effect->Process(frame);
        EXPECT_EQ(frame == original, c.empty);
        EXPECT_EQ(ProcessedCount(*effect), c.empty ? 0u : 1u);
    }
}

// The sample count n is half the nearest integer to the longer side times the strength, never below 0;
// the line's border is n on both sides of its direction.
TEST(BlurRadialTest, SampleCountFollowsStrengthAndWorkingSize)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        double strength;
        std::uint32_t n;
    };
    const Case cases[] = {
        {200, 100, 0.1, 10},  {200, 100, 0.25, 25}, {200, 100, 0.0125, 1},
        {200, 100, 0.005, 0}, {200, 100, -0.3, 0},  {1024, 400, 0.5, 128},
    };
    RegisterImageFx();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        SP<RecordingFactory> factory(new RecordingFactory(Effects()));
        SP<IOneInputEffectVideo> effect = CreateBlurRadial(factory, Frames());
        effect->SetSettings(Radial(1, c.strength));
        SP<IDataVideo> frame = Varied(c.width, c.height);
        effect->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
        const auto pad = factory->GetJournal().SettingsOf<SettingsEffectPad>(PADDER);
        ASSERT_EQ(pad.size(), 1u);
        EXPECT_EQ(pad[0]->Crop, CropInfo(c.n, c.n, 0, 0));
        EXPECT_EQ(pad[0]->PadMode, SettingsEffectPad::PAD_MIRROR);
    }
}

// With n = 0 nothing is blurred; the zoom matches the pixel-by-pixel reference, centre and edges
// included; the spiral keeps the centre pixel and its neighbours.
TEST(BlurRadialTest, ZoomAndSpiralSamplesAlongTheirPaths)
{
    const SP<IDataVideo> original = Varied(120, 80);
    for (const int mode : {0, 1, 2}) {
        SettingsEffectBlurRadial none = Radial(mode, 0.004, 20.0);
        none.Trace = {{0, 0}};
        EXPECT_EQ(AllSamples(*Blur(none, original)), AllSamples(*original)) << "mode " << mode;
    }

    for (const auto& [x, y] : {std::pair<double, double>{0.5, 0.5}, {0.2, 0.8}}) {
        const SettingsEffectBlurRadial zoom = Radial(0, 0.3, 0.0, x, y);
        const SP<IDataVideo> zoomed = Blur(zoom, original);
        EXPECT_EQ(Samples(*zoomed, 0), ReferenceZoom(*original, zoom, 18));
    }

    const SP<IDataVideo> spun = Blur(Radial(0, 0.3, 40.0), original);
    EXPECT_EQ(Samples(*spun, 0), ReferenceSpiral(*original, Radial(0, 0.3, 40.0), 18));
    for (const auto& [x, y] : {std::pair<double, double>{0.5, 0.5}, {0.2, 0.8}}) {
        const SettingsEffectBlurRadial spiral = Radial(2, 0.35, -65.0, x, y);
        SettingsEffectBlurRadial traced = spiral;
        traced.Trace = {{0, 0}};
        EXPECT_EQ(Samples(*Blur(traced, original), 0), ReferenceSpiral(*original, spiral, 21));
    }
    for (std::uint32_t y = 39; y <= 41; ++y) {
        for (std::uint32_t x = 59; x <= 61; ++x) {
            if ((x - 60.0) * (x - 60.0) + (y - 40.0) * (y - 40.0) <= 1.0) {
                EXPECT_EQ(PixelAt(*spun, x, y), PixelAt(*original, x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_NE(AllSamples(*spun), AllSamples(*Blur(Radial(0, 0.3, 0.0), original)));
}

// Strengths above 1 add more samples than 16 bits hold, and lines longer than the frame: a white frame
// stays white.
TEST(BlurRadialTest, LongPathsDoNotOverflow)
{
    const SP<IDataVideo> white =
        MakeFrame(PIX_FMT_BGR24, 400, 400, [](int, std::uint32_t, std::uint32_t) { return 255; });
    for (const auto& [mode, angle] : {std::pair<int, double>{0, 0.0}, {0, 25.0}, {1, 30.0}}) {
        const std::vector<std::uint8_t> result = Samples(*Blur(Radial(mode, 3.0, angle), white), 0);
        EXPECT_EQ(std::count(result.begin(), result.end(), 255), static_cast<std::ptrdiff_t>(result.size()));
    }
    // Over a thousand samples a pixel.
    const SP<IDataVideo> small =
        MakeFrame(PIX_FMT_BGR24, 100, 100, [](int, std::uint32_t, std::uint32_t) { return 255; });
    const std::vector<std::uint8_t> result = Samples(*Blur(Radial(0, 25.0, 10.0), small), 0);
    EXPECT_EQ(std::count(result.begin(), result.end(), 255), static_cast<std::ptrdiff_t>(result.size()));
}

// The line blur averages over the offsets along its direction, repeated offsets counted once.
TEST(BlurRadialTest, LineAveragesAlongTheDirection)
{
    const SP<IDataVideo> columns = MakeFrame(PIX_FMT_BGR24, 60, 40, [](int, std::uint32_t x, std::uint32_t) {
        return (x / 3) % 2 != 0 ? 200 : 10;
    });
    const SP<IDataVideo> rows = MakeFrame(
        PIX_FMT_BGR24, 60, 40, [](int, std::uint32_t, std::uint32_t y) { return y % 2 != 0 ? 200 : 10; });
    // Angle 90 runs vertically: columns stay, rows are averaged.
    EXPECT_EQ(AllSamples(*Blur(Radial(1, 0.1, 90.0), columns)), AllSamples(*columns));
    const SP<IDataVideo> smoothed = Blur(Radial(1, 0.1, 90.0), rows);
    // n 3: rows 17 to 23 around the even row 20, four of 200 and three of 10.
    EXPECT_EQ(PixelAt(*smoothed, 30, 20), (std::vector<int>{118, 118, 118}));

    // Angle 45, n 2: offsets (-1, -1), (0, 0), (1, 1): each twice-rounded duplicate counted once.
    const SP<IDataVideo> varied = Varied(60, 40);
    const SP<IDataVideo> diagonal = Blur(Radial(1, 0.0834, 45.0), varied);
    for (const auto& [x, y] : {std::pair<std::uint32_t, std::uint32_t>{30, 20}, {10, 30}, {45, 7}}) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int expected = (PixelAt(*varied, x - 1, y - 1)[c] + PixelAt(*varied, x, y)[c] +
                                  PixelAt(*varied, x + 1, y + 1)[c]) /
                                 3;
            EXPECT_EQ(PixelAt(*diagonal, x, y)[c], expected) << x << ", " << y;
        }
    }
}

// A mode outside 0 to 2 is refused; changed settings on a frame of the same size are used.
TEST(BlurRadialTest, UnknownModesAndAngleChanges)
{
    RegisterImageFx();
    SP<IOneInputEffectVideo> effect = CreateBlurRadial(Effects(), Frames());
    try {
        effect->SetSettings(Radial(3, 0.2));
        ADD_FAILURE() << "mode 3 taken";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(FirstLine(e), "Unknown mode");
    }

    // Spiral tables follow the angle, the centre and the sample count on a frame of one size.
    const SP<IDataVideo> original = Varied(100, 70);
    effect = CreateBlurRadial(Effects(), Frames());
    for (const SettingsEffectBlurRadial& s :
         {Radial(0, 0.2, 30.0), Radial(0, 0.2, 75.0), Radial(0, 0.2, -40.0), Radial(0, 0.2, -40.0, 0.3),
          Radial(0, 0.2, -40.0, 0.3, 0.6), Radial(0, 0.35, -40.0, 0.3, 0.6)}) {
        effect->SetSettings(s);
        SP<IDataVideo> frame = original;
        effect->Process(frame);
        EXPECT_EQ(AllSamples(*frame), AllSamples(*Blur(s, original))) << s.Angle << " " << s.X << " " << s.Y;
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
