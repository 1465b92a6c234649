#pragma once

#include <TirvaneObjectRemove/DrawingTool/DrawingToolSelectionBase.h>

#include <QPoint>
#include <QPointF>
#include <QString>

#include <memory>

class QLabel;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// The clone stamp: Alt and a left click choose the source point; the next plain click fixes the offset
// (destination minus source, whole pixels) and hands the document a clone painter with it, and every
// stroke then copies the image from that offset while a marker follows the source. Between the two
// clicks a guide joins the source to the pointer. A painting click without a source is refused with an
// alert and paints nothing.
class TIRVANEOBJECTREMOVE_EXPORT DrawingToolClone : public DrawingToolSelectionBase
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolClone(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolClone() override;

    void cancelDrawing() override;
    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;
    void updateCursor() override;

    // The native name of the key held to choose the source: Alt (Option) alone.
    static QString SourceKeyName();

    // Makes the offset effective: a new clone painter with it goes to the document.
    void ConfigureClone(int dx, int dy);
    // Places the source marker for a destination point in scene coordinates; hidden outside the viewport.
    void PositionSourceLabel(const QPointF& point);

    bool IsConfigured() const;
    bool HasSourcePoint() const;
    QPoint SourceOffset() const;
    const QLabel& SourceLabel() const;
    // The radius of the guide's circles in viewport pixels.
    int GuideRadius() const;

private:
    QPointF ScenePointOf(QMouseEvent* event) const;
    void ShowSourceAlert();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
