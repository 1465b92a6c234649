#pragma once

#include <TirvaneRotate/DrawingTool/DrawingToolRotateLinePainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

// The drawing tool of the ROTATE mode: it consumes nothing and paints the guide grid, the thirds
// normally and the fine grid while the straighten slider is held (ROTATE_START). An image shown at 32
// viewport pixels or less either way gets no grid.
class TIRVANEROTATE_EXPORT DrawingToolRotate : public DrawingToolRotateLinePainter
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolRotate(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolRotate() override;

    void cancelDrawing() override {}
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent*) override { return false; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void updateCursor() override;

    bool IsDense() const;

public slots:
    void OnRotateStart(bool started);
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
