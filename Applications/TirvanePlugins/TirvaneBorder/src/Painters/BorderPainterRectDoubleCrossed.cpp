/*
 * Draws two thin outlines, each closer to one pair of sides than the other, so that they cross;
 * the null view keeps them in scene coordinates.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two thin rectangles inside the picture that cross near its corners.

class BorderPainterImpl : public BorderPainter
{
public:
    BorderPainterImpl(const QGraphicsView* view, const DovizIded::BorderInfo& info)
        : BorderPainter(nullptr, info)
    {
    }

    static std::unique_ptr<BorderPainter> Create(const QGraphicsView* view, const DovizIded::BorderInfo& info)
    {
        return std::make_unique<BorderPainterImpl>(view, info);
    }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        const double w = SetOutlinePen(painter, rect);
        const double r = Radius(rect);
        // With a width of 22 on 1920x1080 this one is 1898x1036 at (11, 22) and the next 1876x1058
        // at (22, 11). With square corners they would cross at (22, 22).
        painter.drawRoundedRect(
            QRectF(rect.x() + w / 2, rect.y() + w, rect.width() - w, rect.height() - 2 * w), r, r,
            Qt::AbsoluteSize);
        painter.drawRoundedRect(
            QRectF(rect.x() + w, rect.y() + w / 2, rect.width() - 2 * w, rect.height() - w), r, r,
            Qt::AbsoluteSize);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterRectDoubleCrossed(
    {DovizIded::BorderInfoDetails::RectDoubleCrossed, &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
