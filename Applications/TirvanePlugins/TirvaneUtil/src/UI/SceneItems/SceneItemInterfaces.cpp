#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

namespace Zelbor {
namespace Tirvane {

ISceneItem* ISceneItem::GetGroupItem()
{
    return nullptr;
}

const ISceneItem* ISceneItem::GetGroupItem() const
{
    return nullptr;
}

IGraphicsItem* ISceneItem::ToGraphicsItem()
{
    return nullptr;
}

const IGraphicsItem* ISceneItem::ToGraphicsItem() const
{
    return nullptr;
}

IPositionable* ISceneItem::ToPositionable()
{
    return nullptr;
}

const IPositionable* ISceneItem::ToPositionable() const
{
    return nullptr;
}

IAdjustableGeometry* ISceneItem::ToAdjustableGeometry()
{
    return nullptr;
}

const IAdjustableGeometry* ISceneItem::ToAdjustableGeometry() const
{
    return nullptr;
}

ISceneItem::~ISceneItem() = default;
IGraphicsItem::~IGraphicsItem() = default;
IPositionable::~IPositionable() = default;
IAdjustableGeometry::~IAdjustableGeometry() = default;
INonRotatable::~INonRotatable() = default;
ISelectable::~ISelectable() = default;
ITransBoundable::~ITransBoundable() = default;

}  // namespace Tirvane
}  // namespace Zelbor
