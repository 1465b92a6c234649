#include <TirvaneAdjust/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace IObjectsConnectorID {

const QString ADJUST_RECT_RADIUS_CHANGED = QStringLiteral("ADJUST_RECT_RADIUS_CHANGED");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
