#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The companion of a lasso tool over the lasso base Base: it follows the panel's effect edits and the
// clear and invert requests, and shows the mask overlay; it leaves the lasso's cursor alone.
template <class Base>
class DrawingToolBrushEffect : public DrawingToolBaseBrushEffect
{
public:
    DrawingToolBrushEffect(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingToolBaseBrushEffect(view, drawer, std::string())
    {
    }

    void updateCursor() override {}
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
