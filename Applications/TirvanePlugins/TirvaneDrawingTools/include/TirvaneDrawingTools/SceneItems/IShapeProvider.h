#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The margins by which an outline's bounding rectangle grows when bounds are tested.
struct RectAdjustment
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The outline of a pixmap item and its rectangles, for a group's bounds and hit areas.
class TIRVANEDRAWINGTOOLS_EXPORT IShapeProvider
{
public:
    virtual ~IShapeProvider();

    virtual QPainterPath GetShape() const = 0;
    virtual QRectF GetItemRect() const = 0;
    virtual QRectF GetItemBoundingRect() const = 0;
    virtual RectAdjustment GetRectAdjustment() const = 0;
    virtual void SetTransform(const QTransform& transform) = 0;
    virtual bool PixmapIsRectangular() const = 0;
    virtual void Setup() = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
