#pragma once

#include <TirvaneDrawingTools/DrawingTools/DrawingToolEventer.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A freehand (Base = DrawingToolBaseLasso) or polygonal (DrawingToolBasePolygon) lasso that hands its
// outline to the document's painter as one run: PaintStart at the first point, Paint per point,
// PaintStop at the last (a cancelled outline's (-1, -1) cancels the run). The painter's settings of the
// paint mode decide what the run selects. A right click tells the window whether copy applies there.
template <class Base>
class DrawingToolLassoPolygonImplT : public Base
{
public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        return SP<IDrawingTool>(new DrawingToolLassoPolygonImplT(view, drawer));
    }

    DrawingToolLassoPolygonImplT(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : Base(view, drawer), m_eventer(std::make_unique<DrawingToolEventer>())
    {
        this->updateCursor();
    }

    bool HandleMousePressEvent(QMouseEvent* event) override
    {
        LoggedCall("The selection under the pointer could not be read",
                   [&] { m_eventer->HandleMousePressEvent(this->m_view, *this->m_drawer, event); });
        return Base::HandleMousePressEvent(event);
    }

    void HandlePointFirst(const QPoint& point) override
    {
        this->m_drawer->PaintStart(point.x(), point.y());
        m_runOpen = true;
    }
    void HandlePoint(const QPoint& point) override { this->m_drawer->Paint(point.x(), point.y()); }
    void HandlePointLast(const QPoint& point) override
    {
        this->m_drawer->PaintStop(point.x(), point.y(), false);
        m_runOpen = false;
    }
    int GetAreaPlace() const override { return IDrawingToolSelectArea::AREA_OUTSIDE; }

    DrawingToolEventer& GetEventer() const { return *m_eventer; }

protected:
    void AbandonRun() override
    {
        if (!m_runOpen)
            return;
        m_runOpen = false;
        try {
            this->m_drawer->PaintStop(-1, -1, false);
        } catch (...) {
            LOG(WARNING) << "The outline's run could not be cancelled: "
                         << boost::current_exception_diagnostic_information();
        }
    }

private:
    std::unique_ptr<DrawingToolEventer> m_eventer;
    bool m_runOpen = false;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
