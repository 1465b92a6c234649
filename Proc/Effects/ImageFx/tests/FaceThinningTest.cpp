/*
 * Checks how a jaw outline becomes a band of four-cornered cells whose colours are pulled toward
 * the face, first as bare geometry and then through the whole effect. The geometry tests use
 * coordinates small enough to work out by hand. The effect tests send a 200 x 200 portrait through
 * an effect built over a spying factory, which yields both the resulting picture and the number of
 * remapping runs. Both groups start from the same jaw and move one point off the picture where
 * they need a broken outline.
 */
#include "ColourEffectsTestSupport.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/FaceThinning.h>

#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using FaceThinningGeometry::Point;

// A jaw line of 17 points: a half ellipse from (40, 60) down to (100, 160) and up to (160, 60).
std::vector<Point> Jaw()
{
    std::vector<Point> points;
    for (int i = 0; i <= 16; ++i) {
        // i = 0 gives (40, 60), i = 8 the lowest point (100, 160) and i = 16 gives (160, 60).
        // Index 8 is where the outline is later cut in two, and both halves hold that point.
        const double angle = M_PI * i / 16.0;
        points.emplace_back(static_cast<int>(std::lround(100 - 60 * std::cos(angle))),
                            static_cast<int>(std::lround(60 + 100 * std::sin(angle))));
    }
    return points;
}

SP<IDataVideo> Portrait(int format = PIX_FMT_BGRA)
{
    return MakePacked(format, 200, 200, [format](std::uint32_t x, std::uint32_t y) {
        // With x and y below 200, the first two channels spell out the pixel's own position, so a
        // colour fetched from elsewhere shows up as a changed value. The third wraps at 256 to fit
        // a byte.
        std::vector<int> pixel = {static_cast<int>(x), static_cast<int>(y),
                                  static_cast<int>((x * 7 + y * 3) % 256)};
        // Alpha runs from 50 to 249 and changes along both axes, so a warp that moved alpha along
        // with the colour would be noticed.
        if (format == PIX_FMT_BGRA)
            pixel.push_back(static_cast<int>((x + y) % 200 + 50));
        return pixel;
    });
}

SettingsEffectFaceThinning Slim(const std::vector<Point>& outline, double amount)
{
    SettingsEffectFaceThinning settings{Face::Outline(outline)};
    settings.Amount = amount;
    return settings;
}

struct Outcome
{
    SP<IDataVideo> frame;
    std::size_t warpedCells;
};

// The handle is a copy, but it refers to the caller's frame. A caller that wants to compare pixels
// has to take its samples before this call.
Outcome Thin(const SettingsEffectFaceThinning& settings, SP<IDataVideo> frame)
{
    const SP<SpyFactory> spy(new SpyFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateFaceThinning(spy, Frames());
    effect->SetSettings(settings);
    effect->Process(frame);
    return {frame, spy->log->Of(SettingsEffectRemapping::CLASS_ID).size()};
}

TEST(FaceThinningGeometryTest, EndPointsOfARunWeighHalf)
{
    // The weight climbs in equal steps to 1 at index size / 2, and an end point then counts half:
    // for three points the first is 1/2 * 1/2 = 0.25.
    const std::vector<double> three = FaceThinningGeometry::ContourWeights(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three[0], 0.25);
    EXPECT_DOUBLE_EQ(three[1], 1.0);
    EXPECT_DOUBLE_EQ(three[2], 0.25);
    // With an even count the peak sits at index 2, right of the middle. The first point is 1/3 *
    // 1/2 = 1/6, while the last is expected at the full 2/3, the same as index 1.
    const std::vector<double> four = FaceThinningGeometry::ContourWeights(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[0], 1.0 / 6, 1e-12);
    EXPECT_NEAR(four[1], 2.0 / 3, 1e-12);
    EXPECT_NEAR(four[2], 1.0, 1e-12);
    EXPECT_NEAR(four[3], 2.0 / 3, 1e-12);
}

TEST(FaceThinningGeometryTest, TheOutlineSplitsIntoHalvesAndAtPointsOutside)
{
    struct Case
    {
        int outside;  // index of a point moved out of the frame, -1 for none
        std::vector<std::size_t> runs;
    };
    // The halves are points 0-8 and 8-16, hence 9 and 9. Losing point 4 leaves 0-3, 5-8 and 8-16;
    // losing point 12 leaves 0-8, 8-11 and 13-16. The lost point belongs to no run.
    for (const Case& c : {Case{-1, {9, 9}}, Case{4, {4, 4, 9}}, Case{2, {2, 6, 9}}, Case{12, {9, 4, 4}}}) {
        SCOPED_TRACE(c.outside);
        std::vector<Point> jaw = Jaw();
        if (c.outside >= 0)
            jaw[static_cast<std::size_t>(c.outside)].x = 201;
        std::vector<std::size_t> sizes;
        for (const std::vector<Point>& run : FaceThinningGeometry::OutlineRuns(jaw, 200, 200))
            sizes.push_back(run.size());
        EXPECT_EQ(sizes, c.runs);
    }
}

TEST(FaceThinningGeometryTest, ContoursStayInsideTheFrame)
{
    // Centre (50, 0); the middle point (weight 1) pushed out by 15 % would land at x = 101.
    const std::vector<Point> run = {{60, 40}, {95, 50}, {60, 60}};
    // Unlimited, the middle point would reach (101.75, 57.5). It is drawn back along its ray from
    // the centre, not just cut off in x: at x = 100 the factor is 50/45, which gives y = 55.
    const std::vector<Point> outer =
        FaceThinningGeometry::CalculateAdditionalContour(run, 50, 0, 0.15, 100, 100);
    ASSERT_EQ(outer.size(), 3u);
    EXPECT_GE(outer[1].x, 99);
    EXPECT_LE(outer[1].x, 100);
    EXPECT_EQ(outer[1].y, 55);
    // The inner contour moves toward the centre; a centre outside the frame still ends inside it.
    const std::vector<Point> inner =
        FaceThinningGeometry::CalculateAdditionalContour(run, 50, 0, -0.2, 100, 100);
    // The middle point has weight 1, so it takes the full 20 % step and lands on (86, 40).
    EXPECT_EQ(inner[1],
              Point(50 + static_cast<int>(std::trunc(45 * 0.8)), static_cast<int>(std::trunc(50 * 0.8))));
    for (const Point& p : FaceThinningGeometry::CalculateAdditionalContour(run, -500, 300, 0.15, 100, 100)) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 100);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 100);
    }
}

