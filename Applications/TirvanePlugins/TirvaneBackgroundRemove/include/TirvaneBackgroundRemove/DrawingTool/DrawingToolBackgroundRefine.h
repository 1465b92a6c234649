#pragma once

#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Paint modes BRUSH_REFINE_EDGE, MASK_BRUSH_FOREGROUND and MASK_BRUSH_BACKGROUND: the edge brushes. No
// outline or overlay: the marks layer shows the edge mask they edit. When the panel says an edge tool was
// chosen it prepares the document's edge refinement once.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolBackgroundRefine : public DrawingToolBackground
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolBackgroundRefine(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBackgroundRefine() override;

    void updateCursor() override;

public slots:
    void OnReadyForSetup();
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
