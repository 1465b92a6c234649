#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// One thin rectangle inside the picture, W from its edges; drawn alike on screen and off it.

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
        const QRectF inner = rect.adjusted(w, w, -w, -w);
        const double r = Radius(inner);
        painter.drawRoundedRect(inner, r, r, Qt::AbsoluteSize);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterRect({DovizIded::BorderInfoDetails::Rect,
                                                      &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
