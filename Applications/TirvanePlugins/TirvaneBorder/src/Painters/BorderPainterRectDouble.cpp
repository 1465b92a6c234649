/*
 * Draws two thin concentric outlines within the picture; the null view given to the base class
 * keeps them in scene coordinates, on screen too.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// Two thin rectangles inside the picture, W / 2 and W from its edges.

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
        // Both outlines share one radius, taken from the picture inset by twice the width: with a
        // width of 22, 1920x1080 shrinks to 1832x992, and a setting of 0.2 gives 99.2.
        const double r = Radius(rect.adjusted(2 * w, 2 * w, -2 * w, -2 * w));
        painter.drawRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r, Qt::AbsoluteSize);
        painter.drawRoundedRect(rect.adjusted(w, w, -w, -w), r, r, Qt::AbsoluteSize);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterRectDouble({DovizIded::BorderInfoDetails::RectDouble,
                                                            &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
