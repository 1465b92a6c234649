#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QRect>
#include <QRectF>

class QWheelEvent;

namespace Zelbor {
namespace Tirvane {

class ScalableViewEmitter;

// A zoomable view: the workspace view implements it, and the zoom panel, the document and the tool
// panels drive it.
class TIRVANEPLUGINSINT_EXPORT IScalableView
{
public:
    enum ScalePolicy
    {
        // The upper zoom limit.
        ScaleMaximum = 1,
        // The lower zoom limit.
        ScaleMinimum = 2,
    };

    virtual void ScaleToFit(bool fit) = 0;
    virtual void ScaleToPercent(double percent) = 0;
    virtual double GetCurrentScalePercent() const = 0;
    // Bit 0 (1): the view can zoom in; bit 1 (2): it can zoom out.
    virtual int CanScale() const = 0;
    virtual bool SetRestrictionForScale(ScalePolicy policy, double percent) = 0;
    virtual double GetRestrictionForScale(ScalePolicy policy) const = 0;
    virtual void SetScaleStep(double step) = 0;
    virtual double GetScaleStep() const = 0;
    virtual void SetDragMode(bool on) = 0;
    virtual void EnableDragTip(bool enabled) = 0;
    virtual ScalableViewEmitter* GetEmitter() const = 0;
    virtual QRectF GetSceneRect() const = 0;
    virtual QRect GetViewRect() const = 0;
    virtual ~IScalableView();
    // The view's own wheel handling: with only Ctrl held it zooms one step in or out by the sign of the
    // wheel delta and emits scaledByWheel; otherwise it scrolls as a plain graphics view. Wheel events
    // that reach a tip over the view are handed here so that they act as over the view.
    virtual void HandleWheelEvent(QWheelEvent* event) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
