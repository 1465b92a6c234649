/*
 * Checks areas built from rectangles, polygons and masks, and the painting of their contours, on a
 * 16 x 12 picture small enough to work out each expected value by hand. An area keeps its
 * selection and cut-out image where they were made and records moves as a separate shift;
 * GetContours and Contains take that shift into account, while Selected and GetAreaImage do not.
 * The fixture builds a new picture for each test, so a test may write into it. Rectangle limits go
 * in as left, right, top, bottom with exclusive ends, while contours and bounding boxes come out
 * with inclusive ones.
 */
#include "DocumentTestSupport.h"
#include "Paint/MaskContours.h"
#include "Paint/MaskOps.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Helpers/PaintContours.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Testing::PixelsOf;
using Point = IMaskContours::Point;

constexpr std::uint32_t WIDTH = 16;
constexpr std::uint32_t HEIGHT = 12;

// Gathers the corners in a set, so neither the starting point nor the direction of the contour
// matters. Any number of contours other than one gives an empty set, which then fails the caller's
// comparison.
std::set<Point> CornersOf(const IMaskContours& area)
{
    const IMaskContours::Contours contours = area.GetContours(0, 0, 0);
    if (contours.size() != 1)
        return {};
    return std::set<Point>(contours[0].begin(), contours[0].end());
}

class MaskContoursTest : public ::testing::Test
{
protected:
    MaskContoursTest() : m_image(Testing::MakePicture(WIDTH, HEIGHT, 3)) {}

    // The matrix is a view of the picture's memory, not a copy: writing through it changes
    // m_image.
    cv::Mat Pixels() const { return PixelsOf(*m_image); }

    SP<Proc::IDataVideo> m_image;
};

TEST_F(MaskContoursTest, RectangleAreaHasItsOutlinePointsAndImage)
{
    // Columns 2 to 5 and rows 3 to 7: right and bottom are one past the last pixel.
    const SP<MaskContours> area = MaskContours::FromRectangle(2, 6, 3, 8, WIDTH, HEIGHT, m_image);
    ASSERT_TRUE(area->HasArea());
    EXPECT_EQ(CornersOf(*area), (std::set<Point>{{2, 3}, {5, 3}, {5, 7}, {2, 7}}));

    struct Case
    {
        int x;
        int y;
        bool inside;
    };
    // The inside points include two opposite corners. The outside ones lie one pixel beyond the
    // left, right, top and bottom sides, then off the image altogether, where the answer must be a
    // plain false.
    for (const Case& c : std::vector<Case>{{2, 3, true},
                                           {5, 7, true},
                                           {4, 5, true},
                                           {1, 3, false},
                                           {6, 7, false},
                                           {5, 2, false},
                                           {5, 8, false},
                                           {-1, -1, false},
                                           {100, 5, false}})
        EXPECT_EQ(area->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    const SP<const Proc::IDataVideo> image = area->GetAreaImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    EXPECT_EQ(image->GetFrameInfo()->width, 4u);
    EXPECT_EQ(image->GetFrameInfo()->height, 5u);
    // A largest difference of 0 means that the cut-out equals the 4 x 5 crop at (2, 3) in all
    // channels.
    EXPECT_EQ(cv::norm(PixelsOf(*image), Pixels()(cv::Rect(2, 3, 4, 5)), cv::NORM_INF), 0.0);

    // Clipped to the image.
    const SP<MaskContours> clipped = MaskContours::FromRectangle(-5, 3, 10, 100, WIDTH, HEIGHT, m_image);
    // Left -5 becomes 0 and bottom 100 becomes 12, which leaves columns 0 to 2 and rows 10 to 11.
    EXPECT_EQ(CornersOf(*clipped), (std::set<Point>{{0, 10}, {2, 10}, {2, 11}, {0, 11}}));
    EXPECT_EQ(MaskOps::BoundingBox(clipped->Selected()), MaskInfo({0, 2}, {10, 11}));
}

TEST_F(MaskContoursTest, EmptyRectanglesAndDegeneratePolygonsHaveNoArea)
{
    struct Case
    {
        std::string name;
        SP<MaskContours> area;
    };
    const std::vector<Case> cases = {
        {"released without a frame", MaskContours::FromRectangle(0, 0, 0, 0, WIDTH, HEIGHT, m_image)},
        {"no width", MaskContours::FromRectangle(5, 5, 1, 4, WIDTH, HEIGHT, m_image)},
        {"inverted", MaskContours::FromRectangle(6, 2, 1, 4, WIDTH, HEIGHT, m_image)},
        {"outside", MaskContours::FromRectangle(20, 30, 0, 5, WIDTH, HEIGHT, m_image)},
        {"no points", MaskContours::FromPolygon({}, WIDTH, HEIGHT, m_image)},
        {"one point", MaskContours::FromPolygon({{3, 3}}, WIDTH, HEIGHT, m_image)},
        {"two points", MaskContours::FromPolygon({{3, 3}, {8, 6}}, WIDTH, HEIGHT, m_image)},
        {"polygon outside",
         MaskContours::FromPolygon({{-9, -9}, {-2, -9}, {-2, -2}}, WIDTH, HEIGHT, m_image)},
        {"empty image", MaskContours::FromRectangle(0, 4, 0, 4, 0, 0, nullptr)},
    };
    // An area without pixels is a valid object, not an error: each query gives its empty answer,
    // and the allowed shift is 0 because there is no box to move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.area->HasArea());
        EXPECT_TRUE(c.area->GetContours(0, 0, 0).empty());
        EXPECT_TRUE(c.area->GetContours(5, 0, 0).empty());
        EXPECT_FALSE(c.area->GetAreaImage());
        EXPECT_FALSE(c.area->Contains(3, 3));
        EXPECT_EQ(c.area->GetConstrainedShift(4, -4), Point(0, 0));
    }
}

