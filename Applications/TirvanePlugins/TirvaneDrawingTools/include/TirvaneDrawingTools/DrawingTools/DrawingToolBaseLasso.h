#pragma once

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLassoPolygon.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The freehand lasso: a left click starts the outline, which then follows the pointer without a button
// held until the pointer comes back to the start or Return or Enter is pressed. An outline drawn with the
// button held (a drag) ends where the button is let go: it closes back to its start.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseLasso : public DrawingToolBaseLassoPolygon
{
    Q_OBJECT

public:
    static const char* const CURSOR;

    using DrawingToolBaseLassoPolygon::DrawingToolBaseLassoPolygon;

    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    void updateCursor() override;

private:
    // The outline being drawn got points from moves with the left button held; set anew by each press.
    bool m_dragged = false;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
