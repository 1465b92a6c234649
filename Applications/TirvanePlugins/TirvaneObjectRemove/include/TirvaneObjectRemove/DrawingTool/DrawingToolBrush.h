#pragma once

#include <TirvaneObjectRemove/DrawingTool/DrawingToolSelectionBase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// The selection brush: strokes add to the object removal's selection. Its outline cursor (with a plus
// mark) is filled with the colour of the drawer's current painter.
class TIRVANEOBJECTREMOVE_EXPORT DrawingToolBrush : public DrawingToolSelectionBase
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBrush() override;

    void updateCursor() override;
    QColor GetCursorFillColor() const override;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
