#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolFrame.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

class DrawingToolBaseBrushEffect;

// The rectangle selection: a drag draws a rubber band with corners rounded by the panel's radius (on
// ADJUST_RECT_RADIUS_CHANGED) while a companion brush-effect tool over the same view and drawer turns the
// same press, moves and release into the painter's run, which the rectangle painter makes the selection.
// The band is hidden and emptied at every release. The companion also carries the panel's effect edits
// and the mask overlay.
class TIRVANEADJUST_EXPORT DrawingToolRectangle : public DrawingToolFrame
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolRectangle(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolRectangle() override;

    bool HandleLeaveEvent(QEvent* event) override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    // Only the band being drawn: the rounded rectangle twice, black dashes under light grey ones.
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;

    // The radius last received; -1 before any.
    int GetRadius() const;
    DrawingToolBaseBrushEffect& GetCompanion() const;

public slots:
    // Takes effect at the next paint.
    void OnRectRadiusChanged(int radius);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