// Corners go in edge by edge, not around the cell: p0 and p1 lie on one contour, p2 and p3 on the
// other. Prepare comes last, after the corners and the area are set, and the tests query the cell
// only afterwards.
FaceThinningGeometry::Quad MakeQuad(Point p0, Point p1, Point p2, Point p3)
{
    FaceThinningGeometry::Quad quad;
    quad.p[0] = p0;
    quad.p[1] = p1;
    quad.p[2] = p2;
    quad.p[3] = p3;
    quad.ComputeArea();
    quad.Prepare();
    return quad;
}

TEST(FaceThinningGeometryTest, ARectangleCellMovesItsFirstCorner)
{
    const FaceThinningGeometry::Quad quad = MakeQuad({0, 0}, {10, 0}, {0, 10}, {10, 10});
    EXPECT_EQ(quad.p[0], Point(1, 0));
    EXPECT_EQ(quad.coefficients[6], 1);  // e
    // The area belongs to the cell with its moved corner: 10 * 10 less the triangle (0, 0), (1,
    // 0), (0, 10), which is 5.
    EXPECT_DOUBLE_EQ(quad.area, 95.0);
    EXPECT_TRUE(quad.Inside(1, 0));
    EXPECT_FALSE(quad.Inside(0, 0));
}

// The inner contour is the top edge, the outer one the bottom: t grows downward.
TEST(FaceThinningGeometryTest, TheWarpPullsFromFartherOutAcrossTheBand)
{
    const FaceThinningGeometry::Quad quad = MakeQuad({2, 1}, {14, 3}, {0, 12}, {16, 15});
    int inside = 0, pulled = 0;
    for (int y = -2; y < 18; ++y) {
        for (int x = -2; x < 18; ++x) {
            // The last argument is the exponent put on t, the position across the band from 0 to
            // 1. Exponent 1 has to return the pixel itself, also for the pixels outside the cell
            // that this loop visits.
            const std::pair<float, float> same = quad.Source(x, y, 1.0);
            EXPECT_EQ(same, std::make_pair(static_cast<float>(x), static_cast<float>(y))) << x << "," << y;
            if (!quad.Inside(x, y))
                continue;
            ++inside;
            // Amount 1: t^0.65 >= t, so the colour comes from below (or the same place).
            const std::pair<float, float> source = quad.Source(x, y, 1.0 - 0.35);
            // For example, t = 0.5 becomes about 0.64, a place farther down. The one pixel of
            // slack leaves room for rounding.
            EXPECT_GE(source.second, y - 1) << x << "," << y;
            pulled += source.second > y ? 1 : 0;
        }
    }
    // The cell covers about 161 square pixels. This bound keeps the checks above from passing on a
    // loop that found hardly any pixel inside.
    EXPECT_GT(inside, 100);
    EXPECT_GT(pulled, inside / 3);
    // The band's edges stay.
    EXPECT_EQ(quad.Source(14, 3, 0.65), std::make_pair(14.0f, 3.0f));
    // (14, 3) is a corner on the inner contour, t = 0, and (16, 15) one on the outer, t = 1.
    // Neither value changes when raised to 0.65.
    EXPECT_EQ(quad.Source(16, 15, 0.65), std::make_pair(16.0f, 15.0f));
}

