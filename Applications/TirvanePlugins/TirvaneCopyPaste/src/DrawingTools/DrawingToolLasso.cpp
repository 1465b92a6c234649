/*
 * Builds the freehand selection tool on DrawingToolCopy, adding only its creation, first cursor
 * and tracking name. Create hands the new tool straight to a shared pointer, so callers hold it as
 * an IDrawingTool.
 */
#include <TirvaneCopyPaste/DrawingTools/DrawingToolLasso.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

SP<IDrawingTool> DrawingToolLasso::Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer)
{
    return SP<IDrawingTool>(new DrawingToolLasso(view, drawer));
}

DrawingToolLasso::DrawingToolLasso(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolCopy(view, drawer)
{
    updateCursor();
}

DrawingToolLasso::~DrawingToolLasso() = default;

std::string DrawingToolLasso::GetTrackToolType() const
{
    return DovizIded::IStatisticsEventHandler::VAL_TOOL_NAME_LASSO;
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
