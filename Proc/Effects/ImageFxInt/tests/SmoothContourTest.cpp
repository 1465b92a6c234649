#include <ImageFxInt/SmoothContour.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Zelbor::Conf::FrameInfo;
using Zelbor::Proc::SmoothContour;
using Point = Zelbor::Proc::Geometry::Point<int>;
using Points = std::vector<Point>;

FrameInfo Frame(std::uint32_t width, std::uint32_t height)
{
    FrameInfo info;
    info.width = width;
    info.height = height;
    return info;
}

// The outline of the square between the corners, one point per pixel, clockwise from (left, top).
Points Square(int left, int top, int side)
{
    Points points;
    for (int i = 0; i < side; ++i)
        points.emplace_back(left + i, top);
    for (int i = 0; i < side; ++i)
        points.emplace_back(left + side, top + i);
    for (int i = 0; i < side; ++i)
        points.emplace_back(left + side - i, top + side);
    for (int i = 0; i < side; ++i)
        points.emplace_back(left, top + side - i);
    return points;
}

std::string Print(const Points& points)
{
    std::string text;
    for (const Point& p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

TEST(SmoothContourTest, StraightOpenLineKeepsItsEndsOnly)
{
    // The last segment gives only its start, so the line ends short of the last point.
    EXPECT_EQ(Print(SmoothContour({{10, 20}, {60, 20}, {110, 20}}, Frame(200, 200), 1, false)),
              "(11,20)(58,20)");
    // A first point on the border is a stretch of its own, kept before the smoothed rest.
    EXPECT_EQ(Print(SmoothContour({{0, 10}, {50, 10}, {100, 10}}, Frame(200, 200), 1, false)),
              "(0,10)(1,10)(48,10)");
}

TEST(SmoothContourTest, ClosedSquareKeepsCornersAndThePointBeforeTheJoin)
{
    const Points square = Square(10, 10, 50);
    ASSERT_EQ(square.size(), 200u);
    EXPECT_EQ(Print(SmoothContour(square, Frame(100, 100), 4, true)), "(10,10)(60,10)(60,60)(10,60)(10,11)");
}

TEST(SmoothContourTest, StrongerSmoothingCutsCornersFurther)
{
    const Points square = Square(10, 10, 50);
    const Points smoothed = SmoothContour(square, Frame(100, 100), 20, true);
    // Corners are cut, so the outline has more than four straight runs but stays inside the square.
    EXPECT_GT(smoothed.size(), 5u);
    for (const Point& p : smoothed) {
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 60);
        EXPECT_GE(p.y, 10);
        EXPECT_LE(p.y, 60);
    }
    EXPECT_EQ(std::count(smoothed.begin(), smoothed.end(), Point(10, 10)), 0);
    EXPECT_NE(smoothed.front(), smoothed.back());
}

TEST(SmoothContourTest, InputComesBackUnchanged)
{
    const Points square = Square(10, 10, 50);
    const Points coinciding(5, Point(30, 30));
    const Points withBorder = {{0, 0}, {5, 7}, {5, 7}, {9, 3}, {0, 9}};
    struct Case
    {
        const char* name;
        Points contour;
        int strength;
        bool closed;
    };
    const Case cases[] = {
        {"strength 0", square, 0, true},
        {"strength 0 with border points and repeats", withBorder, 0, false},
        {"width 0 of the Gaussian", square, -9, true},
        {"below width 0 of the Gaussian", square, -30, false},
        {"zero perimeter, closed", coinciding, 3, true},
        {"zero perimeter, open", coinciding, 3, false},
        {"two points", {{20, 20}, {40, 50}}, 5, false},
        {"one point", {{20, 20}}, 5, true},
        {"no points", {}, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print(SmoothContour(c.contour, Frame(100, 100), c.strength, c.closed)), Print(c.contour))
            << c.name;
}

TEST(SmoothContourTest, FarApartCoordinatesGiveASaneLine)
{
    // Segment lengths whose squares do not fit 32 bits.
    const Points smoothed =
        SmoothContour({{10000, 10000}, {50000, 50000}, {90000, 90000}}, Frame(100000, 100000), 1, false);
    ASSERT_EQ(smoothed.size(), 2u) << Print(smoothed);
    for (const Point& p : smoothed)
        EXPECT_EQ(p.x, p.y);
    EXPECT_GT(smoothed[0].x, 10000);
    EXPECT_LT(smoothed[0].x, 12000);
    EXPECT_GT(smoothed[1].x, 46000);
    EXPECT_LT(smoothed[1].x, 50000);

    // A large closed outline stays within its corners.
    const Points big = SmoothContour({{40000, 40000}, {140000, 40000}, {140000, 140000}, {40000, 140000}},
                                     Frame(200000, 200000), 1, true);
    ASSERT_GE(big.size(), 4u) << Print(big);
    for (const Point& p : big) {
        EXPECT_GE(p.x, 40000);
        EXPECT_LE(p.x, 140000);
        EXPECT_GE(p.y, 40000);
        EXPECT_LE(p.y, 140000);
    }
}

TEST(SmoothContourTest, BorderRunsStayAndStretchesJoinAcrossTheClosingPoint)
{
    // A rectangle whose left side runs along the frame border.
    Points contour;
    for (int x = 0; x < 50; ++x)
        contour.emplace_back(x, 20);
    for (int y = 20; y < 70; ++y)
        contour.emplace_back(50, y);
    for (int x = 50; x > 0; --x)
        contour.emplace_back(x, 70);
    for (int y = 70; y > 20; --y)
        contour.emplace_back(0, y);
    const Points smoothed = SmoothContour(contour, Frame(100, 100), 3, true);

    // The stretch through the closing point is smoothed whole and comes first; the border run
    // follows point for point, down to the first point of the outline.
    Points run;
    for (int y = 70; y >= 20; --y)
        run.emplace_back(0, y);
    ASSERT_GT(smoothed.size(), run.size());
    EXPECT_TRUE(std::equal(run.rbegin(), run.rend(), smoothed.rbegin())) << Print(smoothed);
    for (auto p = smoothed.begin(); p != smoothed.end() - static_cast<std::ptrdiff_t>(run.size()); ++p) {
        EXPECT_GT(p->x, 0) << Print(smoothed);
        EXPECT_LE(p->x, 50);
        EXPECT_GE(p->y, 20);
        EXPECT_LE(p->y, 70);
    }
    EXPECT_TRUE(std::any_of(smoothed.begin(), smoothed.end(), [](const Point& p) { return p.x == 50; }));
    for (std::size_t i = 1; i < smoothed.size(); ++i)
        EXPECT_NE(smoothed[i - 1], smoothed[i]) << i;
    EXPECT_NE(smoothed.front(), smoothed.back());
}

}  // namespace
