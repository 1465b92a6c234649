/*
 * Builds the scene item for a shape by looking up the creator that a ShapeRegistrator stored for
 * its type.
 */
#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace SceneItemFactory {

namespace {

std::vector<std::pair<DovizIded::ShapeType, ShapeCreator>>& ShapeCreatorRegistry()
{
    // Created on first use, so registrators running during static initialisation find it ready
    // whatever the order.
    static std::vector<std::pair<DovizIded::ShapeType, ShapeCreator>> registry;
    return registry;
}

}  // namespace

ShapeRegistrator::ShapeRegistrator(DovizIded::ShapeType type, const ShapeCreator& creator)
{
    ShapeCreatorRegistry().emplace_back(type, creator);
}

ISceneItem* CreateShape(const DovizIded::ShapeInfo& shape, ISceneItem* parent)
{
    const DovizIded::ShapeType type = shape->GetShapeType();
    // The first match wins; a second creator for the same type is not reached.
    for (const auto& [registered, creator] : ShapeCreatorRegistry()) {
        if (registered == type)
            return creator(shape, parent);  // an empty creator throws std::bad_function_call
    }
    throw std::bad_function_call();
}

}  // namespace SceneItemFactory
}  // namespace Tirvane
}  // namespace Zelbor
