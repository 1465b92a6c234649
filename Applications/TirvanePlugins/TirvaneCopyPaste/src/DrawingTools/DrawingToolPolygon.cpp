/*
 * Supplies the polygonal lasso's few specifics: creation as a shared IDrawingTool, the cursor and
 * the tracking name. The selection behaviour is inherited from DrawingToolCopy, so changes to it
 * there affect this tool too.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPolygon.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

SP<IDrawingTool> DrawingToolPolygon::Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer)
{
    return SP<IDrawingTool>(new DrawingToolPolygon(view, drawer));
}

DrawingToolPolygon::DrawingToolPolygon(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolCopy(view, drawer)
{
    // Called in the body, when the base classes are fully built and can be used to choose the
    // cursor.
    updateCursor();
}

DrawingToolPolygon::~DrawingToolPolygon() = default;

std::string DrawingToolPolygon::GetTrackToolType() const
{
    return DovizIded::IStatisticsEventHandler::VAL_TOOL_NAME_POLIGONAL_LASSO;
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
