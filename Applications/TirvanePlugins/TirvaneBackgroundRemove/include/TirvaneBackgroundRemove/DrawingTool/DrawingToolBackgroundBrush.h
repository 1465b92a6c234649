#pragma once

#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Paint modes BRUSH_FOREGROUND and BRUSH_BACKGROUND: the object and background brushes (the painter decides
// which). The cursor shows a plus and is filled with the brush's colour.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolBackgroundBrush : public DrawingToolBackground
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolBackgroundBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBackgroundBrush() override;

    void updateCursor() override;
    QColor GetCursorFillColor() const override;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
