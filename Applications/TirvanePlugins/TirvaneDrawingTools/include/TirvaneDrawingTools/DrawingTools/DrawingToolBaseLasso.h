#pragma once

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLassoPolygon.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The freehand lasso: a left click starts the outline, which then follows the pointer without a button
// held until the pointer comes back to the start or Return or Enter is pressed.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseLasso : public DrawingToolBaseLassoPolygon
{
    Q_OBJECT

public:
    static const char* const CURSOR;

    using DrawingToolBaseLassoPolygon::DrawingToolBaseLassoPolygon;

    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return true; }
    void updateCursor() override;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
