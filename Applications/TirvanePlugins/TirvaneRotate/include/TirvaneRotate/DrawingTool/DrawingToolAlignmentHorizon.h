#pragma once

#include <TirvaneRotate/DrawingTool/DrawingToolRotateLinePainter.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <QLineF>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

// The level tool: the user drags a guide line along something that should be level or upright; on the
// release its angle (degrees counter-clockwise on screen, 0 to 360) goes out on ROTATE_REQUEST. It shows
// the thirds grid at every size and the line in yellow with a black outline.
class TIRVANEROTATE_EXPORT DrawingToolAlignmentHorizon : public DrawingToolRotateLinePainter,
                                                         public virtual IToolTipProvider
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolAlignmentHorizon(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolAlignmentHorizon() override;

    void cancelDrawing() override;
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void updateCursor() override;

    QString GetDescription() const override;
    std::string GetSettingsName() const override;

    // The guide line in scene coordinates; null when there is none.
    const QLineF* Line() const { return m_line.get(); }

signals:
    void rotateRequest(double angle);

private:
    void UpdateCursorImpl();

    std::unique_ptr<QLineF> m_line;
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
