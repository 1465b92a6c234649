#pragma once

// What the magnetic lasso tests share: a callback that ignores the point buttons, and outlines built
// with exactly the key points asked for.

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ICallBackHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygon.h>

#include <QGraphicsView>
#include <QPolygon>

#include <memory>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace Testing {

struct IgnoringCallback : ICallBackHelper
{
    void mouseMoveEvent(const QPointF&, PointButtonItem*) override {}
    void mousePressEvent(PointButtonItem*) override {}
    void mouseReleaseEvent(PointButtonItem*) override {}
    void handleContextMenu(const QPointF&, PointButtonItem*) override {}
};

// A closed outline whose key points are exactly those at the given indices.
inline std::unique_ptr<LassoPolygon> OutlineWithKeys(QGraphicsView& view, ICallBackHelper& callback,
                                                     const QPolygon& points, const std::set<int>& keys,
                                                     bool minus = false)
{
    auto polygon = std::make_unique<LassoPolygon>(view, callback, minus, QPolygon(), QPolygon());
    for (int i = 0; i < points.size(); ++i) {
        if (!keys.count(i))
            polygon->NeedButton(true);
        polygon->AddPoint(points[i], keys.count(i) > 0);
    }
    polygon->Close();
    return polygon;
}

inline std::set<int> KeyIndices(const LassoPolygon& polygon)
{
    std::set<int> keys;
    for (int i = 0; i < polygon.GetCount(); ++i)
        if (polygon.at(i).button)
            keys.insert(i);
    return keys;
}

}  // namespace Testing
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