TEST_F(MaskContoursTest, PolygonAreaIncludesItsBoundary)
{
    const SP<MaskContours> triangle =
        MaskContours::FromPolygon({{2, 2}, {10, 2}, {2, 10}}, WIDTH, HEIGHT, m_image);
    ASSERT_TRUE(triangle->HasArea());
    const IMaskContours::Contours contours = triangle->GetContours(0, 0, 0);
    ASSERT_EQ(contours.size(), 1u);
    const std::set<Point> points(contours[0].begin(), contours[0].end());
    // Only the three corners are looked up, since the slanted edge may add points of its own to
    // the contour.
    EXPECT_EQ(points.count(Point(2, 2)) + points.count(Point(10, 2)) + points.count(Point(2, 10)), 3u);

    // The slanted edge runs along x + y = 12, so (6, 6) lies on it and counts as inside, while (7,
    // 7) with a sum of 14 lies beyond it.
    for (const Point& p : std::vector<Point>{{2, 2}, {10, 2}, {2, 10}, {6, 6}, {6, 2}, {2, 6}, {3, 3}})
        EXPECT_TRUE(triangle->Contains(p.x, p.y)) << p.x << "," << p.y;
    for (const Point& p : std::vector<Point>{{7, 7}, {11, 2}, {1, 5}, {10, 10}})
        EXPECT_FALSE(triangle->Contains(p.x, p.y)) << p.x << "," << p.y;

    // The box of the triangle: opaque inside, transparent beyond the slanted edge, colours kept.
    const SP<const Proc::IDataVideo> image = triangle->GetAreaImage();
    ASSERT_TRUE(image);
    // Columns and rows 2 to 10 make 9 pixels each. Box pixel (4, 4) is image pixel (6, 6) on the
    // slanted edge, and (8, 8) is image pixel (10, 10), outside the triangle but inside its box.
    EXPECT_EQ(image->GetFrameInfo()->width, 9u);
    EXPECT_EQ(image->GetFrameInfo()->height, 9u);
    const cv::Mat pixels = PixelsOf(*image);
    EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0)[3], 255);
    EXPECT_EQ(pixels.at<cv::Vec4b>(4, 4)[3], 255);
    EXPECT_EQ(pixels.at<cv::Vec4b>(8, 8)[3], 0);
    const cv::Vec4b source = Pixels().at<cv::Vec4b>(10, 10);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(pixels.at<cv::Vec4b>(8, 8)[channel], source[channel]);

    // A polygon reaching out of the image is cut at its edges.
    const SP<MaskContours> outside =
        MaskContours::FromPolygon({{-20, -20}, {40, -20}, {40, 40}, {-20, 40}}, WIDTH, HEIGHT, m_image);
    // All corners lie outside the image, yet the polygon encloses it, so every pixel must be
    // selected.
    EXPECT_TRUE(MaskOps::CoversAll(outside->Selected()));
    EXPECT_FALSE(outside->Contains(static_cast<int>(WIDTH), 0));
    EXPECT_EQ(outside->GetAreaImage()->GetFrameInfo()->width, WIDTH);
}

