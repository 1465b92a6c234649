/*
 * Builds small 8-bit single-channel masks, runs the mask operations on them and compares the
 * results with areas written out by hand. In these masks 0 means unmarked, and any other value is
 * a mark. Pixels move between frames and matrices through views that share the frame's memory, so
 * a write on one side shows on the other. Contour results are checked either by their corner
 * points or by filling them again and comparing the area. The tests that create frames or trace
 * contours start the runtime first; those working on plain matrices do not.
 */
#include "DocumentTestSupport.h"
#include "Paint/MaskOps.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Helpers/PaintContours.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Testing::StartRuntime;
using Point = IMaskContours::Point;

// The expectations below need these four values to be non-zero, different from each other and
// different from 5, 128 and 255, which the selection table uses as further values.
constexpr int FOREGROUND = BrushConstants::INDEX_SELECT_FOREGROUND;
constexpr int BACKGROUND = BrushConstants::INDEX_SELECT_BACKGROUND;
constexpr int FOUND = BrushConstants::INDEX_SELECT_FOUND;
constexpr int EDGE = BrushConstants::INDEX_SELECT_REFINE_EDGE;

cv::Mat Zeros(int width, int height)
{
    // OpenCV takes rows before columns, so the arguments swap here: Zeros(6, 5) is 6 wide and 5
    // high.
    return cv::Mat::zeros(height, width, CV_8UC1);
}

// The pixels a contour list fills.
cv::Mat Filled(const IMaskContours::Contours& contours, int width, int height)
{
    SP<Proc::IDataVideo> frame =
        MaskOps::CreateMask(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    CoreUtil::PaintContours(frame, contours, false);
    // The view only points into the frame's memory, and the frame is released on return, so the
    // pixels must be cloned.
    return MaskOps::View(*frame).clone();
}

std::set<Point> PointsOf(const IMaskContours::Contour& contour)
{
    // A set drops the starting point, the direction and repeated points, so the tests do not
    // depend on where the tracing begins.
    return std::set<Point>(contour.begin(), contour.end());
}

TEST(MaskOpsTest, FramesAndViewsShareOrCopyPixelsAsNamed)
{
    StartRuntime();
    SP<Proc::IDataVideo> mask = MaskOps::CreateMask(5, 3);
    ASSERT_EQ(mask->GetPixelFormat(), Proc::PIX_FMT_GRAY8);
    cv::Mat view = MaskOps::View(*mask);
    ASSERT_EQ(view.size(), cv::Size(5, 3));
    // Rows of a frame may be padded, so the view must take over the frame's stride instead of
    // assuming 5 bytes per row.
    EXPECT_EQ(view.step[0], static_cast<std::size_t>(mask->GetPlane(0).stride));
    EXPECT_EQ(cv::countNonZero(view), 0);

    // The view writes through to the frame, row stride included.
    view.at<std::uint8_t>(2, 4) = 7;
    // The matrix is addressed by row and column, the plane by x and y: (2, 4) above and (4, 2)
    // here are the same pixel.
    EXPECT_EQ(*mask->GetPlane(0).GetOffsetPtr(4, 2), 7);
    const Proc::IDataVideo& constMask = *mask;
    EXPECT_EQ(MaskOps::View(constMask).at<std::uint8_t>(2, 4), 7);

    // A copy keeps the pixels and no longer shares them.
    SP<Proc::IDataVideo> copy = MaskOps::CopyMask(*mask);
    // The infinity norm is the largest difference of any pixel, so 0 means that the two masks are
    // identical.
    EXPECT_EQ(cv::norm(MaskOps::View(*copy), view, cv::NORM_INF), 0.0);
    MaskOps::View(*copy).at<std::uint8_t>(0, 0) = 9;
    EXPECT_EQ(view.at<std::uint8_t>(0, 0), 0);

    // From a matrix: the same pixels in a new frame (a region of a larger matrix included).
    cv::Mat big(6, 8, CV_8UC1);
    cv::randu(big, 0, 256);
    // Columns 1 to 5 and rows 2 to 4 of the larger matrix. Its rows stay 8 bytes apart, so copying
    // 15 bytes in one go would pick up pixels outside the region.
    const cv::Mat region = big(cv::Rect(1, 2, 5, 3));
    SP<Proc::IDataVideo> fromMat = MaskOps::FromMat(region);
    EXPECT_EQ(fromMat->GetFrameInfo()->width, 5u);
    EXPECT_EQ(fromMat->GetFrameInfo()->height, 3u);
    EXPECT_EQ(cv::norm(MaskOps::View(*fromMat), region, cv::NORM_INF), 0.0);
    // Clearing the source shows whether the new frame owns its pixels: a shared buffer would now
    // be all 0.
    big.setTo(cv::Scalar::all(0));
    EXPECT_GT(cv::countNonZero(MaskOps::View(*fromMat)), 0);

    // Frames of other formats and matrices of other types are refused.
    EXPECT_THROW(MaskOps::View(*Testing::MakePicture(4, 4)), DovizIdedException);
    EXPECT_THROW(MaskOps::FromMat(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(0))), DovizIdedException);
}

