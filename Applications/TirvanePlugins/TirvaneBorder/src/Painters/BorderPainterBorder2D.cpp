/*
 * Draws bars across the top and bottom as the picture's rectangle minus a rounded inner one. It
 * keeps the base class's IsInside and GetTransBounds, so the canvas does not grow.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two bars of height W across the top and the bottom of the picture, inside it.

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

    void Paint(QPainter& painter, const QRectF& rect) const override
    {
        SetRenderHints(painter);
        const double width = Width(rect);
        // The inner area keeps the full width and loses the bar height twice: with bars of 22,
        // 1920x1080 leaves 1920x1036 at y 22. Its radius comes from this smaller area, and the
        // rounded corners are filled with the bars' colour.
        const QRectF inner(static_cast<int>(rect.x()), static_cast<int>(rect.y() + width),
                           static_cast<int>(rect.width()), static_cast<int>(rect.height() - 2 * width));
        QPainterPath outer;
        outer.addRect(rect);
        FillBand(painter, outer, RoundedRect(inner, Radius(inner)), Settings().Color);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterBorder2D({DovizIded::BorderInfoDetails::Border2D,
                                                          &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
