#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/SceneItems/IGraphicsGroupItem.h>
#include <TirvaneUtil/UI/SceneItems/ResizerRotaterType.h>

#include <QPointF>
#include <QSizeF>

#include <utility>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {

class IMetrics;

// A group that carries grips: the grips read its metrics and anchor points and hand it turns and size
// changes, then commit the gesture.
class TIRVANEUTIL_EXPORT IResizeRotatable : public virtual IGraphicsGroupItem
{
public:
    // The group's size limits.
    virtual const IMetrics& GetMetrics() const = 0;
    // The anchor of a grip of that kind at those placement fractions, in scene coordinates.
    virtual QPointF GetRotationPoint(ResizerRotaterType type, const QPointF& placement) const = 0;
    // Degrees.
    virtual double GetCurrentRotation() const = 0;
    virtual QGraphicsView* GetView() const = 0;
    // Turns by delta degrees.
    virtual void Rotate(double delta) = 0;
    // Grows the diagonal by delta about the anchor.
    virtual void Resize(double delta, const QPointF& anchor) = 0;
    // Grows the size by delta at a side grip.
    virtual void Resize(const QSizeF& delta, const QPointF& gripPoint) = 0;
    // Commits the finished gesture.
    virtual void Apply() = 0;
    // Where the size magnet pulls: (0, 0) for nowhere.
    virtual std::pair<double, double> GetDirectionToOriginalSize() const = 0;
    // Where the aspect magnet pulls: (0, 0) for nowhere.
    virtual std::pair<double, double> GetDirectionToOriginalAspect() const = 0;

    ~IResizeRotatable() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
