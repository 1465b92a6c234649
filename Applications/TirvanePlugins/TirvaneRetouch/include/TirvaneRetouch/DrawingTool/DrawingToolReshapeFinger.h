#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>

#include <QPointF>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class IRetouchSetting;
class ReshapeSetting;

// The finger: a left-button drag pushes the image from one mouse position to the next, one step per
// drag. Moves outside a drag are not the finger's.
class TIRVANERETOUCH_EXPORT DrawingToolReshapeFinger : public DrawingToolEmpty
{
    Q_OBJECT

public:
    DrawingToolReshapeFinger(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolReshapeFinger() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    void updateCursor() override;

public slots:
    void OnInitDrawingTool(IRetouchSetting* retouch);

private:
    void PaintMove(const QPointF& point);

    QPointer<ReshapeSetting> m_setting;
    QPointF m_lastPoint;
    bool m_dragging = false;
    bool m_painting = false;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
