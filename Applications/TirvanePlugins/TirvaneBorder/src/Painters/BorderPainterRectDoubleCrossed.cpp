#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two thin rectangles inside the picture that cross near its corners.
class BorderPainterImpl : public BorderPainterT<BorderPainterImpl, false>
{
public:
    using BorderPainterT::BorderPainterT;

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        const double w = SetOutlinePen(painter, rect);
        const double r = Radius(rect);
        const double x = rect.x();
        const double y = rect.y();
        painter.drawRoundedRect(QRectF(x + w / 2, y + w, rect.width() - w, rect.height() - 2 * w), r, r,
                                Qt::AbsoluteSize);
        painter.drawRoundedRect(QRectF(x + w, y + w / 2, rect.width() - 2 * w, rect.height() - w), r, r,
                                Qt::AbsoluteSize);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterRectDoubleCrossed(
    {DovizIded::BorderInfoDetails::RectDoubleCrossed, &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
