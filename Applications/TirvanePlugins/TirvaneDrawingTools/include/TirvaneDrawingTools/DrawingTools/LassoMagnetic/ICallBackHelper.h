#pragma once

#include <QPointF>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class PointButtonItem;

// Receives the mouse events of an outline's point buttons (the magnetic lasso implements it).
class ICallBackHelper
{
public:
    virtual ~ICallBackHelper() = default;
    virtual void mouseMoveEvent(const QPointF& sceneDelta, PointButtonItem* button) = 0;
    virtual void mousePressEvent(PointButtonItem* button) = 0;
    virtual void mouseReleaseEvent(PointButtonItem* button) = 0;
    virtual void handleContextMenu(const QPointF& screenPosition, PointButtonItem* button) = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
