#pragma once

#include <QPoint>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Scrolls the view while the magnetic lasso draws with the cursor at one of its edges.
class ViewEdgeScroll
{
public:
    // The edges (Position flags) whose band the viewport point lies in and toward which the view can
    // still scroll.
    static int Edges(const QGraphicsView& view, const QPoint& viewPoint);
    // One small step of the scroll bars toward the edges.
    static void Step(QGraphicsView& view, int edges);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
