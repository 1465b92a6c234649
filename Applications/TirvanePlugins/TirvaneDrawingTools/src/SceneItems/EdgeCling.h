#pragma once

#include <TirvaneDrawingTools/SceneItems/IShapeProvider.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPointF>
#include <QRectF>

#include <optional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Where a shape group dragged over the picture clings to its edges. A side of the group's bounds that a
// drag step brought nearer an edge of the scene, and that lies within 2% of the scene's size of it (in
// whole pixels), is brought onto that edge: the top or bottom first, then the left or right, which then
// clings from twice as far; when no top or bottom clings, the left or right is tried first the same way.
class TIRVANEDRAWINGTOOLS_EXPORT EdgeCling
{
public:
    // The bounds with the margins a shape draws outside them.
    static QRectF Grown(const QRectF& bounds, const RectAdjustment& margins);
    // The move that brings the bounds now onto the edges they near (before: the bounds before the drag
    // step; both as Grown gives them, in the coordinates of the scene); none when they near no edge.
    static std::optional<QPointF> Offset(const QRectF& sceneRect, const QRectF& before, const QRectF& now);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
