#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <QObject>
#include <QPixmap>

class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintDevice;
class QPaintEvent;

namespace Zelbor {
namespace Tirvane {

// A drawing tool receives the workspace view's input before the view and paints over the viewport after
// the scene. Each event handler answers true when it consumed the event; coordinates are viewport
// coordinates. Drawing tools are shared through SP.
class TIRVANEPLUGINSINT_EXPORT IDrawingTool : public QObject, public virtual IRefCountable
{
    Q_OBJECT

public:
    // The sign drawn in the middle of the brush-outline cursor. The underlying type is int so that -1
    // ("keep the current type") is a valid value of the enumeration.
    enum CursorType : int
    {
        CursorPlus = 0,
        CursorMinus = 1,
        CursorPlain = 2,
    };

    using QObject::QObject;
    ~IDrawingTool() override;

    // The tool becomes, or stops being, the current one.
    virtual void setActive(bool active) = 0;
    // Abandons a stroke or gesture in progress.
    virtual void cancelDrawing() = 0;
    virtual bool HandleLeaveEvent(QEvent* event) = 0;
    virtual bool HandleKeyPressEvent(QKeyEvent* event) = 0;
    virtual bool HandleKeyReleaseEvent(QKeyEvent* event) = 0;
    virtual bool HandleContextMenuEvent(QContextMenuEvent* event) = 0;
    virtual bool HandleMousePressEvent(QMouseEvent* event) = 0;
    virtual bool HandleMouseMoveEvent(QMouseEvent* event) = 0;
    virtual bool HandleMouseReleaseEvent(QMouseEvent* event) = 0;
    virtual bool HandleMouseDoubleClickEvent(QMouseEvent* event) = 0;
    // Paints over the viewport (the device) after the scene.
    virtual void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) = 0;
    // The open document is about to be replaced.
    virtual void HandleResetWorkspaceController() = 0;
    // Sets the cursor that fits the tool's current state.
    virtual void updateCursor() = 0;
    // The brush-outline picture for the screen factor; -1 as the type keeps the type used last.
    virtual QPixmap GetCursorImage(double scale, CursorType type) const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
