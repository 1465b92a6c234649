#pragma once

#include <TirvaneObjectRemove/DrawingTool/DrawingToolSelectionBase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// The selection eraser: strokes take areas out of the object removal's selection; a minus cursor.
class TIRVANEOBJECTREMOVE_EXPORT DrawingToolErase : public DrawingToolSelectionBase
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolErase() override;

    void updateCursor() override;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
