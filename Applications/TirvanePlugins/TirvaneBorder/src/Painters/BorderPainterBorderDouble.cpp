/*
 * Draws two nested bands around the picture, each through its own FillBand call, with margins wide
 * enough for both.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two bands: the outer one (W) in Color, the inner one (E) in OutlineColor.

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

    Proc::CropInfoF GetTransBounds(const QRectF& rect) const override
    {
        // Each width is rounded up before they are added, so 21.6 and 10.8 make 22 + 11 = 33.
        return Around(Width(rect) + WidthExtra(rect));
    }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        SetRenderHints(painter);
        const double extra = WidthExtra(rect);
        const double r = Radius(rect);
        const QRectF middle = rect.adjusted(-extra, -extra, extra, extra);
        // This equals Radius(middle), as the shorter side grows by twice the extra width: with a
        // setting of 0.2, 108 + 11 * 0.2 = 110.2, and 1102 * 0.2 * 0.5 is the same. Both bands use
        // this middle outline, so they meet along one curve.
        const double middleRadius = extra * Settings().Radius + r;
        QPainterPath outer;
        outer.addRect(AdjustedToTransboundsRect(rect));
        FillBand(painter, outer, RoundedRect(middle, middleRadius), Settings().Color);
        FillBand(painter, RoundedRect(middle, middleRadius), RoundedRect(rect, r), Settings().OutlineColor);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterBorderDouble({DovizIded::BorderInfoDetails::BorderDouble,
                                                              &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