TEST(MaskOpsTest, SelectAndHasMarksTakeTheListedValues)
{
    // One pixel of each value.
    const std::vector<int> values = {0, FOREGROUND, BACKGROUND, FOUND, EDGE, 128, 255, 0};
    cv::Mat mask(2, 4, CV_8UC1);
    for (std::size_t i = 0; i < values.size(); ++i)
        mask.at<std::uint8_t>(static_cast<int>(i / 4), static_cast<int>(i % 4)) =
            static_cast<std::uint8_t>(values[i]);

    // The values asked for, and those of the mask's values that should then be selected.
    struct Case
    {
        std::vector<int> indices;
        std::vector<int> selectedValues;
    };
    // An empty list asks for every non-zero value. Values outside 0 to 255 must match nothing
    // rather than wrap to a byte: -1 would become 255, which the mask holds, and 256 would become
    // 0.
    const std::vector<Case> cases = {
        {{}, {FOREGROUND, BACKGROUND, FOUND, EDGE, 128, 255}},
        {{FOREGROUND}, {FOREGROUND}},
        {{FOUND, FOREGROUND}, {FOREGROUND, FOUND}},
        {{BACKGROUND, EDGE, 255}, {BACKGROUND, EDGE, 255}},
        {{128}, {128}},
        {{5}, {}},
        {{-1, 256, 1000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.indices));
        const cv::Mat selected = MaskOps::Select(mask, c.indices);
        ASSERT_EQ(selected.size(), mask.size());
        ASSERT_EQ(selected.type(), CV_8UC1);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A selected pixel comes out as 255 whatever value it had, so the expectation depends
            // only on whether its value is listed.
            const bool wanted = std::count(c.selectedValues.begin(), c.selectedValues.end(), values[i]) > 0;
            EXPECT_EQ(selected.at<std::uint8_t>(static_cast<int>(i / 4), static_cast<int>(i % 4)),
                      wanted ? 255 : 0)
                << "value " << values[i];
        }
        // Both forms, from the pixels and from the set of values, must agree with Select: there
        // are marks exactly when it would select something.
        EXPECT_EQ(MaskOps::HasMarks(mask, c.indices), !c.selectedValues.empty());
        EXPECT_EQ(MaskOps::HasMarks(MaskOps::Values(mask), c.indices), !c.selectedValues.empty())
            << "from the mask's values";
    }
    // One bit for each value present in the mask. The second 0 sets the same bit again.
    std::bitset<256> held;
    for (const int value : values)
        held.set(static_cast<std::size_t>(value));
    EXPECT_EQ(MaskOps::Values(mask), held);
    // This mask holds the value 0, so its set is not empty, yet with an empty list 0 does not
    // count as a mark. It counts only when it is listed, as the next check shows.
    EXPECT_FALSE(MaskOps::HasMarks(MaskOps::Values(Zeros(4, 4)), {}));
    EXPECT_TRUE(MaskOps::HasMarks(MaskOps::Values(Zeros(4, 4)), {0})) << "0 asked for by name";
    // A matrix without pixels holds no value at all, not even 0.
    EXPECT_TRUE(MaskOps::Values(cv::Mat()).none());
    EXPECT_FALSE(MaskOps::HasMarks(Zeros(4, 4), {}));
    EXPECT_FALSE(MaskOps::HasMarks(cv::Mat(), {}));
}

