#include "FaceTestKit.h"

#include <Testing/RecordingEffects.h>

#include <ImageFx/Effects/EyeExtending.h>

#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// A level six-point eye centred on (cx, cy): corners at cx -/+ a, the other points at cx -/+ a / 2 and
// cy -/+ h.
Face::Eye LevelEye(int cx, int cy, int a, int h)
{
    return Face::Eye({{cx - a, cy},
                      {cx - a / 2, cy - h},
                      {cx + a / 2, cy - h},
                      {cx + a, cy},
                      {cx + a / 2, cy + h},
                      {cx - a / 2, cy + h}},
                     {-1, -1});
}

SP<IDataVideo> EyeRamp(std::uint32_t width, std::uint32_t height)
{
    return MakePacked(PIX_FMT_BGR24, width, height, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>(x % 256), static_cast<int>(y % 256),
                                static_cast<int>((x * 7 + y * 3) % 256)};
    });
}

struct EyeFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    Journal& journal = factory->GetJournal();
    SP<IOneInputEffectVideo> effect = CreateEyeExtending(factory, Frames());

    SP<IDataVideo> Run(const Face::Eye& first, const Face::Eye& second, double amount, SP<IDataVideo> frame)
    {
        SettingsEffectEyeExtending s(Face::Eyes(first, second));
        s.Amount = amount;
        effect->SetSettings(s);
        effect->Process(frame);
        return frame;
    }
    // The mappings given to the remapping (made first), in order.
    std::vector<SettingsEffectRemapping::MapFunction> Maps() const
    {
        std::vector<SettingsEffectRemapping::MapFunction> maps;
        for (const SettingsEffectRemapping* s : journal.SettingsOf<SettingsEffectRemapping>(0))
            maps.push_back(s->Map);
        return maps;
    }
};

// An empty contour is nothing to do; a contour of fewer than four points, one whose corners coincide and
// one without height leave the frame as it is too.
TEST(EyeExtendingTest, LeavesTheFrameWithoutTwoUsableEyes)
{
    Face::Eye shortEye = LevelEye(40, 40, 10, 4);
    shortEye.points.resize(3);
    Face::Eye flat({{40, 40}, {45, 36}, {50, 36}, {40, 40}, {50, 44}, {45, 44}}, {-1, -1});
    Face::Eye thin({{30, 40}, {35, 40}, {45, 40}, {50, 40}, {45, 40}, {35, 40}}, {-1, -1});
    struct Case
    {
        Face::Eye second;
        std::uint64_t processed;
    };
    for (const Case& c : {Case{Face::Eye(), 0}, Case{shortEye, 1}, Case{flat, 1}, Case{thin, 1}}) {
        SCOPED_TRACE(c.second.points.size());
        EyeFixture f;
        const SP<IDataVideo> frame = EyeRamp(120, 80);
        const auto before = AllSamples(*frame);
        f.Run(LevelEye(80, 40, 10, 4), c.second, 1.0, frame);
        EXPECT_EQ(AllSamples(*frame), before);
        EXPECT_EQ(ProcessedCount(*f.effect), c.processed);
        EXPECT_TRUE(f.Maps().empty());
    }
}

// Amount 0 maps every pixel onto itself and leaves every pixel where it was.
TEST(EyeExtendingTest, AmountZeroMovesNothing)
{
    EyeFixture f;
    const SP<IDataVideo> frame = EyeRamp(200, 120);
    const auto before = AllSamples(*frame);
    f.Run(LevelEye(60, 60, 10, 4), LevelEye(140, 60, 10, 4), 0.0, frame);
    EXPECT_EQ(AllSamples(*frame), before);
    const auto maps = f.Maps();
    ASSERT_EQ(maps.size(), 2u);
    for (const auto& map : maps) {
        for (const auto& [x, y] : {std::pair<int, int>{30, 13}, {33, 13}, {30, 16}, {0, 0}, {45, 20}}) {
            const std::pair<float, float> source = map(x, y);
            EXPECT_NEAR(source.first, x, 1e-4);
            EXPECT_NEAR(source.second, y, 1e-4);
        }
    }
}

