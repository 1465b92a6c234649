/*
 * Defines text ids for the objects connector, each spelled the same as its constant; two equal
 * texts would clash.
 */
#include <TirvaneUI/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace IObjectsConnectorID {

const QString CHANGE_TAB_PANEL_DEFAULT = QStringLiteral("CHANGE_TAB_PANEL_DEFAULT");
const QString SHARE_FILE = QStringLiteral("SHARE_FILE");
const QString START_ACTIVATE_TOOL_WIDGET = QStringLiteral("START_ACTIVATE_TOOL_WIDGET");

}  // namespace IObjectsConnectorID
}  // namespace Tirvane
}  // namespace Zelbor
