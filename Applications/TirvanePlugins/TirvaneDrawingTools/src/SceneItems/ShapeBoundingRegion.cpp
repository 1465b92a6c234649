/*
 * Gives an item's extent in scene coordinates: its region under the scene transform, reduced to
 * one upright rectangle with whole-number edges, also when the item is turned.
 */
#include <TirvaneDrawingTools/SceneItems/ShapeBoundingRegion.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <QGraphicsItem>
#include <QRegion>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

QRectF GetShapeBoundingRegion(const IGraphicsItem* item)
{
    const QGraphicsItem* graphics = item->GetGraphics();
    return QRectF(graphics->boundingRegion(graphics->sceneTransform()).boundingRect());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