TEST_F(MaskContoursTest, ShiftMovesOutlineAndContainsButNotTheAreaImage)
{
    const SP<MaskContours> area = MaskContours::FromRectangle(2, 6, 3, 8, WIDTH, HEIGHT, m_image);
    // The clone is needed because PixelsOf only views the frame, and the pointer returned by
    // GetAreaImage is a temporary that ends with this statement.
    const cv::Mat before = PixelsOf(*area->GetAreaImage()).clone();
    area->Shift(3, 1);
    area->Shift(1, 0);
    // Shifts add up: (3, 1) and (1, 0) make (4, 1), which moves the corner (2, 3) to (6, 4) and
    // (5, 7) to (9, 8).
    EXPECT_EQ(area->ShiftX(), 4);
    EXPECT_EQ(area->ShiftY(), 1);
    EXPECT_EQ(CornersOf(*area), (std::set<Point>{{6, 4}, {9, 4}, {9, 8}, {6, 8}}));
    EXPECT_FALSE(area->Contains(2, 3));
    EXPECT_FALSE(area->Contains(5, 4));
    EXPECT_TRUE(area->Contains(6, 4));
    EXPECT_TRUE(area->Contains(9, 8));
    EXPECT_FALSE(area->Contains(10, 8));
    EXPECT_EQ(cv::norm(PixelsOf(*area->GetAreaImage()), before, cv::NORM_INF), 0.0);
    EXPECT_EQ(MaskOps::BoundingBox(area->Selected()), MaskInfo({2, 5}, {3, 7}));

    // Moved over the right edge, what lies beyond the image is not contained.
    area->Shift(8, 0);
    // The total shift is now (12, 1), so the box covers columns 14 to 17. Column 15 is the image's
    // last one; column 16 belongs to the moved box but not to the image.
    EXPECT_TRUE(area->Contains(15, 5));
    EXPECT_FALSE(area->Contains(16, 5));
}

TEST_F(MaskContoursTest, ConstrainedShiftKeepsTheBoxInTheImage)
{
    // The box spans columns 2 to 5 and rows 3 to 7 of 16 x 12.
    const SP<MaskContours> area = MaskContours::FromRectangle(2, 6, 3, 8, WIDTH, HEIGHT, m_image);
    struct Case
    {
        Point alreadyShifted;
        Point wanted;
        Point allowed;
    };
    // From its first position the box can move 2 left, 10 right, 3 up and 4 down. An earlier shift
    // uses up part of that: after (5, 0) there are 5 columns left to the right and 7 to the left.
    // The last case uses the limits of int, so the clamping must not overflow when it adds the
    // wish to the box.
    const std::vector<Case> cases = {
        {{0, 0}, {1, -1}, {1, -1}},
        {{0, 0}, {-10, 0}, {-2, 0}},
        {{0, 0}, {100, 100}, {10, 4}},
        {{0, 0}, {0, -100}, {0, -3}},
        {{5, 0}, {100, 0}, {5, 0}},
        {{5, 0}, {-10, -1}, {-7, -1}},
        {{10, 4}, {1, 1}, {0, 0}},
        {{-2, -3}, {-1, -1}, {0, 0}},
        {{0, 0}, {2147483647, -2147483647 - 1}, {10, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.alreadyShifted.x << "," << c.alreadyShifted.y << " + "
                                          << c.wanted.x << "," << c.wanted.y);
        const SP<MaskContours> moved = MaskContours::FromRectangle(2, 6, 3, 8, WIDTH, HEIGHT, m_image);
        moved->Shift(c.alreadyShifted.x, c.alreadyShifted.y);
        const Point allowed = moved->GetConstrainedShift(c.wanted.x, c.wanted.y);
        EXPECT_EQ(allowed.x, c.allowed.x);
        EXPECT_EQ(allowed.y, c.allowed.y);
    }
    // Asking does not move the area.
    area->GetConstrainedShift(3, 3);
    EXPECT_EQ(area->ShiftX(), 0);
    EXPECT_EQ(area->ShiftY(), 0);
}

TEST_F(MaskContoursTest, MaskAreaReadsIndexMarksAndLimitsAlpha)
{
    constexpr int FOREGROUND = BrushConstants::INDEX_SELECT_FOREGROUND;
    constexpr int BACKGROUND = BrushConstants::INDEX_SELECT_BACKGROUND;
    // Columns and rows 2 to 7 are marked as found, with a 2 x 2 background patch in their middle.
    // A separate 3 x 3 foreground patch starts at column 10.
    cv::Mat values = cv::Mat::zeros(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC1);
    values(cv::Rect(2, 2, 6, 6)).setTo(cv::Scalar::all(BrushConstants::INDEX_SELECT_FOUND));
    values(cv::Rect(4, 4, 2, 2)).setTo(cv::Scalar::all(BACKGROUND));
    values(cv::Rect(10, 2, 3, 3)).setTo(cv::Scalar::all(FOREGROUND));
    // The background patch is selected too, so the selection is a full 6 x 6 square without a
    // hole; the foreground patch stays out of it.
    cv::Mat selected = MaskOps::Select(values, {BrushConstants::INDEX_SELECT_FOUND, BACKGROUND});
    selected.at<std::uint8_t>(2, 2) = 100;  // covered to 100 of 255

    // The image's own alpha where the area covers more.
    Pixels().at<cv::Vec4b>(3, 3)[3] = 60;

    const SP<MaskContours> area = MaskContours::FromMask(selected, values, m_image);
    // The inputs are copied.
    selected.setTo(cv::Scalar::all(0));
    values.setTo(cv::Scalar::all(0));

    // Mark values of 0 ask for the selection alone: one square. Naming the background mark adds
    // the outline of the hole, and naming the foreground mark adds the separate patch.
    EXPECT_EQ(area->GetContours(0, 0, 0).size(), 1u);
    // Background marks cut a hole, foreground marks add an area.
    EXPECT_EQ(area->GetContours(0, FOREGROUND, BACKGROUND).size(), 3u);
    EXPECT_EQ(area->GetContours(0, 0, BACKGROUND).size(), 2u);
    // A pixel covered only to 100 of 255 still counts as contained. The foreground patch doesn't,
    // because it was never part of the selection.
    EXPECT_TRUE(area->Contains(2, 2));
    EXPECT_FALSE(area->Contains(10, 2));

    const SP<const Proc::IDataVideo> image = area->GetAreaImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetFrameInfo()->width, 6u);
    EXPECT_EQ(image->GetFrameInfo()->height, 6u);
    const cv::Mat pixels = PixelsOf(*image);
    // The lower of coverage and picture alpha shows here: (0, 0) is covered to 100, while (1, 1),
    // image pixel (3, 3), is fully covered but has an alpha of 60. At (2, 2) the background mark
    // makes no difference.
    EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0)[3], 100);
    EXPECT_EQ(pixels.at<cv::Vec4b>(1, 1)[3], 60);
    EXPECT_EQ(pixels.at<cv::Vec4b>(2, 2)[3], 255);
    EXPECT_EQ(pixels.at<cv::Vec4b>(5, 5)[3], 255);

    // Without an image there is no area image; an image of another size is refused.
    EXPECT_FALSE(MaskContours::FromMask(area->Selected(), cv::Mat(), nullptr)->GetAreaImage());
    // The mask is 16 x 12, so neither an 8 x 8 picture nor a 3 x 3 value map can be matched to it
    // pixel by pixel. An empty value map is allowed.
    EXPECT_THROW(MaskContours::FromMask(area->Selected(), cv::Mat(), Testing::MakePicture(8, 8)),
                 DovizIdedException);
    EXPECT_THROW(MaskContours::FromMask(area->Selected(), cv::Mat::zeros(3, 3, CV_8UC1), m_image),
                 DovizIdedException);
}

