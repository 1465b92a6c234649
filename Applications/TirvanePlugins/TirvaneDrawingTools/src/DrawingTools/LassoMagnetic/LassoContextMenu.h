#pragma once

#include <QPoint>

class QAction;
class QMenu;
class QObject;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The magnetic lasso's context menu: "DeletePoint", "DeletePolygon" and "CloseOutline" (each action's
// data is its DrawingToolLassoMagneticBase::ContextAction), translated in the tool's context.
class LassoContextMenu
{
public:
    // Adds the three actions, owned by parent, in that order.
    static void AddActions(QMenu& menu, QObject* parent);
    // The action of that kind; throws when the menu has none.
    static QAction* Find(const QMenu& menu, int action);
    static void Retranslate(QMenu& menu);
    // Opened on a point's button: delete the point or the outline.
    static void ExecOnPoint(QMenu& menu, const QPoint& screenPosition);
    // Opened on the picture: close the outline being drawn, delete the current outline.
    static void ExecOnPicture(QMenu& menu, bool drawing, bool hasOutlines, const QPoint& screenPosition);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
