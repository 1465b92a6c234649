/*
 * Runs the DrawingToolLassoMagneticBase lasso and adds the name under which its use is counted:
 * the step 1 tool selection, the same event the paint mode table gives this tool. The parameter
 * list is left as it came, so no parameters are added here.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolLassoMagnetic.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

SP<IDrawingTool> DrawingToolLassoMagnetic::Create(QGraphicsView& view,
                                                  const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolLassoMagnetic(view, drawer));
}

DrawingToolLassoMagnetic::DrawingToolLassoMagnetic(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolLassoMagneticBase(view, drawer)
{
}

DrawingToolLassoMagnetic::~DrawingToolLassoMagnetic() = default;

std::string DrawingToolLassoMagnetic::GetStatisticsParams(DovizIded::ParamListString&) const
{
    return DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1_TOOL_SELECTED;
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
