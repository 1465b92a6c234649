#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The default mode's tool, in force while no selection tool is chosen: the arrow cursor; a slider's changes
// reach the document through it.
class TIRVANEADJUST_EXPORT DrawingToolDefault : public DrawingToolBaseBrushEffect
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolDefault(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolDefault() override;

    void updateCursor() override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
