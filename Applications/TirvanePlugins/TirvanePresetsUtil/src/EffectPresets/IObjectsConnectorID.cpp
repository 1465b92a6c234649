/*
 * Defines the shared connector identifiers as QString constants; QStringLiteral prepares their
 * character data at compile time, so creating them copies no text.
 */
#include <TirvanePresetsUtil/EffectPresets/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace IObjectsConnectorID {

const QString ACTIVATE_PRESET = QStringLiteral("EFFECTPRESET_ACTIVATE_PRESET");
const QString SETTINGS_ENABLE = QStringLiteral("EFFECTPRESET_WIDGET_SETTINGS_ENABLE");
const QString PRESET_CHANGED = QStringLiteral("EFFECTPRESET_WIDGET_PRESET_CHANGED");

}  // namespace IObjectsConnectorID
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
