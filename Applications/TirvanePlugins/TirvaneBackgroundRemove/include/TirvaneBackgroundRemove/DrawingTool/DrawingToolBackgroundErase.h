#pragma once

#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Paint modes ERASE_BACKGROUND: the selection eraser. The cursor shows a minus.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolBackgroundErase : public DrawingToolBackground
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolBackgroundErase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBackgroundErase() override;

    void updateCursor() override;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
