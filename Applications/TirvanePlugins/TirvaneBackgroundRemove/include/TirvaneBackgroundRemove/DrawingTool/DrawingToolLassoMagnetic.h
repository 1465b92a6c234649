#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Paint mode MAGNETIC_LASSO: the drawing-tools library's magnetic lasso, whose outlines count as the
// first step of background removal in the usage statistics.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolLassoMagnetic
    : public TirvaneDrawingTools::DrawingToolLassoMagneticBase
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolLassoMagnetic(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolLassoMagnetic() override;

    std::string GetStatisticsParams(DovizIded::ParamListString& parameters) const override;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
