/*
 * Fills a collage's canvas in the record's colour, either for a view or without one. For a view
 * that is not rendering, the path is first mapped to viewport pixels and the painter's transform
 * is then dropped; both steps ask NeedFix, so they must stay in agreement. The painter is not
 * saved here, so its hints, pen, brush and transform stay changed after Paint.
 */
#include <TirvaneCollage/DrawingTool/CollagePainter.h>
#include <TirvaneCollage/Geometry/ICollageHelper.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <QGraphicsView>
#include <QPainter>
#include <QPen>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

std::unique_ptr<CollagePainter> CollagePainter::Create(const QGraphicsView* view,
                                                       const ICollageHelper* helper)
{
    return std::make_unique<CollagePainter>(view, helper);
}

CollagePainter::CollagePainter(const QGraphicsView* view, const ICollageHelper* helper)
    : view(view), helper(helper)
{
}

CollagePainter::~CollagePainter() = default;

void CollagePainter::SetRenderHints(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
}

bool CollagePainter::NeedFix() const
{
    return view != nullptr && !renderingStarted;
}

QPainterPath CollagePainter::FixPath(const QPainterPath& path) const
{
    if (!NeedFix())
        return path;
    const QRectF bounds = path.boundingRect();
    const QPoint origin = view->mapFromScene(QPointF(0, 0));
    const QPoint topLeft = view->mapFromScene(bounds.topLeft());
    QPainterPath moved = path.translated(-bounds.x(), -bounds.y());
    // Whole pixels: at a zoom of 1.25 a width of 101 maps to 126.25, which is rounded to 126, and
    // the path is then scaled by 126 / 126.25.
    const QPoint size = view->mapFromScene(QPointF(bounds.width(), bounds.height())) - origin;
    QPainterPath mapped = view->mapFromScene(moved);
    const QRectF mappedBounds = mapped.boundingRect();
    mapped.translate(-mappedBounds.x(), -mappedBounds.y());
    // A path without width or height stays unscaled, as the division would be by zero.
    if (mappedBounds.width() > 0 && mappedBounds.height() > 0)
        mapped = QTransform::fromScale(size.x() / mappedBounds.width(), size.y() / mappedBounds.height())
                     .map(mapped);
    // Both terms carry the view's scroll offset, so it is subtracted once: with the origin at 5
    // and the corner at 25, x becomes 25 + 5 - 5 = 25.
    mapped.translate(topLeft.x() + mappedBounds.x() - origin.x(),
                     topLeft.y() + mappedBounds.y() - origin.y());
    return mapped;
}

void CollagePainter::SetPainter(QPainter& painter, const QColor& color) const
{
    QPen pen(color);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(0.1);
    painter.setPen(pen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    // The path is already in viewport pixels; keeping the transform would map it twice.
    if (NeedFix())
        painter.setTransform(QTransform(), false);
}

void CollagePainter::Paint(QPainter& painter) const
{
    SetRenderHints(painter);
    QPainterPath path;
    path.addRect(helper->GetTransboundedRect());
    path = FixPath(path);
    // With a view the rectangle stays whole, as the cells are items lying over it; without one the
    // cells are cut out, leaving only the spacing.
    if (view == nullptr) {
        for (const QPainterPath& outline : helper->GetCellShapes())
            path -= FixPath(outline);
    }
    SetPainter(painter, Color::toQColor(helper->GetSettingsTyped().RenderingSettings().Color));
    painter.drawPath(path);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
