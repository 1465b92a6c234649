/*
 * Holds the registry of border painters and the geometry they share. Static Registrator objects in
 * the painters' files fill the registry, and Create picks the entry for a record's shape. Band
 * painters build an outer and an inner path in scene coordinates and pass them to FillBand, which
 * snaps both to view pixels when drawing on screen; outline painters use SetOutlinePen instead.
 * Widths and radii scale with the picture's shorter side.
 */
#include <TirvaneBorder/Painters/BorderPainter.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <QGraphicsView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

BorderPainter::Registrator::Registrator(
    std::pair<DovizIded::BorderInfoDetails::BorderShapeType, Creator>&& entry)
{
    FactoryInstance().push_back(std::move(entry));
}

// The local static is built on first use, so registrators can run in whatever order the static
// objects of the different files are initialised.
BorderPainter::Factory& BorderPainter::FactoryInstance()
{
    static Factory factory;
    return factory;
}

// Looks for the first entry with the record's shape, so a second registration of the same shape
// has no effect. An unknown shape throws.
std::unique_ptr<BorderPainter> BorderPainter::Create(const QGraphicsView* view,
                                                     const DovizIded::BorderInfo& info)
{
    const auto shape = info.RenderingSettings().BorderShape;
    const Factory& factory = FactoryInstance();
    const auto found = std::find_if(factory.begin(), factory.end(),
                                    [shape](const auto& entry) { return entry.first == shape; });
    if (found == factory.end()) {
        DovizIded::DovizIdedException error;
        error << DovizIded::TagDovizIdedErrorCode(DovizIded::NotEnoughMemory)
              << TagDescription("No painter for the border shape " + std::to_string(static_cast<int>(shape)));
        BOOST_THROW_EXCEPTION(AddStack(error));
    }
    return found->second(view, info);
}

BorderPainter::BorderPainter(const QGraphicsView* view, const DovizIded::BorderInfo& info)
    : view(view), info(info)
{
}

BorderPainter::~BorderPainter() = default;

// The default pairs with GetTransBounds below: a border inside the picture needs no margins. A
// painter that draws outside overrides both.
bool BorderPainter::IsInside() const
{
    return true;
}

Proc::CropInfoF BorderPainter::GetTransBounds(const QRectF&) const
{
    return {};
}

double BorderPainter::Width(const QRectF& rect) const
{
    return Width(rect, Settings().Width);
}

double BorderPainter::Width(const QRectF& rect, double factor) const
{
    // Rounding up gives whole pixels: a factor of 0.2 on 1920x1080 makes 21.6, hence 22. A factor
    // of 0 gives no border.
    return std::ceil(factor * std::min(rect.width(), rect.height()) / 10.0);
}

double BorderPainter::WidthExtra(const QRectF& rect) const
{
    return Width(rect, Settings().WidthExtra);
}

double BorderPainter::Radius(const QRectF& rect) const
{
    // A setting of 1 gives half the shorter side, the largest radius that fits; 0.2 on 1920x1080
    // gives 108.
    return std::min(rect.width(), rect.height()) * Settings().Radius * 0.5;
}

void BorderPainter::SetPainter(QPainter& painter, const Proc::Color& color) const
{
    const QColor colour = Color::toQColor(color);
    QPen pen(colour);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(0.1);
    painter.setPen(pen);
    painter.setBrush(QBrush(colour));
    // Fixed paths are already in view pixels, so the item's transform must not be applied again.
    // BorderItem::paint restores it afterwards.
    if (NeedFix())
        painter.setTransform(QTransform(), false);
}

bool BorderPainter::NeedFix() const
{
    return view && !renderingStarted;
}

// Maps a path to view pixels and stretches it to a whole number of them. At a zoom of one third,
// 1964 scene units map to 654.67 and are scaled to 655.
void BorderPainter::FixPath(QPainterPath& path) const
{
    if (!NeedFix())
        return;
    const QRectF b = path.boundingRect();
    const QPoint o = view->mapFromScene(QPointF(0, 0));
    const QPoint t = view->mapFromScene(b.topLeft());
    path.translate(-b.x(), -b.y());
    const QPoint s = view->mapFromScene(QPointF(b.width(), b.height()));
    const int dw = s.x() - o.x();
    const int dh = s.y() - o.y();
    path = view->mapFromScene(path);
    const QRectF b2 = path.boundingRect();
    path.translate(-b2.x(), -b2.y());
    // A flat path has no extent to divide by and keeps its mapped size.
    if (b2.width() > 0 && b2.height() > 0)
        path = QTransform::fromScale(dw / b2.width(), dh / b2.height()).map(path);
    path.translate(t.x() + b2.x() - o.x(), t.y() + b2.y() - o.y());
}

QRectF BorderPainter::AdjustedToTransboundsRect(const QRectF& rect) const
{
    if (IsInside())
        return rect;
    const Proc::CropInfoF m = GetTransBounds(rect);
    return rect.adjusted(-m.left, -m.top, m.right, m.bottom);
}

void BorderPainter::SetRenderHints(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
}

void BorderPainter::FillBand(QPainter& painter, QPainterPath outer, QPainterPath inner,
                             const Proc::Color& color) const
{
    // Each path is snapped by itself before the subtraction; afterwards the bounding box would be
    // that of the outer one alone.
    FixPath(outer);
    FixPath(inner);
    outer -= inner;
    SetPainter(painter, color);
    painter.drawPath(outer);
}

QPainterPath BorderPainter::RoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    return path;
}

double BorderPainter::SetOutlinePen(QPainter& painter, const QRectF& rect) const
{
    SetRenderHints(painter);
    const double width = Width(rect);
    QPen pen(Color::toQColor(Settings().Color));
    pen.setJoinStyle(Qt::MiterJoin);
    // The line is a tenth of the band's width but at least 1: a width of 22 gives 2.2, one of 8
    // gives 1.
    pen.setWidthF(std::max(1.0, width / 10.0));
    painter.setPen(pen);
    return width;
}

Proc::CropInfoF BorderPainter::Around(double width)
{
    return {width, width, width, width};
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
