#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

namespace Zelbor {
namespace Tirvane {

ISceneItem::~ISceneItem() = default;
ISelectable::~ISelectable() = default;
ITransBoundable::~ITransBoundable() = default;

}  // namespace Tirvane
}  // namespace Zelbor
