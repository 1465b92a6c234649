/*
 * Geometry for lasso outlines: the winding of a polygon from its signed area, and the placing of a
 * point's button so that it is centred on its point and keeps its size on screen at any zoom.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>

#include <TirvaneUtil/Utils/Mapping/PointFix.h>

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace Helper {

// Twice the signed area, summed edge by edge from the last vertex so that the ring is closed. The
// square (0,0), (2,0), (2,2), (0,2) gives -8: the sign tells the direction, and a repeated end
// point adds 0.
qint64 GetPolygonArea2(const QPolygon& polygon)
{
    const int n = polygon.size();
    if (n == 0)
        return 0;
    qint64 sum = 0;
    QPoint previous = polygon[n - 1];
    for (const QPoint& point : polygon) {
        sum += qint64(point.x() - previous.x()) * (qint64(point.y()) + previous.y());
        previous = point;
    }
    return sum;
}

bool GetPolygonOrientation(const QPolygon& polygon)
{
    return GetPolygonOrientation(GetPolygonArea2(polygon));
}

// The button must already be in a scene that has a view, as both are used unchecked.
void FixPositionBtn(const QPointF& point, PointButtonItem* button)
{
    QGraphicsScene* scene = button->scene();
    QGraphicsView* view = scene->views().first();
    const QSizeF size = button->widget() ? QSizeF(button->widget()->size()) : button->size();
    const QPointF origin(size.width() / 2, size.height() / 2);
    button->setTransformOriginPoint(origin);
    button->setPos(point - origin);
    // Undoes the view's horizontal scale: at a zoom of 2 the item is scaled by 0.5, about its
    // centre.
    button->setScale(1.0 / view->transform().m11());
    const QRectF sceneRect = view->sceneRect();
    const QPointF centre = sceneRect.topLeft() + QPointF(sceneRect.width() / 2, sceneRect.height() / 2);
    button->setPos(button->pos() + GetPointPositionFix(centre, view->transform(), point));
}

}  // namespace Helper
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