TEST(FaceThinningGeometryTest, ADegenerateCellKeepsItsPixels)
{
    // All four corners lie on y = 0, so the cell has no area to divide by. The result must still
    // be finite numbers.
    const FaceThinningGeometry::Quad line = MakeQuad({0, 0}, {5, 0}, {10, 0}, {15, 0});
    for (int x = 0; x <= 15; ++x) {
        const std::pair<float, float> source = line.Source(x, 0, 0.65);
        EXPECT_TRUE(std::isfinite(source.first) && std::isfinite(source.second));
    }
    EXPECT_EQ(line.Source(7, 0, 0.65), std::make_pair(7.0f, 0.0f));
}

TEST(FaceThinningTest, NoAmountOrNoOutlineLeavesTheFrame)
{
    // An amount of 5e-6 counts as none, just like 0, and an empty outline cancels even the full
    // amount.
    for (const SettingsEffectFaceThinning& settings : {Slim(Jaw(), 0.0), Slim(Jaw(), 5e-6), Slim({}, 1.0)}) {
        const SP<IDataVideo> portrait = Portrait();
        const std::vector<std::vector<std::uint8_t>> before = AllSamples(*portrait);
        const Outcome outcome = Thin(settings, portrait);
        EXPECT_EQ(AllSamples(*outcome.frame), before);
        EXPECT_EQ(outcome.warpedCells, 0u);
    }
}

// Eight cells per half inside the frame; a point outside leaves two runs of four points (three cells each).
TEST(FaceThinningTest, WarpsOneCellPerPairOfOutlinePoints)
{
    struct Case
    {
        int outside;
        std::size_t cells;
    };
    // A run of n points gives n - 1 cells: 8 + 8 = 16, and 3 + 3 + 8 = 14. Losing point 2 leaves
    // runs of 2, 6 and 9 points; the two-point run adds no cell, so 5 + 8 = 13.
    for (const Case& c : {Case{-1, 16}, Case{4, 14}, Case{2, 13}}) {
        SCOPED_TRACE(c.outside);
        std::vector<Point> jaw = Jaw();
        if (c.outside >= 0)
            jaw[static_cast<std::size_t>(c.outside)].x = -1;
        EXPECT_EQ(Thin(Slim(jaw, 1.0), Portrait()).warpedCells, c.cells);
    }
}

// Only the colour bytes of pixels in the band change; the alpha and everything away from the jaw stay.
TEST(FaceThinningTest, OnlyTheColourOfTheBandChanges)
{
    const SP<IDataVideo> portrait = Portrait();
    const std::vector<std::uint8_t> before = Samples(*portrait, 0);
    const Outcome outcome = Thin(Slim(Jaw(), 1.0), portrait);
    const std::vector<std::uint8_t> after = Samples(*outcome.frame, 0);
    ASSERT_EQ(after.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::size_t pixel = i / 4;
        const std::size_t x = pixel % 200, y = pixel / 200;
        // Every fourth byte is alpha. The limits lie 20 pixels outside the jaw, which spans x from
        // 40 to 160 and starts at y = 60.
        if (i % 4 == 3 || y < 40 || x < 20 || x > 180) {
            ASSERT_EQ(after[i], before[i]) << x << "," << y;
        } else if (after[i] != before[i]) {
            ++changed;
        }
    }
    EXPECT_GT(changed, 100u);
    // Three-byte pixels work the same way.
    const SP<IDataVideo> bgr = Portrait(PIX_FMT_BGR24);
    const std::vector<std::uint8_t> bgrBefore = Samples(*bgr, 0);
    EXPECT_NE(Samples(*Thin(Slim(Jaw(), 1.0), bgr).frame, 0), bgrBefore);
}

TEST(FaceThinningTest, FramesOfFewerThanThreeBytesPerPixelAreRefused)
{
    SP<IDataVideo> grey =
        MakeFrame(PIX_FMT_GRAY8, 200, 200, [](int, std::uint32_t x, std::uint32_t) { return x; });
    const SP<IOneInputEffectVideo> effect = CreateFaceThinning(Effects(), Frames());
    // Outline and amount are both set, so the run is not skipped as empty and the refusal is due
    // to the one-byte format.
    effect->SetSettings(Slim(Jaw(), 1.0));
    EXPECT_THROW(effect->Process(grey), EffectException);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
