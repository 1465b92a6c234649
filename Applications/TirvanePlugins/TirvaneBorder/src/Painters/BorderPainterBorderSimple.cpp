/*
 * Draws one band between the picture grown by its margins and the picture's own rounded outline.
 * GetTransBounds supplies both the canvas margins and the outer edge, so they agree.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band of width W around the picture, its inner corners rounded.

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
        QPainterPath outer;
        outer.addRect(AdjustedToTransboundsRect(rect));
        // The inner path is the picture itself: with a width of 22, a 1920x1080 picture gets an
        // outer edge of 1964x1124. Where the rounding cuts off the picture's corners, the band
        // covers them.
        FillBand(painter, outer, RoundedRect(rect, Radius(rect)), Settings().Color);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterBorderSimple({DovizIded::BorderInfoDetails::BorderSimple,
                                                              &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
