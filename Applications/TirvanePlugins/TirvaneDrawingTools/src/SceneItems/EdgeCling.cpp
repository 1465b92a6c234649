/*
 * Computes the move that makes a dragged rectangle cling to the scene's edges, by comparing each
 * side's gap before and after a drag step. Both functions are stateless. Only the scene's size is
 * used, so the gaps assume a scene that starts at (0, 0).
 */
#include "SceneItems/EdgeCling.h"

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

QRectF EdgeCling::Grown(const QRectF& rect, const RectAdjustment& margins)
{
    return QRectF(rect.x() - margins.left, rect.y() - margins.top,
                  rect.width() + margins.left + margins.right, rect.height() + margins.top + margins.bottom);
}

std::optional<QPointF> EdgeCling::Offset(const QRectF& sceneRect, const QRectF& previous, const QRectF& now)
{
    const double sceneWidth = sceneRect.width();
    const double sceneHeight = sceneRect.height();
    // A scene 1000 wide gives 20; one 20 wide rounds to 0, and then no side can qualify.
    const double tx = std::lround(0.02 * sceneWidth);
    const double ty = std::lround(0.02 * sceneHeight);

    struct Side
    {
        double now;
        double before;
        bool Qualifies(double threshold) const
        {
            // Absolute gaps let a side cling from inside or outside the scene. The strict
            // comparison with the earlier gap lets a side resting on an edge be dragged away.
            return std::fabs(now) < threshold && std::fabs(now) < std::fabs(before);
        }
    };
    const Side top{now.y(), previous.y()};
    const Side bottom{sceneHeight - (now.y() + now.height()),
                      sceneHeight - (previous.y() + previous.height())};
    const Side left{now.x(), previous.x()};
    const Side right{sceneWidth - (now.x() + now.width()), sceneWidth - (previous.x() + previous.width())};

    QPointF offset;
    const auto snapVertical = [&](double threshold) {
        if (top.Qualifies(threshold)) {
            offset.ry() -= top.now;
            return true;
        }
        if (bottom.Qualifies(threshold)) {
            offset.ry() += bottom.now;
            return true;
        }
        return false;
    };
    const auto snapHorizontal = [&](double threshold) {
        if (left.Qualifies(threshold)) {
            offset.rx() -= left.now;
            return true;
        }
        if (right.Qualifies(threshold)) {
            offset.rx() += right.now;
            return true;
        }
        return false;
    };

    // In a 1000 x 500 scene with both sides approaching, top at 7 and left at 30 give (-30, -7): 7
    // is below 10, which widens the horizontal reach to 40.
    if (snapVertical(ty)) {
        snapHorizontal(2 * tx);
    } else {
        if (!snapHorizontal(tx))
            return std::nullopt;
        snapVertical(2 * ty);
    }
    return offset;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
