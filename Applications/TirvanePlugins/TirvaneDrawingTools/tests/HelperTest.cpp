// Integer segment geometry of lasso outlines: containment, side values, crossings, rounding, parallel
// tests and the orientation of outlines, also with coordinates far beyond the 32-bit product range.
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using Helper::Segment;

TEST(HelperTest, HorizontalSegmentContainsItsClosedRangeOnly)
{
    const Segment segment(QPoint(2, 3), QPoint(5, 3));
    EXPECT_EQ(segment.direction, QPoint(3, 0));
    struct Case
    {
        QPoint point;
        bool contains;
        bool isEnd;
    };
    // The misses differ in kind: (6, 3) and (1, 3) are on the line but past an end, while (4, 4)
    // is within the x range but off the line.
    for (const Case& c :
         {Case{{4, 3}, true, false}, Case{{2, 3}, true, true}, Case{{5, 3}, true, true},
          Case{{6, 3}, false, false}, Case{{4, 4}, false, false}, Case{{1, 3}, false, false}}) {
        EXPECT_EQ(segment.Contains(c.point), c.contains) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(segment.IsEnd(c.point), c.isEnd) << c.point.x() << "," << c.point.y();
    }
    // With a zero direction the cross product is zero for any point, so collinearity alone would
    // accept (1, 2); the coordinate range has to reject it.
    const Segment single(QPoint(1, 1), QPoint(1, 1));
    EXPECT_TRUE(single.Contains(QPoint(1, 1)));
    EXPECT_FALSE(single.Contains(QPoint(1, 2)));
}

// Both operand orders are checked, since neither the crossing nor parallelism may depend on which
// segment comes first.
TEST(HelperTest, CrossingsOfWorkedPairs)
{
    struct Case
    {
        QPoint a1, a2, b1, b2;
        std::optional<QPoint> ab, ba;
        bool parallel;
    };
    const std::optional<QPoint> none;
    // Non-parallel segments can still miss: the lines of the third pair meet at (5, 5), an end of
    // the second segment but past (4, 4), the end of the first. A collinear overlap yields no
    // crossing because no single point stands out, and a single-point segment counts as parallel
    // to the other.
    const Case cases[] = {
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, QPoint(2, 2), QPoint(2, 2), false},
        {{0, 0}, {4, 4}, {6, 0}, {6, 2}, none, none, false},
        {{0, 0}, {4, 4}, {5, 0}, {5, 5}, none, none, false},
        {{0, 0}, {4, 0}, {2, 0}, {2, 5}, QPoint(2, 0), QPoint(2, 0), false},
        {{0, 0}, {4, 0}, {2, 0}, {6, 0}, none, none, true},                   // collinear overlap
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, none, none, true},                   // parallel
        {{0, 0}, {4, 4}, {2, 2}, {2, 2}, none, none, true},                   // single point on the segment
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}, none, none, true},                   // two single points
        {{0, 0}, {4, 0}, {4, 0}, {4, 5}, QPoint(4, 0), QPoint(4, 0), false},  // touching ends
    };
    for (const Case& c : cases) {
        const Segment a(c.a1, c.a2), b(c.b1, c.b2);
        EXPECT_EQ(a & b, c.ab) << c.b1.x() << "," << c.b1.y();
        EXPECT_EQ(b & a, c.ba) << c.b1.x() << "," << c.b1.y();
        // The overloaded operator tests for parallel directions; it is not a logical or, and both
        // operands are evaluated.
        EXPECT_EQ(a || b, c.parallel);
        EXPECT_EQ(b || a, c.parallel);
    }
}

TEST(HelperTest, SideValuesAndRounding)
{
    const Segment segment(QPoint(0, 0), QPoint(4, 0));
    EXPECT_EQ(segment(QPoint(2, 0)), 0);
    // The negative product shows that the two points lie on opposite sides without fixing which
    // side is positive.
    EXPECT_LT(segment(QPoint(2, 1)) * segment(QPoint(2, -1)), 0);
    // Indexing by a segment gives the side values of its start and end as a pair, in that order.
    const auto sides = segment[Segment(QPoint(1, 2), QPoint(1, -3))];
    EXPECT_EQ(sides.first, segment(QPoint(1, 2)));
    EXPECT_EQ(sides.second, segment(QPoint(1, -3)));

    // The shift gives the point at that fraction of the way from start to end. Here it is (-2.5,
    // 1.5), and both halves go to the greater integer, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(Segment(QPoint(0, 0), QPoint(-5, 3)) >> 0.5, QPoint(-2, 2));
    EXPECT_EQ(Segment(QPoint(1, 1), QPoint(6, 1)) >> 0.5, QPoint(4, 1));  // 2.5 rounds up
}

TEST(HelperTest, AreaAndOrientation)
{
    struct Case
    {
        QPolygon polygon;
        qint64 area2;
        bool orientation;
    };
    // Doubling the area keeps it an integer: the half-unit triangle gives 1 in magnitude. With y
    // pointing down, the first triangle runs clockwise on screen and is negative, which means
    // orientation true. Collinear points give 0, which counts as false.
    const Case cases[] = {
        {QPolygon({QPoint(0, 0), QPoint(1, 0), QPoint(1, 1)}), -1, true},
        {QPolygon({QPoint(1, 1), QPoint(1, 0), QPoint(0, 0)}), 1, false},
        {QPolygon({QPoint(0, 0), QPoint(1, 1), QPoint(3, 3)}), 0, false},
        {QPolygon({QPoint(0, 0), QPoint(4, 0), QPoint(4, 4), QPoint(0, 4)}), -32, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::GetPolygonArea2(c.polygon), c.area2);
        EXPECT_EQ(Helper::GetPolygonOrientation(c.polygon), c.orientation);
        EXPECT_EQ(Helper::GetPolygonOrientation(c.area2), c.orientation);
    }
}

