/*
 * Supplies the base answers of the scene item interface: each conversion returns null, so a caller
 * has to check the result before using it as another interface. The const and non-const forms are
 * separate functions, and a type that answers one should answer the other alike.
 */
#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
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

IShapeItem* ISceneItem::ToShapeItem()
{
    return nullptr;
}

const IShapeItem* ISceneItem::ToShapeItem() const
{
    return nullptr;
}

IShapeGroup* ISceneItem::ToShapeGroup()
{
    return nullptr;
}

const IShapeGroup* ISceneItem::ToShapeGroup() const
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

// The destructors are defined here rather than in the headers, which gives each a single home.
// Where one is its class's key function, the vtable and the type information used by dynamic_cast
// are emitted here too.
ISceneItem::~ISceneItem() = default;
IGraphicsItem::~IGraphicsItem() = default;
IPositionable::~IPositionable() = default;
IAdjustableGeometry::~IAdjustableGeometry() = default;
INonRotatable::~INonRotatable() = default;
IClosable::~IClosable() = default;
IOpenable::~IOpenable() = default;
IGraphicsGroupItem::~IGraphicsGroupItem() = default;
IResizeRotatable::~IResizeRotatable() = default;
IShapeGroup::~IShapeGroup() = default;
IShapeItem::~IShapeItem() = default;
ISelectable::~ISelectable() = default;
ITransBoundable::~ITransBoundable() = default;

}  // namespace Tirvane
}  // namespace Zelbor
