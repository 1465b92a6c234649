/*
 * Holds the channel names that link the copy-and-paste panel to its partners on the objects
 * connector; emitters and receivers meet by using the same string for apply, bake, cancel and
 * selection reset.
 */
#include <TirvaneCopyPaste/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {
namespace IObjectsConnectorID {

const QString PASTE_IMAGE_APPLIED = QStringLiteral("PASTE_IMAGE_APPLIED");
const QString PASTE_IMAGE_BAKED = QStringLiteral("PASTE_IMAGE_BAKED");
const QString PASTE_IMAGE_CANCELED = QStringLiteral("PASTE_IMAGE_CANCELED");
const QString RESET_SELECTION = QStringLiteral("RESET_SELECTION");

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
