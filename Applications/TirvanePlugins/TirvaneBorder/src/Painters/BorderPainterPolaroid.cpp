#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band with a deep bottom strip: W on three sides, the picture height x WidthExtra + W below, each
// margin rounded up to a whole pixel so that canvases, copies and placements agree.
class BorderPainterImpl : public BandPainterT<BorderPainterImpl>
{
public:
    using BandPainterT::BandPainterT;

    Proc::CropInfoF GetTransBounds(const QRectF& rect) const override
    {
        const double width = Width(rect);
        return {width, width, width, std::ceil(rect.height() * Settings().WidthExtra + width)};
    }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        PaintBand(painter, rect, RoundedRect(rect, Radius(rect)));
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterPolaroid({DovizIded::BorderInfoDetails::Polaroid,
                                                          &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
