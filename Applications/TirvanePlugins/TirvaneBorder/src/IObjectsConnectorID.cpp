#include <TirvaneBorder/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace IObjectsConnectorID {

const QString APPLY_BORDER = QStringLiteral("APPLY_BORDER");
const QString SET_BORDER = QStringLiteral("SET_BORDER");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
