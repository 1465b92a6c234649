#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <functional>

namespace Zelbor {
namespace Tirvane {

class ISceneItem;

// Turns a shape record of the editing core into the scene item that shows it. Libraries that define scene
// items register one creator per shape type while they are loaded; the first creator of a type wins.
namespace SceneItemFactory {

using ShapeCreator = std::function<ISceneItem*(const DovizIded::ShapeInfo&, ISceneItem*)>;

// Registration: define a static object of it.
struct TIRVANEUTIL_EXPORT ShapeRegistrator
{
    ShapeRegistrator(DovizIded::ShapeType type, const ShapeCreator& creator);
};

// The item of the first creator registered for the shape's type (owned by the caller's scene);
// std::bad_function_call when there is none.
TIRVANEUTIL_EXPORT ISceneItem* CreateShape(const DovizIded::ShapeInfo& shape, ISceneItem* parent);

}  // namespace SceneItemFactory
}  // namespace Tirvane
}  // namespace Zelbor
