#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band of width W around the picture, its inner corners rounded.
class BorderPainterImpl : public BandPainterT<BorderPainterImpl>
{
public:
    using BandPainterT::BandPainterT;

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        PaintBand(painter, rect, RoundedRect(rect, Radius(rect)));
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterBorderSimple({DovizIded::BorderInfoDetails::BorderSimple,
                                                              &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
