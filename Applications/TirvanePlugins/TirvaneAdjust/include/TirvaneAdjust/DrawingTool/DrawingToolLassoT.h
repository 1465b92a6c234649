#pragma once

#include <TirvaneAdjust/DrawingTool/DrawingToolBrushEffect.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBasePolygon.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolLassoPolygonImplT.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The freehand (Base = DrawingToolBaseLasso) or polygonal (DrawingToolBasePolygon) lasso of the adjust
// tool: the outline goes to the document's painter as one run, and a companion brush-effect tool over the
// same view and drawer carries the panel's effect edits and shows the mask overlay while the pointer is
// over the image. The companion sees no press, so it never starts a stroke; a move is never consumed.
template <class Base>
class DrawingToolLassoT : public TirvaneDrawingTools::DrawingToolLassoPolygonImplT<Base>
{
public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        return SP<IDrawingTool>(new DrawingToolLassoT(view, drawer));
    }

    DrawingToolLassoT(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : TirvaneDrawingTools::DrawingToolLassoPolygonImplT<Base>(view, drawer),
          m_companion(std::make_unique<DrawingToolBrushEffect<Base>>(view, drawer))
    {
    }
    ~DrawingToolLassoT() override { m_companion.reset(); }

    bool HandleLeaveEvent(QEvent* event) override { return m_companion->HandleLeaveEvent(event); }
    bool HandleMouseMoveEvent(QMouseEvent* event) override
    {
        TirvaneDrawingTools::DrawingToolLassoPolygonImplT<Base>::HandleMouseMoveEvent(event);
        return m_companion->HandleMouseMoveEvent(event);
    }

    DrawingToolBaseBrushEffect& GetCompanion() const { return *m_companion; }

private:
    std::unique_ptr<DrawingToolBrushEffect<Base>> m_companion;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
