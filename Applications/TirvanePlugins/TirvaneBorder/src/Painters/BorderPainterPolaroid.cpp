#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One band with a deep bottom strip: W on three sides, the picture height x WidthExtra + W below, each
// margin rounded up to a whole pixel so that canvases, copies and placements agree.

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
        const double width = Width(rect);
        return {width, width, width, std::ceil(rect.height() * Settings().WidthExtra + width)};
    }

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        SetRenderHints(painter);
        QPainterPath outer;
        outer.addRect(AdjustedToTransboundsRect(rect));
        FillBand(painter, outer, RoundedRect(rect, Radius(rect)), Settings().Color);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterPolaroid({DovizIded::BorderInfoDetails::Polaroid,
                                                          &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
