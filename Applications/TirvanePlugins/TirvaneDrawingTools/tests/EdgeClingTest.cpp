// Where a dragged shape group clings to the picture's edges: each edge, the strict whole-pixel reach,
// corners reached either way first, moves away from or past an edge, and the margins a shape draws.
#include "SceneItems/EdgeCling.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

TEST(EdgeClingTest, BringsTheSidesThatNearAnEdgeOntoIt)
{
    struct Case
    {
        const char* name;
        QRectF scene;
        QPointF before;  // the top left of the 100 x 100 bounds before the drag step
        QPointF now;     // and after it
        RectAdjustment margins;
        std::optional<QPointF> offset;
    };
    // 1000 x 500: the left or right clings from under 20 pixels, the top or bottom from under 10.
    const QRectF wide(0, 0, 1000, 500);
    const std::vector<Case> cases = {
        {"top", wide, {400, 12}, {400, 8}, {}, QPointF(0, -8)},
        {"bottom", wide, {400, 390}, {400, 395}, {}, QPointF(0, 5)},
        {"left", wide, {25, 200}, {15, 200}, {}, QPointF(-15, 0)},
        {"right", wide, {870, 200}, {888, 200}, {}, QPointF(12, 0)},
        {"moving away from the top", wide, {400, 5}, {400, 8}, {}, std::nullopt},
        {"at the reach, not within it", wide, {400, 12}, {400, 10}, {}, std::nullopt},
        {"far from every edge", wide, {400, 200}, {380, 190}, {}, std::nullopt},
        {"past the top, going further", wide, {400, -3}, {400, -4}, {}, std::nullopt},
        {"past the top, coming back", wide, {400, -8}, {400, -3}, {}, QPointF(0, 3)},
        {"top first, then the left from twice as far", wide, {40, 15}, {30, 6}, {}, QPointF(-30, -6)},
        {"top first, the left beyond twice as far", wide, {50, 9}, {45, 6}, {}, QPointF(0, -6)},
        {"left first, then the top from twice as far", wide, {25, 25}, {15, 18}, {}, QPointF(-15, -18)},
        {"left first, the top beyond twice as far", wide, {25, 25}, {15, 21}, {}, QPointF(-15, 0)},
        {"reach rounded to whole pixels (10.6 to 11)",
         QRectF(0, 0, 1030, 530),
         {400, 12},
         {400, 10.8},
         {},
         QPointF(0, -10.8)},
        {"margins above the bounds reach the top",
         wide,
         {400, 18},
         {400, 14},
         RectAdjustment{0, 0, 6, 0},
         QPointF(0, -8)},
        {"margins beside the bounds reach the right",
         wide,
         {860, 200},
         {870, 200},
         RectAdjustment{0, 15, 0, 0},
         QPointF(15, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF size(100, 100);
        const std::optional<QPointF> offset =
            EdgeCling::Offset(c.scene, EdgeCling::Grown(QRectF(c.before, size), c.margins),
                              EdgeCling::Grown(QRectF(c.now, size), c.margins));
        ASSERT_EQ(offset.has_value(), c.offset.has_value());
        if (offset) {
            EXPECT_NEAR(offset->x(), c.offset->x(), 1e-9);
            EXPECT_NEAR(offset->y(), c.offset->y(), 1e-9);
        }
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
