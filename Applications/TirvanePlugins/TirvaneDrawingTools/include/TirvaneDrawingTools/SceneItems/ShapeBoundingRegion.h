#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QRectF>

namespace Zelbor {
namespace Tirvane {

class IGraphicsItem;

namespace TirvaneDrawingTools {

// The item's bounding rectangle in the scene, in whole scene units.
TIRVANEDRAWINGTOOLS_EXPORT QRectF GetShapeBoundingRegion(const IGraphicsItem* item);

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
