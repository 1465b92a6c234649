#pragma once

#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>
#include <TirvaneDrawingTools/SceneItems/PolarPoint.h>
#include <TirvaneDrawingTools/SceneItems/Positionable.h>
#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/IResizeRotatable.h>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {

class Magnet;

namespace TirvaneDrawingTools {

class ShapeGroupBase;

// The grip with which the user scales or turns a shape group: a small button on the group whose drags
// become turns and diagonal changes about the group's anchor point. Turns settle on multiples of 45
// degrees and a uniformly scaled group on its natural size; both move the pointer along.
class TIRVANEDRAWINGTOOLS_EXPORT ResizeRotate : public Positionable,
                                                public virtual SceneGraphicsItemT<GraphicsProxyWidget>
{
public:
    ResizeRotate(ISceneItem* owner, IResizeRotatable* resizable, ResizerRotaterType type,
                 const Positionable::Initializer& initializer);
    ~ResizeRotate() override;

    // Adds the four corner resize grips to the group.
    static void AddCornerResizers(ShapeGroupBase* group);
    // The multiple of 45 nearest to an angle, in (-180, 180], halves going up; the angle as compared
    // (below -160 it counts one turn higher) is written to comparable.
    static double NearestMultipleOf45(double angle, double* comparable = nullptr);

    QPainterPath shape() const override;
    IPositionable* ToPositionable() override { return this; }
    const IPositionable* ToPositionable() const override { return this; }

    void SetStateChangeCallback(std::function<void(bool)> callback);
    // The handle point in scene coordinates.
    QPointF GetOriginScenePosition() const;

    void mousePressEventImpl(const QPointF& scenePos);
    bool mouseMoveEventImpl(const QPointF& scenePos);
    bool mouseReleaseEventImpl(const QPointF& scenePos);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF Anchor() const;
    QPoint ViewPoint(const QPointF& scenePoint) const;

    bool dragging = false;
    IResizeRotatable* resizable;
    PolarPoint pressPolar;
    PolarPoint handlePolar;
    QPointF handleScenePos;
    ResizerRotaterType type;
    std::unique_ptr<Magnet> magnet;
    std::function<void(bool)> stateChangeCallback;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
