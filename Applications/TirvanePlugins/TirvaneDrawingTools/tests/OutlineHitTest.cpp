// Which point or side of the magnetic lasso's outlines the cursor picks.
#include "DrawingTools/LassoMagnetic/OutlineHit.h"

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// The corners run from the top left by way of the top right, so points 0 to 3 are top left, top
// right, bottom right and bottom left. The indexes expected below rely on this order.
QPolygon Square(int left, int top, int size)
{
    return QPolygon(QVector<QPoint>{QPoint(left, top), QPoint(left + size, top),
                                    QPoint(left + size, top + size), QPoint(left, top + size)});
}

TEST(OutlineHitTest, NearestPointOrSideMiddle)
{
    const std::vector<QPolygon> two = {Square(0, 0, 100), Square(200, 0, 100)};
    struct Case
    {
        const char* what;
        std::vector<QPolygon> outlines;
        QPoint cursor;
        OutlineHit::Hit expected;
    };
    // A side carries the index of the point it ends at: the top side, from point 0 to point 1, is
    // 1, and the left side, from point 3 back to point 0, is 0. At (50, 3) the cursor is 3 from
    // the top side, which counts as 6. At (100, 5) it lies on the right side itself, yet the
    // corner 5 away is the hit.
    const Case cases[] = {
        {"a side counts twice the distance across it", two, {50, 3}, {6.0, true, 0, 1}},
        {"near a side's end only the point counts", two, {100, 5}, {5.0, false, 0, 1}},
        {"on a point", two, {300, 100}, {0.0, false, 1, 2}},
        {"the second outline when it is nearer", two, {210, 50}, {20.0, true, 1, 0}},
        {"a repeated point makes no side",
         {QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(0, 0)})},
         {3, 4},
         {5.0, false, 0, 0}},
        {"no outlines", {}, {3, 4}, {}},
    };
    for (const Case& c : cases) {
        const OutlineHit::Hit hit = OutlineHit::Nearest(c.outlines, c.cursor);
        EXPECT_DOUBLE_EQ(hit.distance, c.expected.distance) << c.what;
        EXPECT_EQ(hit.onSide, c.expected.onSide) << c.what;
        EXPECT_EQ(hit.outline, c.expected.outline) << c.what;
        EXPECT_EQ(hit.index, c.expected.index) << c.what;
    }
}

TEST(OutlineHitTest, FirstOfEquallyNearOnesWins)
{
    const OutlineHit::Hit hit = OutlineHit::Nearest({Square(0, 0, 10), Square(0, 0, 10)}, {0, 0});
    EXPECT_EQ(hit.outline, 0);
    EXPECT_EQ(hit.index, 0);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