TEST(MaskOpsTest, BoundingBoxInvertAndCoversAll)
{
    struct Case
    {
        std::string name;
        std::vector<cv::Point> marked;
        MaskInfo box;
    };
    // A box is given as its x range, then its y range, with both ends included. Marks at (0, 4)
    // and (5, 0) give x 0 to 5 and y 0 to 4, although neither mark lies at the box's top left.
    const std::vector<Case> cases = {
        {"empty", {}, MaskInfo()},
        {"single pixel", {{3, 2}}, MaskInfo({3, 3}, {2, 2})},
        {"two corners", {{0, 4}, {5, 0}}, MaskInfo({0, 5}, {0, 4})},
        {"bottom right", {{5, 4}, {4, 3}}, MaskInfo({4, 5}, {3, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cv::Mat mask = Zeros(6, 5);
        for (const cv::Point& p : c.marked)
            mask.at<std::uint8_t>(p) = FOUND;
        const MaskInfo box = MaskOps::BoundingBox(mask);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(box.IsEmpty(), c.marked.empty());
        // No case marks all 30 pixels, so this holds for each of them before inverting.
        EXPECT_FALSE(MaskOps::CoversAll(mask));

        MaskOps::Invert(mask);
        // The mask has 6 * 5 = 30 pixels, and the marked points of a case are distinct, so "two
        // corners" leaves 30 - 2 = 28 marked after inverting.
        EXPECT_EQ(cv::countNonZero(mask), 30 - static_cast<int>(c.marked.size()));
        // Counts pixels that are neither 0 nor 255; inverting must leave none.
        EXPECT_EQ(cv::countNonZero((mask != 0) & (mask != 255)), 0);
        for (const cv::Point& p : c.marked)
            EXPECT_EQ(mask.at<std::uint8_t>(p), 0);
        // After inverting, the mask is full only if nothing was marked before.
        EXPECT_EQ(MaskOps::CoversAll(mask), c.marked.empty());
    }
    // Any non-zero value counts as covered, however small. Inverting must turn 1 and 200 into 0;
    // subtracting from 255 would leave 254 and 55 and fail the count below.
    cv::Mat full(3, 3, CV_8UC1, cv::Scalar::all(1));
    full.at<std::uint8_t>(1, 1) = 200;
    EXPECT_TRUE(MaskOps::CoversAll(full));
    EXPECT_EQ(MaskOps::BoundingBox(full), MaskInfo({0, 2}, {0, 2}));
    MaskOps::Invert(full);
    EXPECT_EQ(cv::countNonZero(full), 0);
    EXPECT_FALSE(MaskOps::CoversAll(cv::Mat()));
}

// The number naming a mask follows its size and every value, not where its pixels are stored, and is
// never 0 (which stands for no selection).
TEST(MaskOpsTest, StateIndexNamesSizeAndValues)
{
    // 37 * 11 = 407 bytes is no multiple of 8: reading eight at a time leaves 7 over, and the
    // change to the last byte below would expose a skipped remainder.
    cv::Mat marks = Zeros(37, 11);
    marks(cv::Rect(3, 2, 20, 6)).setTo(FOREGROUND);
    const int index = MaskOps::StateIndex(marks);
    EXPECT_GT(index, 0);
    EXPECT_GT(MaskOps::StateIndex(Zeros(37, 11)), 0);

    // The same values in a wider buffer (another row stride) name the same mask.
    cv::Mat wide = Zeros(50, 11);
    // Rows now start 50 bytes apart, so 13 bytes between them do not belong to the mask and must
    // not enter the number.
    marks.copyTo(wide(cv::Rect(0, 0, 37, 11)));
    EXPECT_EQ(MaskOps::StateIndex(wide(cv::Rect(0, 0, 37, 11))), index);
    EXPECT_TRUE(MaskOps::Equal(wide(cv::Rect(0, 0, 37, 11)), marks));

    // Starts with the original's number. Each insert below must be new, so the variants have to
    // differ from each other as well as from the original.
    std::set<int> seen{index};
    const auto changed = [&marks](const std::function<void(cv::Mat&)>& change) {
        // Works on a clone so that each variant differs from the original by its own change only.
        cv::Mat copy = marks.clone();
        change(copy);
        return copy;
    };
    // The first two pixels changed lie outside the marked area, and (4, 5) lies inside it. The
    // reshaped mask is 11 wide and 37 high with the same 407 bytes in the same order, so only the
    // size can tell it apart.
    const std::vector<cv::Mat> others = {
        changed([](cv::Mat& m) { m.at<std::uint8_t>(10, 36) = BACKGROUND; }),  // the last byte
        changed([](cv::Mat& m) { m.at<std::uint8_t>(0, 0) = FOREGROUND; }),    // the first byte
        changed([](cv::Mat& m) { m.at<std::uint8_t>(4, 5) = BACKGROUND; }),    // a mark's value
        marks.reshape(1, 37).clone(),                                          // same bytes, other size
        Zeros(37, 11),
    };
    for (const cv::Mat& other : others) {
        EXPECT_FALSE(MaskOps::Equal(other, marks));
        EXPECT_TRUE(seen.insert(MaskOps::StateIndex(other)).second);
    }
}

TEST(MaskOpsTest, GrowShrinkMovesTheEdgeOnePixel)
{
    cv::Mat square = Zeros(9, 9);
    square(cv::Rect(3, 3, 3, 3)).setTo(cv::Scalar::all(BACKGROUND));

    cv::Mat grown = square.clone();
    MaskOps::GrowShrink(grown, 1);
    cv::Mat expected = Zeros(9, 9);
    // Pixels 3 to 5 grow to 2 to 6, corners included, so diagonal neighbours count. New pixels
    // take the mark's value, not 255.
    expected(cv::Rect(2, 2, 5, 5)).setTo(cv::Scalar::all(BACKGROUND));
    EXPECT_EQ(cv::norm(grown, expected, cv::NORM_INF), 0.0);

    cv::Mat shrunk = square.clone();
    MaskOps::GrowShrink(shrunk, -1);
    // Each pixel of the 3 by 3 square except the middle one touches an unmarked pixel, so only (4,
    // 4) remains.
    EXPECT_EQ(cv::countNonZero(shrunk), 1);
    EXPECT_EQ(shrunk.at<std::uint8_t>(4, 4), BACKGROUND);

    cv::Mat single = Zeros(5, 5);
    single.at<std::uint8_t>(2, 2) = 255;
    MaskOps::GrowShrink(single, -1);
    EXPECT_EQ(cv::countNonZero(single), 0);

    // Only 1 and -1 act. Larger steps are ignored, not carried out as several single steps.
    for (const int direction : {0, 2, -2}) {
        cv::Mat unchanged = square.clone();
        MaskOps::GrowShrink(unchanged, direction);
        EXPECT_EQ(cv::norm(unchanged, square, cv::NORM_INF), 0.0) << direction;
    }

    // Growing keeps marked values and gives a new pixel the largest value around it.
    cv::Mat mixed = Zeros(5, 1);
    mixed.at<std::uint8_t>(0, 1) = FOREGROUND;
    mixed.at<std::uint8_t>(0, 2) = FOUND;
    MaskOps::GrowShrink(mixed, 1);
    // From 0, FOREGROUND, FOUND, 0, 0. The second pixel keeps its value beside FOUND, and the last
    // stays 0 because its neighbour was still unmarked when the step began.
    const cv::Mat mixedGrown = (cv::Mat_<std::uint8_t>(1, 5) << FOREGROUND, FOREGROUND, FOUND, FOUND, 0);
    EXPECT_EQ(cv::norm(mixed, mixedGrown, cv::NORM_INF), 0.0);

    // The image's edge is not an unmarked neighbour: a full mask stays full.
    cv::Mat full(4, 4, CV_8UC1, cv::Scalar::all(255));
    MaskOps::GrowShrink(full, -1);
    EXPECT_TRUE(MaskOps::CoversAll(full));
}

TEST(MaskOpsTest, ContoursOfSquaresRingsAndForcedMarks)
{
    StartRuntime();
    // A square: one outline through its four corner pixels.
    cv::Mat square = Zeros(10, 10);
    square(cv::Rect(2, 2, 4, 4)).setTo(cv::Scalar::all(255));
    IMaskContours::Contours contours = MaskOps::Contours(square, cv::Mat(), 0, 0, 0);
    ASSERT_EQ(contours.size(), 1u);
    // The outline runs through the outermost marked pixels, 2 and 5, not along their outer edges.
    EXPECT_EQ(PointsOf(contours[0]), (std::set<Point>{{2, 2}, {5, 2}, {5, 5}, {2, 5}}));

    // A ring: the outer outline and the hole's; filling both gives the ring back.
    cv::Mat ring = Zeros(10, 10);
    ring(cv::Rect(1, 1, 7, 7)).setTo(cv::Scalar::all(255));
    ring(cv::Rect(3, 3, 3, 3)).setTo(cv::Scalar::all(0));
    contours = MaskOps::Contours(ring, cv::Mat(), 0, 0, 0);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(cv::norm(Filled(contours, 10, 10), ring, cv::NORM_INF), 0.0);

    // Index marks: the foreground's pixels join the area, the background's leave it.
    cv::Mat values = Zeros(10, 10);
    values(cv::Rect(7, 7, 2, 2)).setTo(cv::Scalar::all(FOREGROUND));
    values(cv::Rect(3, 3, 2, 2)).setTo(cv::Scalar::all(BACKGROUND));
    cv::Mat expected = square.clone();
    expected(cv::Rect(7, 7, 2, 2)).setTo(cv::Scalar::all(255));
    expected(cv::Rect(3, 3, 2, 2)).setTo(cv::Scalar::all(0));
    contours = MaskOps::Contours(square, values, 0, FOREGROUND, BACKGROUND);
    // The square's outline, the hole that the background marks cut into it (3 to 4 inside 2 to 5)
    // and the separate foreground square at 7 to 8.
    EXPECT_EQ(contours.size(), 3u);
    EXPECT_EQ(cv::norm(Filled(contours, 10, 10), expected, cv::NORM_INF), 0.0);
    // Without the indices the values do nothing.
    EXPECT_EQ(MaskOps::Contours(square, values, 0, 0, 0), MaskOps::Contours(square, cv::Mat(), 0, 0, 0));
    // Foreground marks alone make an area.
    contours = MaskOps::Contours(cv::Mat(), values, 0, FOREGROUND, 0);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(PointsOf(contours[0]), (std::set<Point>{{7, 7}, {8, 7}, {8, 8}, {7, 8}}));

    EXPECT_TRUE(MaskOps::Contours(Zeros(10, 10), cv::Mat(), 0, 0, 0).empty());
    EXPECT_TRUE(MaskOps::Contours(Zeros(10, 10), cv::Mat(), 4, 0, 0).empty());
    EXPECT_TRUE(MaskOps::Contours(cv::Mat(), cv::Mat(), 0, 0, 0).empty());
    // The marks are 9 wide and the area is 10 wide; sizes that differ are refused.
    EXPECT_THROW(MaskOps::Contours(square, Zeros(9, 10), 0, FOREGROUND, 0), DovizIdedException);
}

TEST(MaskOpsTest, SmoothingRoundsCornersWithoutGrowingTheArea)
{
    StartRuntime();
    constexpr int SIZE = 120;
    cv::Mat square = Zeros(SIZE, SIZE);
    square(cv::Rect(20, 20, 80, 80)).setTo(cv::Scalar::all(255));
    const int area = cv::countNonZero(square);

    // Level 1 is compared with the unsmoothed square, and each later level with the one before it.
    cv::Mat previous = square;
    for (const int level : {1, 4, 10}) {
        SCOPED_TRACE(level);
        const IMaskContours::Contours contours = MaskOps::Contours(square, cv::Mat(), level, 0, 0);
        ASSERT_EQ(contours.size(), 1u);
        const cv::Mat smooth = Filled(contours, SIZE, SIZE);
        // Nothing outside the square; the corners go, the middles of the edges stay.
        EXPECT_EQ(cv::countNonZero(smooth & ~square), 0);
        // The square covers 20 to 99 both ways, so these are two of its corners; the two points
        // after them lie on its top and right edges.
        EXPECT_EQ(smooth.at<std::uint8_t>(20, 20), 0);
        EXPECT_EQ(smooth.at<std::uint8_t>(99, 99), 0);
        EXPECT_EQ(smooth.at<std::uint8_t>(20, 60), 255);
        EXPECT_EQ(smooth.at<std::uint8_t>(60, 99), 255);
        // 80 * 80 = 6400 pixels, so more than 5120 must remain.
        EXPECT_GT(cv::countNonZero(smooth), area * 8 / 10);
        // Higher levels round more.
        EXPECT_LE(cv::countNonZero(smooth), cv::countNonZero(previous));
        previous = smooth;
    }
    // Levels are kept within 0 to 10.
    EXPECT_EQ(MaskOps::Contours(square, cv::Mat(), 50, 0, 0), MaskOps::Contours(square, cv::Mat(), 10, 0, 0));
    EXPECT_EQ(MaskOps::Contours(square, cv::Mat(), -3, 0, 0), MaskOps::Contours(square, cv::Mat(), 0, 0, 0));

    // A lone dot goes.
    cv::Mat dot = square.clone();
    dot.at<std::uint8_t>(3, 3) = 255;
    EXPECT_EQ(MaskOps::Contours(dot, cv::Mat(), 3, 0, 0).size(), 1u);
}

// Lasso outlines combine in list order: a subtracting outline cuts what the earlier ones added, and a
// later adding outline wins over it.
TEST(MaskOpsTest, LassosCombineInListOrder)
{
    // Corners are given as pixels that belong to the square: left 0 with side 30 ends at 29. Only
    // the first point carries the true flag.
    const auto square = [](int left, int top, int side, bool minus) {
        LassoInfoDetails::Lasso lasso;
        lasso.points = {{left, top, true},
                        {left + side - 1, top, false},
                        {left + side - 1, top + side - 1, false},
                        {left, top + side - 1, false}};
        lasso.minus = minus;
        return lasso;
    };
    cv::Mat mask = cv::Mat::zeros(40, 40, CV_8UC1);
    // Adds 0 to 29, cuts 10 to 19, then adds 14 to 15 again. (12, 12) is in the cut only, (14, 14)
    // in both the cut and the last outline.
    MaskOps::DrawLassos(mask, {square(0, 0, 30, false), square(10, 10, 10, true), square(14, 14, 2, false)},
                        255);
    EXPECT_EQ(mask.at<std::uint8_t>(5, 5), 255);
    EXPECT_EQ(mask.at<std::uint8_t>(29, 29), 255) << "the boundary belongs to the outline";
    EXPECT_EQ(mask.at<std::uint8_t>(12, 12), 0) << "cut away";
    EXPECT_EQ(mask.at<std::uint8_t>(14, 14), 255) << "added again after the cut";
    EXPECT_EQ(mask.at<std::uint8_t>(35, 35), 0);

    cv::Mat order = cv::Mat::zeros(40, 40, CV_8UC1);
    MaskOps::DrawLassos(order, {square(10, 10, 10, true), square(0, 0, 30, false)}, 255);
    EXPECT_EQ(order.at<std::uint8_t>(12, 12), 255) << "a cut before the outline it would cut does nothing";

    // Two points enclose no area, so nothing is painted, not even the line between them.
    LassoInfoDetails::Lasso line;
    line.points = {{0, 0, true}, {39, 39, false}};
    cv::Mat untouched = cv::Mat::zeros(40, 40, CV_8UC1);
    MaskOps::DrawLassos(untouched, {line}, 255);
    EXPECT_EQ(cv::countNonZero(untouched), 0);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
