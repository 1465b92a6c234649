/*
 * Checks the drawing of strokes, shapes, wand selections, clone dabs, edge bands and object
 * searches into one-byte masks and pictures. Most tests are tables: a row gives the starting mask
 * and the call, and the loop compares the returned rectangle and the resulting pixels with values
 * worked out by hand or by a second, simpler calculation. The returned rectangle is held to
 * exactly the pixels that changed, save in the object search, which reports the whole picture.
 * Masks mix two kinds of bytes, a few low index marks and plain selection strengths above them,
 * and many cases pin down how the two are kept apart. The search tests share one larger generated
 * scene and run in steps, since a search leaves found pixels that the next one must replace.
 */
#include "Paint/MaskOps.h"
#include "Paint/StrokeRaster.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <PictureParams/SettingsEffectMorphology.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Proc::SettingsEffectMorphology;

// The value handed to a drawing call picks its rules as well as its byte: a plain value blends by
// coverage and opacity, an index is written whole or not at all.
constexpr std::uint8_t PLAIN = SettingsBrush::PLAIN_SELECTION;
constexpr std::uint8_t OBJECT = BrushConstants::INDEX_SELECT_FOREGROUND;
constexpr std::uint8_t BACKGROUND = BrushConstants::INDEX_SELECT_BACKGROUND;
constexpr std::uint8_t FOUND = BrushConstants::INDEX_SELECT_FOUND;
// The highest of the index marks, so EDGE + 1 is the least byte a plain selection may hold; the
// last checks of PlainSelectionsNeverWriteIndexMarks rest on that order.
constexpr std::uint8_t EDGE = BrushConstants::INDEX_SELECT_REFINE_EDGE;

// Width first: 64 columns by 48 rows. The clipped cases below have 64 and 48 written into their
// expected bounds, so a new size means new tables.
const cv::Size MASK_SIZE(64, 48);
// With no operation the wand's result is the bare connected area, which lets the expected masks be
// given as plain rectangles.
const SettingsEffectMorphology NO_CLEANUP(SettingsEffectMorphology::OPERATION_NONE, 1,
                                          SettingsEffectMorphology::KERNEL_RECT, 2);

// A changed rectangle as left, right (exclusive), top, bottom (exclusive).
struct Bounds
{
    // Half-open on both axes, so a width is right - left: {28, 37, 20, 29} is 9 columns by 9 rows.
    // Four zeros stand for "nothing changed".
    int left;
    int right;
    int top;
    int bottom;
};

