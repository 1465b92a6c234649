#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <QString>

// Bus channels between the adjust panel and the adjust drawing tools; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace IObjectsConnectorID {

// The rectangle selection's corner rounding, in percent of half its shorter side. Arguments: int.
TIRVANEADJUST_EXPORT extern const QString ADJUST_RECT_RADIUS_CHANGED;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
