#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QGraphicsItem;

namespace Zelbor {
namespace Tirvane {

// Virtual base of every item the drawing tools put on the workspace scene.
class TIRVANEUTIL_EXPORT ISceneItem
{
public:
    // The item as a graphics item (never null).
    virtual QGraphicsItem* GetGraphicsItem() = 0;
    virtual const QGraphicsItem* GetGraphicsItem() const = 0;

    virtual ~ISceneItem();
};

}  // namespace Tirvane
}  // namespace Zelbor
