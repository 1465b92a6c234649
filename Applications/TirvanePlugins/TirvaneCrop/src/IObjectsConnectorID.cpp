/*
 * Defines the bus channel names on which the crop panel exchanges the chosen preset and the
 * keep-ratio flag and sends the turn request.
 */
#include <TirvaneCrop/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {
namespace IObjectsConnectorID {

const QString CROP_PRESET_CHANGED = QStringLiteral("CROP_PRESET_CHANGED");
const QString CROP_KEEP_RATIO_CHANGED = QStringLiteral("CROP_KEEP_RATIO_CHANGED");
const QString CROP_AREA_ROTATE = QStringLiteral("CROP_AREA_ROTATE");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
