#pragma once

#include <TirvaneDrawingTools/DrawingTools/IDrawingToolSelectArea.h>
#include <TirvaneDrawingTools/DrawingTools/LassoFinishArea.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/DrawingTools/DrawingTool.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <MediaCore/Settings/Point.h>

#include <QPointF>
#include <QVector>

#include <boost/exception_ptr.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The common base of the freehand and polygonal lassos: the outline being drawn (its scene points and
// its outline item), the closing circle, Return and Enter, cancelling and the cursor. The outline's
// points go to the selection owner (IDrawingToolSelectArea): one first point, any number of points, one
// last point per outline.
//
// When the owner throws, the outline ends through Cleanup (AbandonRun lets a subclass cancel what it had
// begun first), and what was thrown goes out once over THROW. A document reset ends the outline as the
// base Cleanup does, without a call on the document that is going.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseLassoPolygon : public DrawingTool,
                                                               public virtual IDrawingToolSelectArea
{
    Q_OBJECT

public:
    static const QPointF STOP_POINT;

    DrawingToolBaseLassoPolygon(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolBaseLassoPolygon() override;

    void cancelDrawing() override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return true; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void HandleResetWorkspaceController() override;

    // Ends the outline at the point.
    void Finish(const QPointF& point);
    virtual void Cleanup();

    void ClearPaths(bool deleteItems);
    void ResetPaths(const QPointF& point);
    void AddPoint(const QPointF& point);
    const QVector<QPointF>& Points() const { return m_points; }
    std::vector<Proc::Geometry::Point<int>> Contour() const;

    bool IsIdle() const { return m_idle; }
    const LassoFinishArea& GetFinishArea() const { return *m_finishArea; }
    // The outline item that receives new points; null when there is none.
    PathItem* GetCurrentPath() const;

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

protected:
    // Calls the owner; when it throws, ends the outline (see above) and answers false.
    bool CallOwner(const std::function<void()>& call);
    // A failed owner call leaves the owner with a run it had begun; the subclass cancels it here.
    virtual void AbandonRun() {}
    // The cursor of the tool's own outline (8 and -2 area codes).
    void UpdateCursorWith(const char* ownCursor);
    QPointF ToScene(const QPoint& viewportPosition) const;
    static QPoint Rounded(const QPointF& point);

    std::vector<std::unique_ptr<PathItem>> m_paths;
    std::unique_ptr<LassoFinishArea> m_finishArea;
    bool m_idle = true;
    QVector<QPointF> m_points;

private:
    void EndOutline();
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
