#pragma once

#include <TirvaneDrawingTools/SceneItems/AdjustableGeometry.h>
#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>
#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A button stretched over its group whose click opens what the owner stands for (an empty collage
// cell asks for an image); it accepts drops.
class TIRVANEDRAWINGTOOLS_EXPORT AddItem : public virtual SceneGraphicsItemT<GraphicsProxyWidget>,
                                           public AdjustableGeometry
{
public:
    AddItem(ISceneItem* owner, IOpenable* openable, QGraphicsView& view, const QString& objectName);

    IAdjustableGeometry* ToAdjustableGeometry() override { return this; }
    const IAdjustableGeometry* ToAdjustableGeometry() const override { return this; }
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
