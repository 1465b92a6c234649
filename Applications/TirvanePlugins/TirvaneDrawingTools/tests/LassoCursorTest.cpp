// What the pointer shows while the magnetic lasso is active, state by state.
#include "DrawingTools/LassoMagnetic/LassoCursor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using Tool = DrawingToolLassoMagneticBase;

TEST(LassoCursorTest, EachStateShowsItsCursor)
{
    struct Case
    {
        const char* what;
        Tool::LassoState state;
        bool overOutline;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"idle over the picture", Tool::Idle, false, Qt::BitmapCursor},
        {"idle over an outline", Tool::Idle, true, Qt::PointingHandCursor},
        {"drawing, also over an outline", Tool::Drawing, true, Qt::BitmapCursor},
        {"moving a point", Tool::MovingPoint, false, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        for (const bool minus : {false, true}) {
            const QCursor cursor = LassoCursor::ForState(c.state, minus, c.overOutline);
            EXPECT_EQ(cursor.shape(), c.shape) << c.what;
            if (c.shape != Qt::BitmapCursor)
                continue;
            // The lasso's picture, plus or minus, points with its tip.
            EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1)) << c.what;
            EXPECT_EQ(cursor.pixmap().toImage(), LassoCursor::Lasso(minus).pixmap().toImage()) << c.what;
            EXPECT_NE(cursor.pixmap().toImage(), LassoCursor::Lasso(!minus).pixmap().toImage()) << c.what;
        }
    }
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
