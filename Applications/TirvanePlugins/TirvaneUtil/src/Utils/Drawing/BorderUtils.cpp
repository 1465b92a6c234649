/*
 * Draws a two-tone dashed rectangle around an item, with lines equally thick on screen at each
 * zoom. PaintBorder starts from the exposed rectangle, moves sides that the view cuts off to the
 * item's own edges, insets the result and strokes it twice through DrawPass, the dark outline
 * first and the lighter line over it.
 */
#include <TirvaneUtil/Utils/Drawing/BorderUtils.h>

#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Zelbor {
namespace Tirvane {
namespace BorderUtils {

const double Thickness = 1.5;
const QColor Color(210, 210, 210);
const QColor OutlineColor(0, 0, 0);

namespace {

// Dash lengths count in pen widths, so 2.5 at width 2w and 5.0 at width w are both 5w long and the
// two passes line up.
void DrawPass(QPainter* painter, const QRectF& rect, const QColor& color, double width, double dash)
{
    QPen pen(QBrush(color), width, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({dash, dash});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
}

}  // namespace

void PaintBorder(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*, QGraphicsView* view)
{
    if (!painter || !option)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double detail = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    QRectF border = option->exposedRect;

    if (view && view->viewport()) {
        const QRect item = option->rect;
        const QRectF mapped = painter->worldTransform().mapRect(QRectF(item));
        const QRectF viewport(0, 0, view->viewport()->width(), view->viewport()->height());
        const QPointF topLeft(mapped.left(), mapped.top());
        const QPointF topRight(mapped.left() + mapped.width(), mapped.top());
        const QPointF bottomLeft(mapped.left(), mapped.top() + mapped.height());
        const QPointF bottomRight(mapped.left() + mapped.width(), mapped.top() + mapped.height());
        // With both corners of a side out of view, the exposed edge is only where the view ends;
        // the item's edge keeps a line from being drawn there.
        if (!viewport.contains(topRight) && !viewport.contains(bottomRight))
            border.setRight(item.left() + item.width());
        if (!viewport.contains(topLeft) && !viewport.contains(bottomLeft))
            border.setLeft(item.left());
        if (!viewport.contains(topLeft) && !viewport.contains(topRight))
            border.setTop(item.top());
        if (!viewport.contains(bottomLeft) && !viewport.contains(bottomRight))
            border.setBottom(item.top() + item.height());
    }

    // At a scale of 2 the width is 1.5 / 2 = 0.75 item units, which is 1.5 pixels again on screen.
    const double w = detail > 0 ? Thickness / detail : 0.0;
    border.adjust(w, w, -w, -w);
    // The inset can turn a thin rectangle inside out: width 1 less 2 * 0.75 is -0.5. It then
    // shrinks to its centre line.
    if (border.width() < 0) {
        const double centre = border.center().x();
        border.setLeft(centre);
        border.setRight(centre);
    }
    if (border.height() < 0) {
        const double centre = border.center().y();
        border.setTop(centre);
        border.setBottom(centre);
    }
    DrawPass(painter, border, OutlineColor, 2 * w, 2.5);
    DrawPass(painter, border, Color, w, 5.0);
    painter->restore();
}

}  // namespace BorderUtils
}  // namespace Tirvane
}  // namespace Zelbor
