#pragma once

#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>

class QGraphicsView;
class QObject;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A selection outline drawn as marching ants: a solid black line under white dashes that move along it
// every 50 ms, all outlines in step. Element k of the path is point k of the outline; a closed outline has
// one more line element repeating element 0. Hidden while the document renders. Callers never append a point
// equal to the previous one.
class TIRVANEDRAWINGTOOLS_EXPORT PathItem : public QGraphicsPathItem, public Unrenderable
{
public:
    PathItem(QGraphicsView& view, bool backwardDirection, QObject* unused = nullptr,
             QGraphicsItem* parent = nullptr);
    ~PathItem() override;

    void AddPoint(const QPoint& point);
    void InsertPoint(int n, const QPoint& point);
    // Moves element i (with its closing repeat), or appends the point rounded when i is past the end.
    void SetPoint(int i, const QPointF& point);
    void DeletePoint(int i);
    // Deletes elements a ... b - 1.
    void DeletePoints(int a, int b);
    void Close();
    void Open();
    bool IsClosed() const;
    bool IsEmpty() const;
    void SetBackwardDirection(bool backward);
    // While held, changes build the path without handing it to the scene after each one (every hand-over
    // copies the whole path); releasing hands the result over once.
    void HoldUpdates(bool hold);

    int GetDashPhase() const { return m_dashPhase; }
    // One step of the animation (what the timer runs).
    void Animate();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Apply();

    QGraphicsView& m_view;
    QPointF m_sceneCenter;
    bool m_backwardDirection;
    QPainterPath m_path;
    int m_dashPhase = 0;
    // The outline as last drawn, in the view's pixels (empty until drawn again), and the painter's
    // transform it was made for.
    QPolygonF m_viewLine;
    QTransform m_viewLineTransform;
    bool m_closed = false;
    bool m_held = false;
    bool m_changedWhileHeld = false;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