TEST_F(MaskContoursTest, PaintContoursDrawsOutlinesOrInsidesClippedToTheFrame)
{
    const IMaskContours::Contours square = {{{2, 2}, {7, 2}, {7, 7}, {2, 7}}};
    const IMaskContours::Contours beyond = {{{-5, -5}, {20, -5}, {20, 20}, {-5, 20}}};
    const IMaskContours::Contours crossing = {{{-4, 6}, {6, 6}, {6, 20}, {-4, 20}}};
    struct Case
    {
        std::string name;
        IMaskContours::Contours contours;
        bool outlineOnly;
        int painted;
    };
    // The square covers 6 x 6 = 36 pixels, and its outline 4 * 5 = 20. Of the crossing shape the
    // frame shows columns 0 to 6 and rows 6 to 11: 7 * 6 = 42 filled, and 7 + 6 - 1 = 12 for the
    // top and right lines, which share a corner. The cut itself gets no line along the frame's
    // edge.
    const std::vector<Case> cases = {
        {"square outline", square, true, 20},
        {"square filled", square, false, 36},
        {"outline outside the frame", beyond, true, 0},
        {"filled over the frame", beyond, false, 144},
        {"outline crossing the edge", crossing, true, 12},
        {"filled crossing the edge", crossing, false, 42},
        {"nothing", {}, false, 0},
        {"empty contour", {{}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<Proc::IDataVideo> frame = MaskOps::CreateMask(12, 12);
        CoreUtil::PaintContours(frame, c.contours, c.outlineOnly);
        const cv::Mat pixels = MaskOps::View(*frame);
        EXPECT_EQ(cv::countNonZero(pixels), c.painted);
        // Pixels must be either 0 or 255, so painting may not smooth the edges.
        EXPECT_EQ(cv::countNonZero((pixels != 0) & (pixels != 255)), 0);
    }

    // A null frame is ignored without an error, whereas a colour frame is refused, since the
    // contours are painted into single-channel masks.
    EXPECT_NO_THROW(CoreUtil::PaintContours(nullptr, square, false));
    const SP<Proc::IDataVideo> colour = Testing::CopyOf(*m_image);
    EXPECT_THROW(CoreUtil::PaintContours(colour, square, true), DovizIdedException);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
