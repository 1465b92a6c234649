#pragma once

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLassoPolygon.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The polygonal lasso: every left click adds a vertex, a rubber-band segment follows the pointer, and
// the polygon closes when the pointer comes back to the first vertex, on a double click, or on Return or
// Enter.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBasePolygon : public DrawingToolBaseLassoPolygon
{
    Q_OBJECT

public:
    static const char* const CURSOR;

    using DrawingToolBaseLassoPolygon::DrawingToolBaseLassoPolygon;

    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseDoubleClickEvent(QMouseEvent* event) override;
    void updateCursor() override;

    // At least three vertices and the point closer than 25 view pixels to the first one.
    bool CanBeCompleted(const QPointF& point) const;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