// Both eyes are warped with the larger half-length and the smaller half-height. A level eye of
// half-length 10 with points (+-5, -+4) has the height sqrt(16 / 0.75); one of half-length 12 with points
// (+-6, -+3) has sqrt(12). With A = 12 and B = sqrt(12) at amount 1 the scale across the eye is 0.6 and
// along it 1 - 0.4 * 0.3 = 0.88; beyond three eye sizes the pixels stay.
TEST(EyeExtendingTest, WarpsBothEyesWithACommonSize)
{
    EyeFixture f;
    const SP<IDataVideo> frame = EyeRamp(300, 120);
    const auto before = AllSamples(*frame);
    f.Run(LevelEye(60, 60, 10, 4), LevelEye(200, 60, 12, 3), 1.0, frame);
    const auto maps = f.Maps();
    ASSERT_EQ(maps.size(), 2u);
    const float A = 12.0f;
    const float B = std::sqrt(12.0f);
    // Region of each eye: 36 to the sides and trunc(3 B) up and down of its centre.
    const float X = 3.0f * A;
    const float Y = 3.0f * B;
    struct Case
    {
        float dx, dy;  // from the centre
        float sx, sy;  // source offset from the centre
    };
    for (std::size_t eye = 0; eye < 2; ++eye) {
        const float cx = eye == 0 ? 60.0f : 200.0f;
        const int x0 = static_cast<int>(cx - X);
        const int y0 = static_cast<int>(60.0f - Y);
        const float rx = cx - static_cast<float>(x0);
        const float ry = 60.0f - static_cast<float>(y0);
        for (const Case& c : {Case{0, 0, 0, 0}, Case{6, 0, 6 * 0.88f, 0}, Case{0, 2, 0, 2 * 0.6f},
                              Case{-6, -2, -6 * 0.88f, -2 * 0.6f}, Case{36, 0, 36, 0}, Case{0, 11, 0, 11}}) {
            SCOPED_TRACE(std::to_string(eye) + ": " + std::to_string(c.dx) + "," + std::to_string(c.dy));
            const std::pair<float, float> source =
                maps[eye](static_cast<int>(rx + c.dx), static_cast<int>(ry + c.dy));
            EXPECT_NEAR(source.first, rx + c.sx, 1e-3);
            EXPECT_NEAR(source.second, ry + c.sy, 1e-3);
        }
    }
    // The eyes are magnified: left of the first centre the picture moved outwards; far away nothing moved.
    EXPECT_NE(AllSamples(*frame), before);
    EXPECT_EQ(PixelAt(*frame, 130, 60), (std::vector<int>{130, 60, (130 * 7 + 60 * 3) % 256}));
    EXPECT_EQ(PixelAt(*frame, 60, 5), (std::vector<int>{60, 5, (60 * 7 + 5 * 3) % 256}));
}

// An eye near the border: its region is clipped to the frame and its centre taken in the clipped region.
TEST(EyeExtendingTest, ClipsAnEyeAtTheBorder)
{
    EyeFixture f;
    const SP<IDataVideo> frame = EyeRamp(100, 60);
    f.Run(LevelEye(8, 6, 10, 4), LevelEye(92, 54, 10, 4), 1.0, frame);
    const auto maps = f.Maps();
    ASSERT_EQ(maps.size(), 2u);
    // The first region starts at (0, 0): the centre stays (8, 6).
    const std::pair<float, float> first = maps[0](8, 6);
    EXPECT_NEAR(first.first, 8.0f, 1e-4);
    EXPECT_NEAR(first.second, 6.0f, 1e-4);
    const std::pair<float, float> beside = maps[0](13, 6);
    EXPECT_LT(beside.first, 13.0f);
    EXPECT_GT(beside.first, 8.0f);
    // The second starts at (92 - 30, trunc(54 - 3 b)); its centre is relative to that corner.
    const float b = std::sqrt(16.0f / 0.75f);
    const float ry = 54.0f - static_cast<float>(static_cast<int>(54.0f - 3.0f * b));
    const std::pair<float, float> second = maps[1](30, static_cast<int>(ry));
    EXPECT_NEAR(second.first, 30.0f, 1e-4);
    EXPECT_NEAR(second.second, ry, 1e-4);
    // The pixels at the frame's edge beside the eyes stay in place.
    EXPECT_EQ(PixelAt(*frame, 99, 0), (std::vector<int>{99, 0, (99 * 7) % 256}));
}

