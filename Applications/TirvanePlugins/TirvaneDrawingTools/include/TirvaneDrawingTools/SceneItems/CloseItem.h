#pragma once

#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>
#include <TirvaneDrawingTools/SceneItems/Positionable.h>
#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A button placed on its group whose click closes the owner; it stays upright when the group turns.
class TIRVANEDRAWINGTOOLS_EXPORT CloseItem : public virtual SceneGraphicsItemT<GraphicsProxyWidget>,
                                             public Positionable,
                                             public virtual INonRotatable
{
public:
    CloseItem(ISceneItem* owner, IClosable* closable, const Positionable::Initializer& initializer,
              const QString& objectName);

    IPositionable* ToPositionable() override { return this; }
    const IPositionable* ToPositionable() const override { return this; }
    // Turns the button back by its group's rotation about its own centre.
    void CancelRotation() override;

private:
    IClosable* closable;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
