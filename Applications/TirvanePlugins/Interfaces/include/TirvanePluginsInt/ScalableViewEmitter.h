#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QObject>

namespace Zelbor {
namespace Tirvane {

// The signals of a zoomable view, owned by the view; the zoom panel, the editing window and drawing
// tools connect to them.
class TIRVANEPLUGINSINT_EXPORT ScalableViewEmitter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScalableViewEmitter() override;

signals:
    // The zoom changed; the new scale in percent.
    void scaleChanged(double scale);
    // The view switched hand mode on or off by itself.
    void activateDragMode(bool active);
    // A zoom step came from the mouse wheel.
    void scaledByWheel();
    // A zoom step came from a touch-pad gesture.
    void scaledByGesture();
    // Hand mode became possible (the image exceeds the viewport) or impossible.
    void enableDragMode(bool enabled);
    void viewResized();
};

}  // namespace Tirvane
}  // namespace Zelbor