// A point beyond the eye's corner along its direction gives no height estimate; the others do.
TEST(EyeExtendingTest, APointBeyondTheCornerGivesNoEstimate)
{
    EyeFixture f;
    const SP<IDataVideo> frame = EyeRamp(200, 120);
    const Face::Eye beyond({{50, 60}, {38, 56}, {65, 56}, {70, 60}, {65, 64}, {55, 64}}, {-1, -1});
    f.Run(beyond, LevelEye(140, 60, 10, 4), 1.0, frame);
    const auto maps = f.Maps();
    ASSERT_EQ(maps.size(), 2u);
    // The points (5, -4), (5, 4) and (-5, 4) of half-length 10 give the height sqrt(16 / 0.75), as the
    // level eye does: both maps agree around their centres.
    for (const auto& [dx, dy] : {std::pair<int, int>{0, 2}, {4, -1}, {-6, 3}}) {
        const std::pair<float, float> a = maps[0](30 + dx, 13 + dy);
        const std::pair<float, float> b = maps[1](30 + dx, 13 + dy);
        EXPECT_TRUE(std::isfinite(a.first) && std::isfinite(a.second));
        EXPECT_NEAR(a.first, b.first, 1e-4);
        EXPECT_NEAR(a.second, b.second, 1e-4);
    }
}

// The row form the remapping fills its map with gives exactly the floats of the per-pixel function, for
// level and tilted eyes, any amount, whole rows and runs starting inside a row, inside the warped
// ellipse, across its edge and far outside it.
TEST(EyeExtendingTest, RowsGiveTheMapsFloats)
{
    const Face::Eye tilted({{60, 50}, {70, 40}, {82, 42}, {90, 56}, {80, 62}, {68, 60}}, {-1, -1});
    struct Case
    {
        Face::Eye first, second;
        double amount;
    };
    for (const Case& c :
         {Case{LevelEye(60, 60, 10, 4), LevelEye(200, 60, 12, 3), 1.0},
          Case{tilted, LevelEye(200, 60, 12, 3), 0.6}, Case{LevelEye(8, 6, 10, 4), tilted, 0.0}}) {
        EyeFixture f;
        f.Run(c.first, c.second, c.amount, EyeRamp(300, 120));
        const auto settings = f.journal.SettingsOf<SettingsEffectRemapping>(0);
        ASSERT_EQ(settings.size(), 2u);
        for (const SettingsEffectRemapping* s : settings) {
            ASSERT_TRUE(s->Rows);
            for (const auto& [from, count] : {std::pair<int, int>{0, 140}, {-20, 61}, {37, 3}, {139, 1}}) {
                std::vector<float> positions(2 * static_cast<std::size_t>(count));
                for (int y = -30; y < 150; ++y) {
                    s->Rows(y, from, count, positions.data());
                    for (int i = 0; i < count; ++i) {
                        const std::pair<float, float> expected = s->Map(from + i, y);
                        ASSERT_EQ(positions[2 * static_cast<std::size_t>(i)], expected.first)
                            << "x " << from + i << " y " << y;
                        ASSERT_EQ(positions[2 * static_cast<std::size_t>(i) + 1], expected.second)
                            << "x " << from + i << " y " << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
