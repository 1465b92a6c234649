#pragma once

#include <TirvaneUtil/DrawingTools/DrawingTool.h>

#include <QCursor>

namespace Zelbor {
namespace Tirvane {

// The tool that does nothing: it swallows the mouse and shows the arrow cursor.
class DrawingToolEmpty : public DrawingTool
{
public:
    DrawingToolEmpty(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingTool(view, drawer)
    {
        // Does nothing while the view is in hand mode, so the hand cursor survives; updateCursor()
        // applies the arrow when called after that mode ends.
        UpdateCursorImpl(QCursor(Qt::ArrowCursor));
    }

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        return SP<IDrawingTool>(new DrawingToolEmpty(view, drawer));
    }

    void cancelDrawing() override {}
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent*) override { return true; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return true; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return true; }
    // Unlike press, move and release, a double click is reported as not handled, as key presses
    // are.
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}
    void updateCursor() override { UpdateCursorImpl(QCursor(Qt::ArrowCursor)); }
};

}  // namespace Tirvane
}  // namespace Zelbor
