#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The selection eraser: strokes take from the selection; the brush outline with a minus mark, whose fill
// grows more transparent with the brush opacity.
class TIRVANEADJUST_EXPORT DrawingToolErase : public DrawingToolBaseBrushEffect
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolErase() override;

    void updateCursor() override;

    // Red with alpha (255 - opacity) * 64 / 255.
    QColor GetCursorFillColor() const override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
