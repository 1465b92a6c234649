/*
 * Draws a band whose inner edge is an octagon, so the picture's corners are cut off straight where
 * the simple border rounds them.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band of width W that also covers the picture's four corner triangles.

class BorderPainterImpl : public BorderPainter
{
public:
    BorderPainterImpl(const QGraphicsView* view, const DovizIded::BorderInfo& info)
        : BorderPainter(view, info)
    {
    }

    static std::unique_ptr<BorderPainter> Create(const QGraphicsView* view, const DovizIded::BorderInfo& info)
    {
        return std::make_unique<BorderPainterImpl>(view, info);
    }

    bool IsInside() const override { return false; }

    Proc::CropInfoF GetTransBounds(const QRectF& rect) const override { return Around(Width(rect)); }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        SetRenderHints(painter);
        const double r = Radius(rect);
        const double w = rect.width();
        const double h = rect.height();
        // The outline is built clockwise with the picture's corner at the origin and moved into
        // place afterwards. On 1920x1080 with a radius setting of 0.2, r is 108 and each covered
        // triangle has two sides of 108. With r = 0 the points fall together in pairs and leave a
        // plain rectangle.
        QPainterPath inner(QPointF(r, 0));
        for (const QPointF& corner : {QPointF(w - r, 0), QPointF(w, r), QPointF(w, h - r), QPointF(w - r, h),
                                      QPointF(r, h), QPointF(0, h - r), QPointF(0, r)})
            inner.lineTo(corner);
        // Closing adds the last slanted edge, from (0, r) back to (r, 0).
        inner.closeSubpath();
        inner.translate(rect.topLeft());
        QPainterPath outer;
        outer.addRect(AdjustedToTransboundsRect(rect));
        FillBand(painter, outer, inner, Settings().Color);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterCorner({DovizIded::BorderInfoDetails::Corner,
                                                        &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
