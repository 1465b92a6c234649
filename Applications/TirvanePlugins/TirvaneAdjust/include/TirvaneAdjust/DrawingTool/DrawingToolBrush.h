#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The selection brush: strokes add to the selection; the brush outline with a plus mark.
class TIRVANEADJUST_EXPORT DrawingToolBrush : public DrawingToolBaseBrushEffect
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBrush() override;

    void updateCursor() override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
