/*
 * Edges turns a viewport point into flags for the edges it is near, and Step moves the scroll bars
 * one small step toward flagged edges. Neither keeps state, so scrolling lasts only as long as a
 * caller repeats them. An edge is flagged only while its scroll bar is visible and has range left
 * that way.
 */
#include "DrawingTools/LassoMagnetic/ViewEdgeScroll.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include <QGraphicsView>
#include <QScrollBar>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

constexpr int SCROLL_BAND = 5;
constexpr int SCROLL_STEP = 3;

}  // namespace

int ViewEdgeScroll::Edges(const QGraphicsView& view, const QPoint& p)
{
    int position = 0;
    const QRect geometry = view.viewport()->geometry();
    const int w = geometry.width(), h = geometry.height();
    const QScrollBar* vertical = view.verticalScrollBar();
    if (vertical->isVisible()) {
        // One flag per axis can be set, so a corner gives two. With h = 400, y = 395 is 5 from the
        // bottom and counts; points beyond the edge count too.
        if (p.y() <= SCROLL_BAND && vertical->value() != vertical->minimum())
            position |= Top;
        else if (h - p.y() <= SCROLL_BAND && vertical->value() != vertical->maximum())
            position |= Bottom;
    }
    const QScrollBar* horizontal = view.horizontalScrollBar();
    if (horizontal->isVisible()) {
        if (w - p.x() <= SCROLL_BAND && horizontal->value() != horizontal->maximum())
            position |= Right;
        else if (p.x() <= SCROLL_BAND && horizontal->value() != horizontal->minimum())
            position |= Left;
    }
    return position;
}

void ViewEdgeScroll::Step(QGraphicsView& view, int position)
{
    QScrollBar* vertical = view.verticalScrollBar();
    QScrollBar* horizontal = view.horizontalScrollBar();
    const int verticalStep = vertical->singleStep(), horizontalStep = horizontal->singleStep();
    // triggerAction moves by the bar's own singleStep, so that is replaced for the call and put
    // back below; otherwise ordinary scrolling would keep the small step.
    vertical->setSingleStep(SCROLL_STEP);
    horizontal->setSingleStep(SCROLL_STEP);
    if (position & (Top | Bottom))
        vertical->triggerAction(position & Bottom ? QAbstractSlider::SliderSingleStepAdd
                                                  : QAbstractSlider::SliderSingleStepSub);
    if (position & (Left | Right))
        horizontal->triggerAction(position & Right ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub);
    vertical->setSingleStep(verticalStep);
    horizontal->setSingleStep(horizontalStep);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