// Panorama-sized coordinates: 32-bit products would wrap and flip signs.
TEST(HelperTest, LargeCoordinatesKeepExactResults)
{
    // 50000 squared is 2500000000, which turns negative in a signed 32-bit integer. 100000 squared
    // wraps to 1410065408, which keeps its sign but has the wrong size, so the two sizes expose
    // different errors.
    for (const int size : {50000, 100000}) {
        const QPolygon square({QPoint(0, 0), QPoint(size, 0), QPoint(size, size), QPoint(0, size)});
        // Converting before multiplying makes the expected value itself a 64-bit product.
        EXPECT_EQ(Helper::GetPolygonArea2(square), -2 * qint64(size) * size);
        EXPECT_TRUE(Helper::GetPolygonOrientation(square));

        const Segment diagonal(QPoint(0, 0), QPoint(size, size));
        EXPECT_EQ(diagonal & Segment(QPoint(0, size), QPoint(size, 0)), QPoint(size / 2, size / 2));
        // The two lines would meet at (size + 1, size + 1), just one pixel past the end of the
        // diagonal.
        EXPECT_EQ(diagonal & Segment(QPoint(size + 1, 0), QPoint(size + 1, size)), std::nullopt);
        EXPECT_TRUE(diagonal.Contains(QPoint(size - 1, size - 1)));
        EXPECT_FALSE(diagonal.Contains(QPoint(size - 1, size - 2)));
        // As cross products the side values have a magnitude of size squared, so for 100000 their
        // product would be 10^20, beyond the 64-bit range. The factor 1.0 moves the multiplication
        // to double, where only the sign matters.
        EXPECT_LT(diagonal(QPoint(0, size)) * 1.0 * diagonal(QPoint(size, 0)), 0.0);
        EXPECT_FALSE(diagonal || Segment(QPoint(0, size), QPoint(size, 0)));
    }
}

// Random small segments against a reference in double arithmetic: the crossing exists exactly when
// the closed, non-parallel segments meet, and then it lies within rounding of both.
TEST(HelperTest, RandomCrossingsAgreeWithDoubleReference)
{
    // The fixed seed repeats the same sequence on every run, and the narrow range makes parallel
    // pairs, shared points and touching ends likely.
    std::mt19937 random(48);
    std::uniform_int_distribution<int> coordinate(-20, 20);
    for (int round = 0; round < 20000; ++round) {
        const QPoint p(coordinate(random), coordinate(random)), q(coordinate(random), coordinate(random));
        const QPoint r(coordinate(random), coordinate(random)), s(coordinate(random), coordinate(random));
        const Segment a(p, q), b(r, s);
        // Differences reach at most 40 and products 1600, so doubles hold this exactly and the
        // comparison with zero below needs no tolerance. Zero also covers segments that are a
        // single point, and skipping them avoids a division by zero.
        const double cross =
            double(q.x() - p.x()) * (s.y() - r.y()) - double(q.y() - p.y()) * (s.x() - r.x());
        const auto crossing = a & b;
        if (cross == 0) {
            EXPECT_FALSE(crossing.has_value());
            continue;
        }
        // t and u solve p + t(q - p) = r + u(s - r). For (0, 0) to (4, 4) and (0, 4) to (4, 0),
        // cross is -32 and both numerators are -16, so t = u = 0.5 and the crossing is (2, 2).
        const double t =
            (double(r.x() - p.x()) * (s.y() - r.y()) - double(r.y() - p.y()) * (s.x() - r.x())) / cross;
        const double u =
            (double(r.x() - p.x()) * (q.y() - p.y()) - double(r.y() - p.y()) * (q.x() - p.x())) / cross;
        const bool meets = t >= 0 && t <= 1 && u >= 0 && u <= 1;
        // A mismatch has to end the test here, because the checks below read the crossing's value.
        ASSERT_EQ(crossing.has_value(), meets) << round;
        if (meets) {
            // Rounding to the nearest pixel moves a coordinate by at most 0.5; the small extra
            // absorbs the error of the double arithmetic.
            EXPECT_LE(std::abs(crossing->x() - (p.x() + t * (q.x() - p.x()))), 0.5 + 1e-9);
            EXPECT_LE(std::abs(crossing->y() - (p.y() + t * (q.y() - p.y()))), 0.5 + 1e-9);
        }
    }
}

TEST(HelperTest, PointOrderIsXThenY)
{
    const Helper::PointComparer less;
    EXPECT_TRUE(less(QPoint(1, 9), QPoint(2, 0)));
    EXPECT_TRUE(less(QPoint(1, 1), QPoint(1, 2)));
    // Equal points must not be less than each other, as the strict weak ordering of standard
    // sorted containers requires.
    EXPECT_FALSE(less(QPoint(1, 2), QPoint(1, 2)));
    EXPECT_FALSE(less(QPoint(2, 0), QPoint(1, 9)));
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
