#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

class QGraphicsItem;
class QGraphicsItemGroup;

namespace Zelbor {
namespace Tirvane {

// The graphics side of a scene item that is a group of graphics items.
class TIRVANEUTIL_EXPORT IGraphicsGroupItem : public virtual IGraphicsItem
{
public:
    virtual QGraphicsItemGroup* GetGraphicsGroup() = 0;
    virtual const QGraphicsItemGroup* GetGraphicsGroup() const = 0;

    ~IGraphicsGroupItem() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
