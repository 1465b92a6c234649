#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <QString>

// Bus channels between the rotate panel and the rotate tool's drawing tools; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {
namespace IObjectsConnectorID {

// The angle of a line drawn with the level tool. Arguments: double.
TIRVANEROTATE_EXPORT extern const QString ROTATE_REQUEST;
// True while the straighten slider is held. Arguments: bool.
TIRVANEROTATE_EXPORT extern const QString ROTATE_START;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
