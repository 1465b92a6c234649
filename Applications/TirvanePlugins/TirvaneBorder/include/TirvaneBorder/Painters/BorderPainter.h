#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <MediaCore/Settings/CropInfoF.h>

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QGraphicsView;
class QPainter;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// Draws one border shape of a record around (or inside) a picture rectangle. The painter refers to the
// record, so the record must outlive it and its changes show at the next paint. Given a view, the banded
// painters draw on whole view pixels (their paths mapped to the view, the transform reset) until
// rendering starts; without one they draw in the painter's coordinates.
//
// W = ceil(min(w, h) x Width / 10), E likewise of WidthExtra, and the corner radius is
// min(w, h) x Radius x 0.5 of the rectangle it is taken of.
class TIRVANEBORDER_EXPORT BorderPainter
{
public:
    using Creator =
        std::function<std::unique_ptr<BorderPainter>(const QGraphicsView*, const DovizIded::BorderInfo&)>;
    using Factory = std::vector<std::pair<DovizIded::BorderInfoDetails::BorderShapeType, Creator>>;

    // Adds one shape's painter to the registry (static objects of the painters' sources).
    struct TIRVANEBORDER_EXPORT Registrator
    {
        explicit Registrator(std::pair<DovizIded::BorderInfoDetails::BorderShapeType, Creator>&& entry);
    };

    // The painter of the record's shape. DovizIded::DovizIdedException (code 9) for a shape without a
    // painter.
    static std::unique_ptr<BorderPainter> Create(const QGraphicsView* view,
                                                 const DovizIded::BorderInfo& info);
    static Factory& FactoryInstance();

    BorderPainter(const QGraphicsView* view, const DovizIded::BorderInfo& info);
    virtual ~BorderPainter();
    BorderPainter(const BorderPainter&) = delete;
    BorderPainter& operator=(const BorderPainter&) = delete;

    // Whether the border lies inside the picture rectangle.
    virtual bool IsInside() const;
    // The room the border needs outside the picture rectangle, in whole pixels.
    virtual Proc::CropInfoF GetTransBounds(const QRectF& rect) const;
    virtual void Paint(QPainter& painter, const QRectF& rect) const = 0;

    void SetRenderingStarted(bool started) { renderingStarted = started; }
    bool IsRenderingStarted() const { return renderingStarted; }
    // The colour of the room a border adds outside the picture: transparent.
    static QColor GetPadColor() { return QColor(Qt::transparent); }

    double Width(const QRectF& rect) const;
    double Width(const QRectF& rect, double factor) const;
    double WidthExtra(const QRectF& rect) const;
    double Radius(const QRectF& rect) const;

    // A pen (mitre joins, width 0.1) and a solid brush of the colour; on screen the transform is reset.
    void SetPainter(QPainter& painter, const Proc::Color& color) const;
    bool NeedFix() const;
    // Maps the path onto whole view pixels when NeedFix.
    void FixPath(QPainterPath& path) const;
    QRectF AdjustedToTransboundsRect(const QRectF& rect) const;
    static void SetRenderHints(QPainter& painter);

protected:
    const DovizIded::BorderInfo& Info() const { return info; }
    const DovizIded::BorderInfoDetails::RenderingType& Settings() const { return info.RenderingSettings(); }
    // Fills outer minus inner (both snapped first) in the colour.
    void FillBand(QPainter& painter, QPainterPath outer, QPainterPath inner, const Proc::Color& color) const;
    // A rounded rectangle path (absolute radius).
    static QPainterPath RoundedRect(const QRectF& rect, double radius);
    // The outline painters' pen: Color, mitre joins, width max(1, W / 10); the render hints set. Returns W.
    double SetOutlinePen(QPainter& painter, const QRectF& rect) const;
    // Margins of width on every side.
    static Proc::CropInfoF Around(double width);

private:
    const QGraphicsView* view;
    const DovizIded::BorderInfo& info;
    bool renderingStarted = false;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
