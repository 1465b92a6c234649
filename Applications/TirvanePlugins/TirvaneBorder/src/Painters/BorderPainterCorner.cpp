#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band of width W that also covers the picture's four corner triangles.
class BorderPainterImpl : public BandPainterT<BorderPainterImpl>
{
public:
    using BandPainterT::BandPainterT;

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        const double r = Radius(rect);
        const double w = rect.width();
        const double h = rect.height();
        QPainterPath inner(QPointF(r, 0));
        for (const QPointF& corner : {QPointF(w - r, 0), QPointF(w, r), QPointF(w, h - r), QPointF(w - r, h),
                                      QPointF(r, h), QPointF(0, h - r), QPointF(0, r)})
            inner.lineTo(corner);
        inner.closeSubpath();
        inner.translate(rect.topLeft());
        PaintBand(painter, rect, inner);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterCorner({DovizIded::BorderInfoDetails::Corner,
                                                        &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
