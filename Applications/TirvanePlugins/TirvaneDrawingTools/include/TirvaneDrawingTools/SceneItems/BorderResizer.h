#pragma once

#include <TirvaneDrawingTools/SceneItems/BorderResizerType.h>
#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>
#include <TirvaneDrawingTools/SceneItems/Positionable.h>
#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/IResizeRotatable.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class Magnet;

namespace TirvaneDrawingTools {

class ShapeGroupBase;

// The grip in the middle of a side of a shape group: a drag moves that side while the opposite one stays,
// within the group's size limits, and settles the group on equal horizontal and vertical scale when it
// comes close, moving the pointer along.
class TIRVANEDRAWINGTOOLS_EXPORT BorderResizer : public virtual SceneGraphicsItemT<GraphicsProxyWidget>,
                                                 public Positionable
{
public:
    BorderResizer(ISceneItem* owner, IResizeRotatable* resizable, BorderResizerType type,
                  const Positionable::Initializer& initializer);
    ~BorderResizer() override;

    // Adds the four side grips (left, right, top, bottom) to the group.
    static void AddSideResizers(ShapeGroupBase* group);
    // Adds four corner grips of this kind to the group.
    static void AddCornerResizers(ShapeGroupBase* group);

    // Chooses the resize cursor of the grip's side for a group turned by the angle (degrees).
    void updateCursor(double angle);
    void SetEnabled(bool on);

    IPositionable* ToPositionable() override { return this; }
    const IPositionable* ToPositionable() const override { return this; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF GripPoint(const QSizeF& step) const;

    IResizeRotatable* resizable;
    BorderResizerType type;
    bool pressed = false;
    bool enabled = true;
    QPointF pressPos;
    std::unique_ptr<Magnet> magnet;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