// {62, 64, 21, 28} becomes the rectangle at (62, 21) of 2 x 7. Four zeros become cv::Rect(), and
// as cv::Rect compares position and size, a call that changes nothing must return that very
// rectangle and not an empty one elsewhere.
cv::Rect ToRect(const Bounds& b)
{
    return cv::Rect(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

// The size is a diameter, softness a percentage and opacity a byte up to 255. The defaults give a
// hard, fully opaque brush, so a case names just what it varies.
SettingsBrush MakeBrush(std::uint32_t size, int softness = 0, int opacity = 255)
{
    SettingsBrush brush;
    brush.SetSize(size);
    brush.SetSoftness(softness);
    brush.SetOpacity(opacity);
    return brush;
}

// Allocates fresh pixels at each call, so a case can draw into its mask without touching the next
// one's.
cv::Mat MakeMask(std::uint8_t fill = 0)
{
    return cv::Mat(MASK_SIZE, CV_8UC1, cv::Scalar(fill));
}

// Comparing a cv::Mat with a number gives 255 where it holds and 0 elsewhere, so counting the
// non-zero pixels counts the matches.
int Count(const cv::Mat& mask, std::uint8_t value)
{
    return cv::countNonZero(mask == value);
}

// Pixels of mask outside rect that differ from fill.
int ChangedOutside(const cv::Mat& mask, const cv::Rect& rect, std::uint8_t fill)
{
    // The rectangle is first cut to the mask because taking a region that reaches past a cv::Mat
    // throws. An empty rectangle blanks nothing, so then every differing pixel counts.
    cv::Mat differs = mask != fill;
    differs(rect & cv::Rect(cv::Point(), mask.size())).setTo(0);
    return cv::countNonZero(differs);
}

// Compares the whole mask, pixel by pixel, with a disc computed from distances, so a stray write
// outside the disc fails just as a hole inside it does.
TEST(StrokeRasterTest, HardDabsWriteTheirDisc)
{
    struct Case
    {
        const char* what;
        cv::Point centre;
        // Opacity acts by kind of value. A plain dab at 100 raises an empty pixel to 100 but
        // leaves one at 150 alone; a plain eraser at 128 leaves 200 * 127 / 255 = 99.6, rounded to
        // 100; an index dab at 100, under half, paints nothing.
        int opacity;
        std::uint8_t value;
        bool erase;
        std::uint8_t before;
        std::uint8_t inside;  // the value of every pixel of the disc afterwards
        // Covers the pixels that took a new value, not the brush's reach. For the dab centred at
        // column 66, columns 62 and 63 are in the mask, 4 and 3 pixels from the centre; the disc
        // spans 2 and 3 rows either side there, hence rows 21 to 27.
        Bounds changed;
    };
    // A diameter of 9: the disc spans 4 pixels either side of its centre.
    const Case cases[] = {
        {"plain dab in the middle", {32, 24}, 255, PLAIN, false, 0, 255, {28, 37, 20, 29}},
        {"plain dab at a corner is clipped", {0, 0}, 255, PLAIN, false, 0, 255, {0, 5, 0, 5}},
        {"dab past the right edge", {66, 24}, 255, PLAIN, false, 0, 255, {62, 64, 21, 28}},
        {"opacity caps a plain selection", {32, 24}, 100, PLAIN, false, 0, 100, {28, 37, 20, 29}},
        {"a stronger selection stays", {32, 24}, 100, PLAIN, false, 150, 150, {0, 0, 0, 0}},
        {"index dab writes the index", {32, 24}, 255, OBJECT, false, 0, OBJECT, {28, 37, 20, 29}},
        {"index dab replaces another index",
         {32, 24},
         200,
         BACKGROUND,
         false,
         FOUND,
         BACKGROUND,
         {28, 37, 20, 29}},
        {"index dab below half opacity paints nothing", {32, 24}, 100, OBJECT, false, 0, 0, {0, 0, 0, 0}},
        {"plain eraser clears", {32, 24}, 255, PLAIN, true, 255, 0, {28, 37, 20, 29}},
        {"half-opaque plain eraser scales down", {32, 24}, 128, PLAIN, true, 200, 100, {28, 37, 20, 29}},
        {"index eraser clears", {32, 24}, 255, FOUND, true, FOUND, 0, {28, 37, 20, 29}},
        {"eraser on an empty mask changes nothing", {32, 24}, 255, PLAIN, true, 0, 0, {0, 0, 0, 0}},
        {"dab far outside", {1000, -1000}, 255, PLAIN, false, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat mask = MakeMask(c.before);
        const cv::Rect changed =
            StrokeRaster::Dab(mask, c.centre, MakeBrush(9, 0, c.opacity), c.value, c.erase);
        EXPECT_EQ(changed, ToRect(c.changed));
        for (int y = 0; y < mask.rows; ++y) {
            for (int x = 0; x < mask.cols; ++x) {
                // The radius is half the diameter of 9 passed to MakeBrush, and the two must
                // change together. A pixel at offset (4, 2) is 4.47 away and inside; one at (4, 3)
                // is 5 away and outside.
                const double distance = std::hypot(x - c.centre.x, y - c.centre.y);
                const std::uint8_t expected = distance <= 4.5 ? c.inside : c.before;
                // ASSERT leaves the test at the first wrong pixel; EXPECT could print up to 64 *
                // 48 = 3072 messages for one bad case.
                ASSERT_EQ(mask.at<std::uint8_t>(y, x), expected) << x << ", " << y;
            }
        }
    }
}

// A plain eraser with partial cover never turns one index into another: index marks are cleared where it
// covers half or more and kept elsewhere.
TEST(StrokeRasterTest, PartialPlainEraseKeepsIndexMarksWhole)
{
    // One opacity on either side of 128, the half cover at which the eraser clears a mark.
    for (const int opacity : {100, 200}) {
        SCOPED_TRACE(opacity);
        cv::Mat mask(20, 20, CV_8UC1, cv::Scalar(BrushConstants::INDEX_SELECT_FOUND));
        StrokeRaster::Dab(mask, {10, 10}, MakeBrush(9, 0, opacity), PLAIN, true);
        EXPECT_EQ(mask.at<std::uint8_t>(10, 10), opacity >= 128 ? 0 : BrushConstants::INDEX_SELECT_FOUND);
        // Counts pixels that are neither cleared nor the original mark. Scaling a mark down as if
        // it were a selection strength could yield a smaller index, which would show up here.
        EXPECT_EQ(cv::countNonZero((mask != 0) & (mask != BrushConstants::INDEX_SELECT_FOUND)), 0);
    }
}

// Reads the coverage along the row through the centre: full in the core, strictly falling after
// it, nothing past the rim; then compares other directions with that row.
TEST(StrokeRasterTest, SoftDabFallsTowardsTheRim)
{
    const cv::Point centre(32, 24);
    struct Case
    {
        int softness;
        int fullTo;  // the last distance along the row that still has full coverage
    };
    // Diameter 21: the rim lies 10.5 pixels out; softness 50 keeps a hard core of 5.25.
    for (const Case& c : {Case{100, 0}, Case{50, 5}}) {
        SCOPED_TRACE(c.softness);
        cv::Mat mask = MakeMask();
        const cv::Rect changed = StrokeRaster::Dab(mask, centre, MakeBrush(21, c.softness), PLAIN, false);
        // The outermost pixels, 10 away from the centre and inside the radius of 10.5, must have
        // been changed: 32 - 10 = 22 up to 32 + 10 = 42, so 43 exclusive.
        EXPECT_EQ(changed, ToRect({22, 43, 14, 35}));
        const std::uint8_t* row = mask.ptr<std::uint8_t>(centre.y);
        for (int d = 0; d <= c.fullTo; ++d)
            EXPECT_EQ(row[centre.x + d], 255) << d;
        // The first comparison is with the last full pixel, so it also proves that the core ends
        // at fullTo: at softness 50, pixel 5 holds 255 and pixel 6 must hold less.
        for (int d = c.fullTo + 1; d <= 9; ++d) {
            EXPECT_LT(row[centre.x + d], row[centre.x + d - 1]) << d;
            EXPECT_GT(row[centre.x + d], 0) << d;
        }
        // At 9 of 10.5 pixels out, less than a quarter of full strength may be left.
        EXPECT_LT(row[centre.x + 9], 64);
        EXPECT_EQ(row[centre.x + 11], 0);
        // Round: the same coverage at the same distance in every direction.
        EXPECT_EQ(mask.at<std::uint8_t>(centre.y + 6, centre.x), row[centre.x + 6]);
        // Distance 6 lies in the falling part in both cases, beyond the 5.25 core and short of the
        // rim, so this compares partial values and not two full ones.
        EXPECT_EQ(mask.at<std::uint8_t>(centre.y - 6, centre.x), row[centre.x - 6]);
    }
}

// A line leaves out the dab on its start point, as the caller has already placed it there;
// otherwise a stroke made of several lines would draw its joints twice.
TEST(StrokeRasterTest, LineHasNoGapsAndSkipsItsFirstDab)
{
    struct Case
    {
        std::uint32_t size;
        cv::Point from;
        cv::Point to;
        // The bounds show the skipped dab. In the second case a dab on (4, 40) would reach row 48
        // and be cut at the mask's end; the first one drawn lies 4 pixels along, at about (7, 38),
        // and its last row is 38 + 8 = 46, hence the bottom of 47.
        Bounds changed;
    };
    const Case cases[] = {
        // Spacing 1; the first dab lands on (6, 10), one step from the start.
        {5, {5, 10}, {55, 30}, {4, 58, 8, 33}},
        // Spacing 4 with a radius of 8.
        {16, {4, 40}, {60, 4}, {0, 64, 0, 47}},
        {3, {63, 0}, {0, 47}, {0, 64, 0, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        cv::Mat mask = MakeMask();
        const cv::Rect changed = StrokeRaster::Line(mask, c.from, c.to, MakeBrush(c.size), PLAIN, false);
        EXPECT_EQ(changed, ToRect(c.changed));
        EXPECT_EQ(ChangedOutside(mask, changed, 0), 0);
        // Walks the 8-connected pixels between the end points, the start included: the next dab
        // overlaps it in these sizes, so it is marked although its own dab is skipped.
        cv::LineIterator it(mask, c.from, c.to, 8);
        for (int i = 0; i < it.count; ++i, ++it)
            ASSERT_EQ(**it, 255) << it.pos();
    }
}

// With a diameter of 1 no dab overlaps its neighbour, so a step that is too long shows as a break
// in the stroke.
TEST(StrokeRasterTest, ThinLineIsConnected)
{
    cv::Mat mask = MakeMask();
    const cv::Point from(2, 3);
    const cv::Point to(61, 44);
    mask.at<std::uint8_t>(from) = 255;  // the caller's first dab
    StrokeRaster::Line(mask, from, to, MakeBrush(1), PLAIN, false);
    cv::Mat labels;
    EXPECT_EQ(cv::connectedComponents(mask, labels, 8), 2);  // the background and one stroke
    EXPECT_EQ(mask.at<std::uint8_t>(to), 255);

    // A line of no length has just its start dab, which is the caller's, so it draws nothing and
    // reports an empty rectangle.
    cv::Mat same = MakeMask();
    EXPECT_TRUE(StrokeRaster::Line(same, from, from, MakeBrush(9), PLAIN, false).empty());
    EXPECT_EQ(cv::countNonZero(same), 0);
}

// Boundary pixels belong to the filled area, so the far corners at 30 give bounds that end at 31.
// Fewer than three points enclose nothing and leave the mask alone.
TEST(StrokeRasterTest, PolygonFillsItsInsideAndBoundary)
{
    const std::vector<cv::Point> triangle{{10, 10}, {30, 10}, {10, 30}};
    struct Case
    {
        const char* what;
        std::vector<cv::Point> points;
        // Here an index is written even at opacity 10, unlike in a dab, where an index needs at
        // least half cover. The plain value still takes the opacity as its strength.
        int opacity;
        std::uint8_t value;
        bool erase;
        std::uint8_t before;
        std::uint8_t inside;
        // In the clipped case the slanted side runs along x + y = 10, so the part inside the mask
        // spans 0 to 10 on both axes.
        Bounds changed;
    };
    const Case cases[] = {
        {"plain triangle", triangle, 255, PLAIN, false, 0, 255, {10, 31, 10, 31}},
        {"index triangle", triangle, 255, BACKGROUND, false, 0, BACKGROUND, {10, 31, 10, 31}},
        {"plain triangle under half opacity", triangle, 100, PLAIN, false, 0, 100, {10, 31, 10, 31}},
        {"index ignores opacity", triangle, 10, OBJECT, false, 0, OBJECT, {10, 31, 10, 31}},
        {"eraser", triangle, 255, PLAIN, true, 255, 0, {10, 31, 10, 31}},
        {"clipped", {{-10, -10}, {20, -10}, {-10, 20}}, 255, PLAIN, false, 0, 255, {0, 11, 0, 11}},
        {"two points", {{10, 10}, {30, 30}}, 255, PLAIN, false, 0, 0, {0, 0, 0, 0}},
        {"no points", {}, 255, PLAIN, false, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat mask = MakeMask(c.before);
        const cv::Rect changed =
            StrokeRaster::Polygon(mask, c.points, MakeBrush(9, 0, c.opacity), c.value, c.erase);
        EXPECT_EQ(changed, ToRect(c.changed));
        EXPECT_EQ(ChangedOutside(mask, changed, c.before), 0);
        // The points probed below fit this one triangle; the other shapes are checked by their
        // rectangle and by what lies outside it.
        if (c.points != triangle)
            continue;
        // The three corners, a point on a straight side, one well inside, and (20, 20), which lies
        // on the slanted side x + y = 40.
        for (const cv::Point& inside : {cv::Point(10, 10), cv::Point(30, 10), cv::Point(10, 30),
                                        cv::Point(20, 10), cv::Point(15, 15), cv::Point(20, 20)})
            EXPECT_EQ(mask.at<std::uint8_t>(inside), c.inside) << inside;
        // Inside the bounding box but past the slanted side (25 + 25 = 50), so filling the box
        // instead of the triangle fails here.
        EXPECT_EQ(mask.at<std::uint8_t>(25, 25), c.before);
    }
}

// Both corners belong to the rectangle and may come in either order: columns 10 to 29 and rows 10
// to 19 make 20 * 10 = 200 pixels. A percentage below 0 acts as 0, and one above 100 still keeps
// the same bounds.
TEST(StrokeRasterTest, RoundedRectangleRoundsItsCorners)
{
    struct Case
    {
        const char* what;
        cv::Point corner1;
        cv::Point corner2;
        int radiusPercent;
        bool cornerMarked;  // the pixel at (10, 10)
        // The clipped case runs from -5 to 5, of which 0 to 5 are in the mask: 6 * 6 = 36 pixels.
        int marked;         // how many pixels are marked; 0: not checked
        Bounds changed;
    };
    // A rectangle of 20 x 10 pixels; at 100 percent the corners are rounded by 5 pixels.
    const Case cases[] = {
        {"square corners", {10, 10}, {29, 19}, 0, true, 200, {10, 30, 10, 20}},
        {"negative radius", {10, 10}, {29, 19}, -5, true, 200, {10, 30, 10, 20}},
        {"swapped corners", {29, 19}, {10, 10}, 0, true, 200, {10, 30, 10, 20}},
        {"other diagonal", {10, 19}, {29, 10}, 0, true, 200, {10, 30, 10, 20}},
        {"round corners", {10, 10}, {29, 19}, 100, false, 0, {10, 30, 10, 20}},
        {"more than 100 percent", {29, 19}, {10, 10}, 250, false, 0, {10, 30, 10, 20}},
        {"clipped", {-5, -5}, {5, 5}, 0, false, 36, {0, 6, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat mask = MakeMask();
        const cv::Rect changed = StrokeRaster::RoundedRectangle(mask, c.corner1, c.corner2, c.radiusPercent,
                                                                MakeBrush(9), PLAIN, false);
        EXPECT_EQ(changed, ToRect(c.changed));
        EXPECT_EQ(ChangedOutside(mask, changed, 0), 0);
        if (c.marked > 0) {
            EXPECT_EQ(cv::countNonZero(mask), c.marked);
        }
        // Skips the clipped case, whose area ends before (10, 10), so its cornerMarked value is
        // not consulted.
        if (ToRect(c.changed).contains({10, 10})) {
            EXPECT_EQ(mask.at<std::uint8_t>(10, 10) == 255, c.cornerMarked);
        }
    }

    // Fully rounded, a square becomes a disc, its sides touching the square's in the middle.
    cv::Mat mask = MakeMask();
    // Both corners count, so the side is 21 pixels and the disc's radius about 10.5 around (20,
    // 20).
    StrokeRaster::RoundedRectangle(mask, {10, 10}, {30, 30}, 100, MakeBrush(9), FOUND, false);
    // The middles of the four sides are 10 from the centre, and (14, 14) is about 8.5 away, so
    // they lie within the disc.
    for (const cv::Point& p : {cv::Point(20, 10), cv::Point(10, 20), cv::Point(30, 20), cv::Point(20, 30),
                               cv::Point(20, 20), cv::Point(14, 14)})
        EXPECT_EQ(mask.at<std::uint8_t>(p), FOUND) << p;
    // Even the nearest of these, (12, 12), is about 11.3 from the centre and must stay clear.
    for (const cv::Point& p : {cv::Point(10, 10), cv::Point(12, 12), cv::Point(30, 30), cv::Point(11, 29)})
        EXPECT_EQ(mask.at<std::uint8_t>(p), 0) << p;
}

// A BGRA image of colour b with the rectangles of colour a.
cv::Mat MakeImage(const cv::Scalar& b, const std::vector<std::pair<cv::Rect, cv::Scalar>>& areas)
{
    // The areas are painted in the order given, later ones over earlier ones; the shaded image
    // needs this to lay its near-red strip over the red half.
    cv::Mat image(MASK_SIZE, CV_8UC4, b);
    for (const auto& area : areas)
        image(area.first).setTo(area.second);
    return image;
}

// The expected area is given pixel by pixel, so the flood, its connectivity, its tolerance and the
// clean-up afterwards are each held to an exact result.
TEST(StrokeRasterTest, WandSelectsTheConnectedColour)
{
    const cv::Scalar red(40, 40, 200, 255);
    // Off from red by 8, 8 and 6 in the colour channels, so a tolerance of 10 takes it in and one
    // of 5 does not. Green is 140 and 160 away in two channels, out of reach of both.
    const cv::Scalar nearRed(48, 32, 206, 255);
    const cv::Scalar green(40, 180, 40, 255);
    const cv::Rect left(0, 0, 32, 48);
    const cv::Rect upper(10, 10, 10, 10);
    const cv::Rect lower(20, 20, 10, 10);  // touches upper at a corner only
    const cv::Mat halves = MakeImage(green, {{left, red}});
    cv::Mat halvesBgr;
    cv::cvtColor(halves, halvesBgr, cv::COLOR_BGRA2BGR);
    const cv::Mat diagonal = MakeImage(green, {{upper, red}, {lower, red}});
    const cv::Mat shaded = MakeImage(green, {{left, red}, {cv::Rect(0, 0, 32, 10), nearRed}});
    // A square with a line one pixel thin sticking out to the right.
    const cv::Mat spur = MakeImage(green, {{upper, red}, {cv::Rect(20, 14, 8, 1), red}});
    // An opening erodes, then dilates. The one-pixel spur vanishes in the erosion, while the
    // square shrinks from 10 to 8 pixels a side and grows back to 10, so exactly the square is
    // left.
    const SettingsEffectMorphology opening(SettingsEffectMorphology::OPERATION_OPEN, 1,
                                           SettingsEffectMorphology::KERNEL_RECT, 1);
    // The growth ignores colour: the 10 x 10 square becomes 12 x 12, one pixel out on each side,
    // over green pixels the flood itself refused.
    const SettingsEffectMorphology dilation(SettingsEffectMorphology::OPERATION_DILATE, 1,
                                            SettingsEffectMorphology::KERNEL_RECT, 1);

    struct Case
    {
        const char* what;
        const cv::Mat& image;
        // A seed outside the picture selects nothing. Column 64 is the first one past the right
        // edge and -1 the last one before the left.
        cv::Point seed;
        int tolerance;
        const SettingsEffectMorphology& cleanup;
        // 4 joins pixels by their sides and 8 also by their corners; the case with 6 expects the
        // same area as 8.
        int connectivity;
        std::uint8_t value;
        cv::Mat expected;  // the marked pixels
        Bounds changed;
    };
    // Builds the expected mask with 255 in the given rectangles, cut to the mask's size; an empty
    // list gives a blank mask for the seeds outside.
    auto only = [](std::vector<cv::Rect> rects) {
        cv::Mat marked = MakeMask();
        for (const cv::Rect& r : rects)
            marked(r & cv::Rect(cv::Point(), MASK_SIZE)).setTo(255);
        return marked;
    };
    const Case cases[] = {
        {"left half of a BGRA image", halves, {5, 5}, 10, NO_CLEANUP, 4, PLAIN, only({left}), {0, 32, 0, 48}},
        {"right half of a BGR image",
         halvesBgr,
         {50, 40},
         10,
         NO_CLEANUP,
         8,
         PLAIN,
         only({{32, 0, 32, 48}}),
         {32, 64, 0, 48}},
        {"4-connected stops at the diagonal",
         diagonal,
         {12, 12},
         10,
         NO_CLEANUP,
         4,
         PLAIN,
         only({upper}),
         {10, 20, 10, 20}},
        {"8-connected crosses it",
         diagonal,
         {12, 12},
         10,
         NO_CLEANUP,
         8,
         PLAIN,
         only({upper, lower}),
         {10, 30, 10, 30}},
        {"other connectivity counts as 8",
         diagonal,
         {12, 12},
         10,
         NO_CLEANUP,
         6,
         PLAIN,
         only({upper, lower}),
         {10, 30, 10, 30}},
        {"tolerance takes in a near colour",
         shaded,
         {5, 30},
         10,
         NO_CLEANUP,
         4,
         PLAIN,
         only({left}),
         {0, 32, 0, 48}},
        {"low tolerance leaves it out",
         shaded,
         {5, 30},
         5,
         NO_CLEANUP,
         4,
         PLAIN,
         only({{0, 10, 32, 38}}),
         {0, 32, 10, 48}},
        {"without clean-up the spur stays",
         spur,
         {12, 12},
         10,
         NO_CLEANUP,
         4,
         PLAIN,
         only({upper, {20, 14, 8, 1}}),
         {10, 28, 10, 20}},
        {"opening removes the spur", spur, {12, 12}, 10, opening, 4, PLAIN, only({upper}), {10, 20, 10, 20}},
        {"dilation grows the area",
         diagonal,
         {12, 12},
         10,
         dilation,
         4,
         PLAIN,
         only({{9, 9, 12, 12}}),
         {9, 21, 9, 21}},
        {"an index is written",
         diagonal,
         {12, 12},
         10,
         NO_CLEANUP,
         4,
         BACKGROUND,
         only({upper}),
         {10, 20, 10, 20}},
        {"seed outside", halves, {64, 5}, 10, NO_CLEANUP, 4, PLAIN, only({}), {0, 0, 0, 0}},
        {"seed at minus one", halves, {-1, 5}, 10, NO_CLEANUP, 4, PLAIN, only({}), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat mask = MakeMask();
        const cv::Rect changed = StrokeRaster::Wand(c.image, mask, c.seed, c.tolerance, c.cleanup,
                                                    c.connectivity, MakeBrush(9), c.value, false);
        EXPECT_EQ(changed, ToRect(c.changed));
        // Brings the result to the same 0 and 255 form as the expected mask, so extra and absent
        // pixels are both counted, whatever value was written.
        EXPECT_EQ(cv::countNonZero((mask != 0) != c.expected), 0);
        // The check before ignores which value was written; this one requires it to be the
        // requested one.
        EXPECT_EQ(cv::countNonZero((mask != 0) & (mask != c.value)), 0);
    }

    // The wand's eraser clears what the same click would select.
    cv::Mat mask = MakeMask(255);
    // The area is found in the picture, not in the mask, so a fully selected mask does not widen
    // it: the 10 x 10 square is cleared, 100 pixels.
    EXPECT_EQ(StrokeRaster::Wand(diagonal, mask, {12, 12}, 10, NO_CLEANUP, 4, MakeBrush(9), PLAIN, true),
              upper);
    EXPECT_EQ(Count(mask, 0), 100);
    EXPECT_EQ(mask.at<std::uint8_t>(upper.tl()), 0);
}

// A plain selection never holds the bytes of the index marks (1 to 4), which weigh as a full selection
// wherever they are: the faint rim of a soft brush and selections under 2 % opacity are written as the
// least plain byte, and erasing that sinks below it unmarks the pixel.
TEST(StrokeRasterTest, PlainSelectionsNeverWriteIndexMarks)
{
    const cv::Mat image =
        MakeImage(cv::Scalar(40, 180, 40, 255), {{cv::Rect(8, 8, 20, 20), {40, 40, 200, 255}}});
    const std::vector<cv::Point> triangle{{10, 10}, {30, 10}, {10, 30}};
    struct Case
    {
        const char* what;
        std::uint8_t before;
        // Takes the mask to draw into and returns the changed rectangle, so that differently
        // shaped calls fit one table.
        std::function<cv::Rect(cv::Mat&)> draw;
        bool selects;  // pixels end up selected
    };
    const Case cases[] = {
        {"soft dab", 0,
         [](cv::Mat& m) {
             return StrokeRaster::Dab(m, {32, 24}, MakeBrush(41, 50), PLAIN, false);
         },
         true},
        {"soft line", 0,
         [](cv::Mat& m) {
             return StrokeRaster::Line(m, {5, 5}, {60, 40}, MakeBrush(25, 100), PLAIN, false);
         },
         true},
        {"faint hard dab", 0,
         [](cv::Mat& m) {
             // Opacity 2 taken directly as a strength would be the byte 2, which is an index mark;
             // the dab must write the least plain byte instead.
             return StrokeRaster::Dab(m, {32, 24}, MakeBrush(9, 0, 2), PLAIN, false);
         },
         true},
        {"faint polygon", 0,
         [&](cv::Mat& m) { return StrokeRaster::Polygon(m, triangle, MakeBrush(9, 0, 2), PLAIN, false); },
         true},
        {"faint rectangle", 0,
         [](cv::Mat& m) {
             return StrokeRaster::RoundedRectangle(m, {4, 4}, {40, 30}, 30, MakeBrush(9, 0, 1), PLAIN, false);
         },
         true},
        {"faint wand", 0,
         [&](cv::Mat& m) {
             return StrokeRaster::Wand(image, m, {15, 15}, 10, NO_CLEANUP, 8, MakeBrush(9, 0, 3), PLAIN,
                                       false);
         },
         true},
        {"soft eraser over a faint selection", 12,
         [](cv::Mat& m) {
             // At the centre 12 * 55 / 255 is about 2.6, below the least plain byte, so the pixel
             // is cleared. Further out the eraser covers less and leaves plain strengths behind.
             return StrokeRaster::Dab(m, {32, 24}, MakeBrush(41, 100, 200), PLAIN, true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat mask = MakeMask(c.before);
        const cv::Rect changed = c.draw(mask);
        EXPECT_FALSE(changed.empty());
        // Counts pixels that hold any index mark. No case starts with one, so whatever is found
        // here was written by the call.
        EXPECT_EQ(cv::countNonZero((mask >= 1) & (mask <= EDGE)), 0);
        EXPECT_GT(cv::countNonZero(mask), 0);
        // The least plain byte is there: where the rim is faintest, or as the whole faint selection.
        EXPECT_GT(Count(mask, EDGE + 1), 0);
    }
}

// The expected picture is computed here by a direct blend of each pixel, and the result may differ
// from it by one level for rounding.
TEST(StrokeRasterTest, CloneDabCopiesFromTheOffset)
{
    // Blue tells the column and green the row, so a copy from a wrong place changes the colours.
    // The largest values, 63 * 3 = 189 and 47 * 4 = 188, fit a byte.
    cv::Mat source(MASK_SIZE, CV_8UC4);
    for (int y = 0; y < source.rows; ++y)
        for (int x = 0; x < source.cols; ++x)
            source.at<cv::Vec4b>(y, x) = cv::Vec4b(x * 3, y * 4, 100, 255);
    const cv::Vec4b plain(10, 10, 10, 255);
    struct Case
    {
        const char* what;
        cv::Point centre;
        // Points from the source to the target, so it is subtracted to find the source pixel: a
        // dab at (30, 20) with (10, 0) copies from around (20, 20).
        cv::Point offset;
        int intensity;
        // With the centre at column 11 the disc starts at column 9, whose source would be column
        // -1. That column stays as it was, so the change starts at 10.
        Bounds changed;
    };
    // A hard dab of diameter 5: the disc reaches 2 pixels out.
    const Case cases[] = {
        {"copied from the left", {30, 20}, {10, 0}, 100, {28, 33, 18, 23}},
        {"copied from below", {30, 20}, {-5, -7}, 100, {28, 33, 18, 23}},
        {"half intensity", {30, 20}, {10, 0}, 50, {28, 33, 18, 23}},
        {"source partly outside", {11, 20}, {10, 0}, 100, {10, 14, 18, 23}},
        {"source wholly outside", {30, 20}, {40, 0}, 100, {0, 0, 0, 0}},
        {"no intensity", {30, 20}, {10, 0}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat target(MASK_SIZE, CV_8UC4, cv::Scalar(plain[0], plain[1], plain[2], plain[3]));
        const cv::Rect changed =
            StrokeRaster::CloneDab(target, source, c.centre, c.offset, MakeBrush(5), c.intensity);
        EXPECT_EQ(changed, ToRect(c.changed));
        for (int y = 0; y < target.rows; ++y) {
            for (int x = 0; x < target.cols; ++x) {
                const cv::Point from = cv::Point(x, y) - c.offset;
                const bool inDab = std::hypot(x - c.centre.x, y - c.centre.y) <= 2.5;
                cv::Vec4b expected = plain;
                // A pixel whose source lies outside the picture keeps its own colour; nothing is
                // repeated from the border.
                if (inDab && cv::Rect(cv::Point(), MASK_SIZE).contains(from)) {
                    const cv::Vec4b s = source.at<cv::Vec4b>(from);
                    // At half intensity the centre (30, 20) takes blue from 10 to 10 + (60 - 10) *
                    // 50 / 100 = 35.
                    for (int i = 0; i < 4; ++i)
                        expected[i] = cv::saturate_cast<std::uint8_t>(
                            std::lround(plain[i] + (s[i] - plain[i]) * c.intensity / 100.0));
                }
                const cv::Vec4b actual = target.at<cv::Vec4b>(y, x);
                for (int i = 0; i < 4; ++i)
                    ASSERT_NEAR(actual[i], expected[i], 1) << x << ", " << y;
            }
        }
    }

    // Soft dabs blend less towards the rim.
    cv::Mat target(MASK_SIZE, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    // A uniform source makes the offset irrelevant, so what the target holds shows the coverage
    // alone.
    const cv::Mat white(MASK_SIZE, CV_8UC4, cv::Scalar::all(255));
    StrokeRaster::CloneDab(target, white, {32, 24}, {3, 3}, MakeBrush(21, 100), 100);
    EXPECT_EQ(target.at<cv::Vec4b>(24, 32)[0], 255);
    // Columns 37 and 40 lie 5 and 8 pixels from the centre, both within the radius of 10.5.
    EXPECT_GT(target.at<cv::Vec4b>(24, 37)[0], target.at<cv::Vec4b>(24, 40)[0]);
    EXPECT_GT(target.at<cv::Vec4b>(24, 40)[0], 0);
}

// The band lies on both sides of the line between object pixels, found or marked, and the rest. It
// is built as a new mask and leaves the one it is given untouched.
TEST(StrokeRasterTest, EdgeBandFollowsTheObjectsBorder)
{
    // An object of found pixels with object marks inside, 20 x 20 at (20, 14); marks of other kinds
    // around it count as the rest.
    cv::Mat mask = MakeMask();
    mask(cv::Rect(20, 14, 20, 20)).setTo(FOUND);
    // Row 24, which is probed below, crosses these marks: a border between object and found pixels
    // would wrongly put columns near 25 and 30 in the band.
    mask(cv::Rect(25, 20, 5, 5)).setTo(OBJECT);
    mask(cv::Rect(0, 0, 8, 8)).setTo(BACKGROUND);
    mask(cv::Rect(40, 20, 4, 4)).setTo(EDGE);
    const cv::Mat before = mask.clone();

    struct Case
    {
        // How far the band reaches on each side: the object's first column is 20, so width 2 gives
        // 18 and 19 outside it and 20 and 21 inside.
        int width;
        std::vector<int> inBand;   // columns of row 24 in the band
        std::vector<int> outside;  // columns of row 24 out of it
    };
    const Case cases[] = {
        {2, {18, 19, 20, 21, 38, 39, 40, 41}, {17, 22, 30, 37, 42}},
        {1, {19, 20, 39, 40}, {18, 21, 38, 41}},
        {0, {}, {19, 20, 39, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const cv::Mat band = StrokeRaster::EdgeBand(mask, c.width);
        // Holds for width 0 as well: with an object present the band is a blank mask of full size,
        // whereas a mask without an object gives an empty cv::Mat.
        ASSERT_EQ(band.size(), MASK_SIZE);
        ASSERT_EQ(band.type(), CV_8UC1);
        for (int x : c.inBand)
            EXPECT_EQ(band.at<std::uint8_t>(24, x), 255) << x;
        for (int x : c.outside)
            EXPECT_EQ(band.at<std::uint8_t>(24, x), 0) << x;
        EXPECT_EQ(cv::countNonZero((band != 0) & (band != 255)), 0);
        EXPECT_EQ(cv::countNonZero(mask != before), 0);
    }
    // With width 2 the band is a ring 4 pixels wide around the square, (24 x 24) - (16 x 16), less the
    // three outer pixels of each corner that lie farther than 2 from the square.
    EXPECT_EQ(cv::countNonZero(StrokeRaster::EdgeBand(mask, 2)), 24 * 24 - 16 * 16 - 4 * 3);

    // The image's own edge is no border.
    cv::Mat half = MakeMask();
    half(cv::Rect(0, 0, 32, 48)).setTo(OBJECT);
    const cv::Mat band = StrokeRaster::EdgeBand(half, 3);
    // Three columns either side of the border between 31 and 32, so 29 to 34, over the full height
    // of 48 rows.
    EXPECT_EQ(cv::countNonZero(band), 6 * 48);
    EXPECT_EQ(band.at<std::uint8_t>(24, 0), 0);
    EXPECT_EQ(band.at<std::uint8_t>(0, 29), 255);

    // A plain selection is no object.
    EXPECT_TRUE(StrokeRaster::EdgeBand(MakeMask(255), 3).empty());
    // Background and edge marks are both no object, so the border between them makes no band.
    cv::Mat noObject = MakeMask(BACKGROUND);
    noObject(cv::Rect(0, 0, 5, 5)).setTo(EDGE);
    EXPECT_TRUE(StrokeRaster::EdgeBand(noObject, 3).empty());
    EXPECT_TRUE(StrokeRaster::EdgeBand(MakeMask(), 3).empty());
}

// A bright disc on dark noise, larger than the search's working size.
struct DiscScene
{
    cv::Mat image;
    cv::Mat disc;  // 255 inside the disc
    cv::Point centre{400, 300};
    int radius = 150;

    DiscScene()
    {
        const cv::Size size(800, 600);
        image.create(size, CV_8UC4);
        // The fixed seed gives the same noise in every run, which the share limits in the search
        // test depend on.
        cv::RNG rng(7);
        rng.fill(image, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar::all(60));
        disc = cv::Mat::zeros(size, CV_8UC1);
        cv::circle(disc, centre, radius, cv::Scalar(255), cv::FILLED);
        cv::Mat bright(size, CV_8UC4);
        // The upper limits are exclusive, so the disc's colours start at 190 while the noise
        // around it ends at 59, and its alpha is 255.
        rng.fill(bright, cv::RNG::UNIFORM, cv::Scalar(190, 200, 210, 255), cv::Scalar(240, 250, 256, 256));
        // Copies within the disc alone; the dark noise around it stays because the image already
        // has the right size and type.
        bright.copyTo(image, disc);
    }
};

TEST(StrokeRasterTest, FindObjectFindsTheMarkedObject)
{
    const DiscScene scene;
    cv::Mat mask = cv::Mat::zeros(scene.image.size(), CV_8UC1);
    // The marks lie well inside the disc of radius 150; the farthest centres are about 64 pixels
    // from its middle.
    for (const cv::Point& p : {cv::Point(400, 300), cv::Point(350, 260), cv::Point(450, 340)})
        cv::circle(mask, p, 6, cv::Scalar(OBJECT), cv::FILLED);
    mask(cv::Rect(10, 10, 40, 40)).setTo(BACKGROUND);
    // Left over from an earlier search: a found pixel outside the disc, an edge band pixel.
    mask.at<std::uint8_t>(500, 700) = FOUND;
    mask.at<std::uint8_t>(550, 20) = EDGE;
    // Counted before the search, as the user's own marks have to come through it unchanged.
    const int objectMarks = Count(mask, OBJECT);
    const int backgroundMarks = Count(mask, BACKGROUND);

    // Any change is reported as the whole picture, not as a box around the found pixels.
    EXPECT_EQ(StrokeRaster::FindObject(scene.image, mask), cv::Rect(cv::Point(), scene.image.size()));
    EXPECT_EQ(Count(mask, OBJECT), objectMarks);
    EXPECT_EQ(Count(mask, BACKGROUND), backgroundMarks);
    EXPECT_EQ(mask.at<std::uint8_t>(550, 20), EDGE);
    // Found pixels are a result and not a mark, so one left from before is dropped when the new
    // search does not find it.
    EXPECT_EQ(mask.at<std::uint8_t>(500, 700), 0);
    const int discPixels = cv::countNonZero(scene.disc);
    const int foundInside = cv::countNonZero((mask == FOUND) & scene.disc);
    const int foundOutside = cv::countNonZero((mask == FOUND) & ~scene.disc);
    // Object marks inside the disc keep their own value instead of becoming found, so they are
    // added before comparing with the disc's size.
    EXPECT_GT(foundInside + objectMarks, discPixels * 95 / 100);
    EXPECT_LT(foundOutside, discPixels / 100);
    // The 1 is the edge pixel. The sum reaches all 800 * 600 pixels only if no other value was
    // written.
    EXPECT_EQ(Count(mask, 0) + Count(mask, FOUND) + objectMarks + backgroundMarks + 1,
              static_cast<int>(mask.total()));

    // Searching again from the same marks changes nothing.
    EXPECT_TRUE(StrokeRaster::FindObject(scene.image, mask).empty());
}

// With one kind of mark there is nothing to tell object from rest, so no pixel is found; results
// of an earlier search are still cleared, and that alone counts as a change. It also covers
// pictures of three channels.
TEST(StrokeRasterTest, FindObjectNeedsBothKindsOfMarks)
{
    const DiscScene scene;
    cv::Mat bgr;
    cv::cvtColor(scene.image, bgr, cv::COLOR_BGRA2BGR);
    for (const std::uint8_t kind : {OBJECT, BACKGROUND}) {
        SCOPED_TRACE(static_cast<int>(kind));
        cv::Mat mask = cv::Mat::zeros(scene.image.size(), CV_8UC1);
        cv::circle(mask, scene.centre, 10, cv::Scalar(kind), cv::FILLED);
        mask(cv::Rect(300, 200, 10, 10)).setTo(FOUND);
        const cv::Mat before = mask.clone();
        EXPECT_EQ(StrokeRaster::FindObject(bgr, mask), cv::Rect(cv::Point(), scene.image.size()));
        EXPECT_EQ(Count(mask, FOUND), 0);
        // Everything except the earlier found pixels must be as it was.
        EXPECT_EQ(cv::countNonZero((mask != before) & (before != FOUND)), 0);
        // Nothing left to clear.
        EXPECT_TRUE(StrokeRaster::FindObject(bgr, mask).empty());
    }
}

// The write of a search's result tells the values and the box of the mask it leaves, and a search on marks
// reduced beforehand leaves the same mask as one that reduces them itself.
TEST(StrokeRasterTest, ObjectSearchSummarizesTheMaskItLeaves)
{
    const DiscScene scene;
    // The reduced picture is made once and used for every start below, as it does not depend on
    // the marks.
    const cv::Mat search = StrokeRaster::SearchImage(scene.image, 128);
    cv::Mat marked = cv::Mat::zeros(scene.image.size(), CV_8UC1);
    cv::circle(marked, scene.centre, 12, cv::Scalar(OBJECT), cv::FILLED);
    marked(cv::Rect(10, 10, 30, 30)).setTo(BACKGROUND);
    marked.at<std::uint8_t>(590, 790) = FOUND;
    cv::Mat objectOnly = cv::Mat::zeros(scene.image.size(), CV_8UC1);
    cv::circle(objectOnly, scene.centre, 12, cv::Scalar(OBJECT), cv::FILLED);
    objectOnly(cv::Rect(700, 20, 5, 5)).setTo(FOUND);
    objectOnly.at<std::uint8_t>(580, 3) = EDGE;
    const cv::Mat empty = cv::Mat::zeros(scene.image.size(), CV_8UC1);

    // Goes through addresses so that the loop can tell which mask it is on; only the first has
    // both kinds of marks and leads to a real search.
    for (const cv::Mat* start :
         {static_cast<const cv::Mat*>(&marked), static_cast<const cv::Mat*>(&objectOnly), &empty}) {
        SCOPED_TRACE(start == &marked ? "both marks" : start == &objectOnly ? "object marks only" : "empty");
        cv::Mat plain = start->clone();
        StrokeRaster::FindObjectOn(search, plain);

        cv::Mat reduced = start->clone();
        // The marks must be reduced to the size of the search picture, since the two are used
        // together.
        const StrokeRaster::Marks marks = StrokeRaster::ReduceMarks(reduced, search.size());
        EXPECT_EQ(marks.Both(), start == &marked);
        StrokeRaster::MaskSummary summary;
        bool searched = false;
        StrokeRaster::FindObjectOn(search, marks, reduced, &searched, &summary);
        EXPECT_EQ(searched, start == &marked);
        EXPECT_EQ(cv::countNonZero(reduced != plain), 0);

        // The summary gathered while writing must agree with a separate pass over the finished
        // mask.
        EXPECT_EQ(summary.values, MaskOps::Values(reduced));
        const MaskInfo box = MaskOps::BoundingBox(reduced);
        if (box.IsEmpty()) {
            EXPECT_TRUE(summary.box.empty());
        } else {
            EXPECT_EQ(summary.box.x, box.GetXRange().first);
            // The ranges of MaskInfo include their last pixel while a cv::Rect ends before x +
            // width, hence the - 1.
            EXPECT_EQ(summary.box.x + summary.box.width - 1, box.GetXRange().second);
            EXPECT_EQ(summary.box.y, box.GetYRange().first);
            EXPECT_EQ(summary.box.y + summary.box.height - 1, box.GetYRange().second);
        }

        cv::Mat dropped = start->clone();
        StrokeRaster::MaskSummary droppedSummary;
        // Drops the found pixels without a search, and its summary must describe the mask after
        // that.
        StrokeRaster::DropFound(dropped, &droppedSummary);
        EXPECT_EQ(droppedSummary.values, MaskOps::Values(dropped));
        EXPECT_EQ(droppedSummary.values.test(FOUND), false);
    }
    // The size can be had without making the reduced picture, and must match the one that was
    // made.
    EXPECT_EQ(StrokeRaster::SearchSize(scene.image.size(), 128), search.size());
}

// Inputs that do not fit raise an exception: a mask of 16 bits, a wand picture with one channel,
// and pictures of the right type whose size differs from the mask or target.
TEST(StrokeRasterTest, RejectsMatsOfTheWrongType)
{
    cv::Mat wide(MASK_SIZE, CV_16UC1, cv::Scalar(0));
    const cv::Mat gray(MASK_SIZE, CV_8UC1, cv::Scalar(0));
    cv::Mat mask = MakeMask();
    EXPECT_THROW(StrokeRaster::Dab(wide, {5, 5}, MakeBrush(9), PLAIN, false), DovizIdedException);
    EXPECT_THROW(StrokeRaster::Wand(gray, mask, {5, 5}, 10, NO_CLEANUP, 4, MakeBrush(9), PLAIN, false),
                 DovizIdedException);
    cv::Mat small = MakeImage(cv::Scalar::all(0), {})(cv::Rect(0, 0, 10, 10)).clone();
    EXPECT_THROW(StrokeRaster::FindObject(small, mask), DovizIdedException);
    cv::Mat target = MakeImage(cv::Scalar::all(0), {});
    EXPECT_THROW(StrokeRaster::CloneDab(target, small, {5, 5}, {0, 0}, MakeBrush(9), 100),
                 DovizIdedException);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
