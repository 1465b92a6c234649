#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Shapes/CollageInfo.h>

#include <QPainterPath>
#include <QRectF>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The layout of one collage record: the canvas, and one rounded outline per cell in the order of the
// record's cells. References stay valid until the layout takes the next record.
class TIRVANECOLLAGE_EXPORT ICollageHelper
{
public:
    virtual ~ICollageHelper();

    // The record the layout was made from (there must be one).
    virtual const DovizIded::ShapeInfoBase& GetSettings() const = 0;
    virtual DovizIded::ShapeInfoBase& GetSettings() = 0;
    virtual const DovizIded::CollageInfo& GetSettingsTyped() const = 0;
    virtual DovizIded::CollageInfo& GetSettingsTyped() = 0;
    // The canvas: (0, 0, CellWidth x Cols, CellWidth x Rows).
    virtual const QRectF& GetTransboundedRect() const = 0;
    virtual const std::vector<QPainterPath>& GetCellShapes() const = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
