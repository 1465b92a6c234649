#pragma once

#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>
#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class ICallBackHelper;

// The draggable handle on a key point of a lasso outline: a tool button in a proxy item above everything
// else, reporting press, drag deltas, release and context menu to its callback. In the view's hand mode
// it shows the open hand and ignores the mouse.
class TIRVANEDRAWINGTOOLS_EXPORT PointButtonItem : public GraphicsProxyWidget, public Unrenderable
{
    Q_OBJECT

public:
    enum StyleState
    {
        NORMAL = 0,
        CUSTOM = 1,
        SELECTED = 2
    };

    // Without a callback the button only shows (the cursor follower while drawing).
    explicit PointButtonItem(ICallBackHelper* callback);
    ~PointButtonItem() override;

    void SetStyleState(int state);
    bool IsUnderMouse() const { return m_underMouse; }
    bool IsDragging() const { return m_dragging; }

    QPainterPath shape() const override;

public slots:
    void OnDragModeActivated(bool on);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_dragging = false;
    ICallBackHelper* m_callback;
    bool m_underMouse = false;
    int m_styleState = -1;  // none set yet
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
