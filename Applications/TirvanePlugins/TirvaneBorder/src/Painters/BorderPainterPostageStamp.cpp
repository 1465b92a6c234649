/*
 * Draws a band with a perforated outer edge. Paint walks the four sides clockwise, and Move
 * appends each to the same path, starting where the last one ended.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <QPainter>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// An edge from p0 to p1 of length length, with notches one tooth long and one tooth apart, centred on the
// edge and biting towards the picture.
void Move(QPainterPath& path, double tooth, double length, const QPointF& p0, const QPointF& p1)
{
    const QPointF d = p1 - p0;
    // The edge turned by a quarter gives the direction of the notches, which points inwards only
    // on a clockwise walk. For a tooth of 22 on a 1964 edge: 86416 / 1964 = 44, and 44 / 3 rounds
    // to 15.
    int nx = qRound(2 * std::trunc(-d.y()) * tooth);
    int ny = qRound(2 * std::trunc(d.x()) * tooth);
    nx = qRound(qRound(nx / length) / 3.0);
    ny = qRound(qRound(ny / length) / 3.0);
    const QPointF notch(nx, ny);
    // An edge shorter than three teeth gets no notch and stays straight.
    const int n = static_cast<int>(std::trunc((length / tooth - 1) * 0.5));
    if (n > 0) {
        // Centres the row: 1964 / 22 gives 44 notches, the first starting 25 from one end and the
        // last ending 25 from the other.
        const double base = (length / tooth + 1) * 0.5 - n;
        for (int k = 0; k < 2 * n; k += 2) {
            const double t = k + base;
            const QPointF q0 = p0 + d * (t * tooth / length);
            const QPointF q1 = p0 + d * ((t + 1) * tooth / length);
            path.lineTo(q0);
            // A curve with both control points 15 away reaches three quarters of that, about 11.
            path.cubicTo(q0 + notch, q1 + notch, q1);
        }
    }
    path.lineTo(p1);
}

// One band of width W whose outer edge is perforated; nothing for W = 0.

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
        const double a = Width(rect);
        // Move divides by the tooth, which is this width, so zero must not get there.
        if (std::abs(a) < 1e-5)
            return;
        SetRenderHints(painter);
        const double w = rect.width();
        const double h = rect.height();
        QPainterPath outer(QPointF(-a, -a));
        Move(outer, a, w + 2 * a, QPointF(-a, -a), QPointF(w + a, -a));
        Move(outer, a, h + 2 * a, QPointF(w + a, -a), QPointF(w + a, h + a));
        Move(outer, a, w + 2 * a, QPointF(w + a, h + a), QPointF(-a, h + a));
        Move(outer, a, h + 2 * a, QPointF(-a, h + a), QPointF(-a, -a));
        outer.closeSubpath();
        outer.translate(rect.topLeft());
        FillBand(painter, outer, RoundedRect(rect, Radius(rect)), Settings().Color);
    }
};

}  // namespace

BorderPainter::Registrator registerBorderPainterPostageStamp({DovizIded::BorderInfoDetails::PostageStamp,
                                                              &BorderPainterImpl::Create});

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
