#include <TirvaneRotate/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {
namespace IObjectsConnectorID {

const QString ROTATE_REQUEST = QStringLiteral("ROTATE_REQUEST");
const QString ROTATE_START = QStringLiteral("ROTATE_START");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
