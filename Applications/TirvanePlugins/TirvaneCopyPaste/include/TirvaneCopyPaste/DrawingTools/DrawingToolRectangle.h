#pragma once

#include <TirvaneCopyPaste/DrawingTools/DrawingToolBaseRectangle.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolCopy.h>
#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <QRect>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The selection tool of the rectangle: the frame drawn, moved, resized or nudged over the image is the
// selection. A click outside the frame without a drag clears it. Each new outline replaces the earlier
// outline items.
class TIRVANECOPYPASTE_EXPORT DrawingToolRectangle : public DrawingToolCopy<DrawingToolBaseRectangle>
{
public:
    // 0: nothing pressed; 1: a left press outside the frame has started a new frame; 2: a frame is being
    // drawn, moved or resized, or is shown.
    enum RectangleState : int
    {
        Idle = 0,
        Started = 1,
        Shown = 2,
    };

    static SP<IDrawingTool> Create(QGraphicsView& view, SP<DovizIded::IDovizIdedDrawer> drawer);

    DrawingToolRectangle(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolRectangle() override;

    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleKeyReleaseEvent(QKeyEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;

    void HandlePointLast(const QPoint&) override {}
    void Cleanup() override;
    std::string GetTrackToolType() const override;

    int GetRectangleState() const { return m_state; }
    const QRect& GetSelectionRect() const { return m_selection; }

private:
    // The selection of the frame's rectangle.
    void SelectFrame(const QRect& rect);

    int m_state = Idle;
    QRect m_selection;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
