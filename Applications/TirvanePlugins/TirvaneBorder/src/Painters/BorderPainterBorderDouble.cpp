#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two bands: the outer one (W) in Color, the inner one (E) in OutlineColor.
class BorderPainterImpl : public BandPainterT<BorderPainterImpl>
{
public:
    using BandPainterT::BandPainterT;

    Proc::CropInfoF GetTransBounds(const QRectF& rect) const override
    {
        const double width = Width(rect) + WidthExtra(rect);
        return {width, width, width, width};
    }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        const double extra = WidthExtra(rect);
        const double r = Radius(rect);
        const QPainterPath middle =
            RoundedRect(rect.adjusted(-extra, -extra, extra, extra), extra * Settings().Radius + r);
        PaintBand(painter, rect, middle);
        FillBand(painter, middle, RoundedRect(rect, r), Settings().OutlineColor);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterBorderDouble({DovizIded::BorderInfoDetails::BorderDouble,
                                                              &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
