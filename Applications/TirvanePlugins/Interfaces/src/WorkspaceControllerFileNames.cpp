/*
 * Gives the session files bare names, without a folder, from literals laid out at compile time.
 */
#include <TirvanePluginsInt/WorkspaceControllerFileNames.h>

namespace Zelbor {
namespace Tirvane {

const QString WorkspaceControllerFileNames::PREVIEW_NAME = QStringLiteral("preview.png");
const QString WorkspaceControllerFileNames::LOCK_NAME = QStringLiteral("lock");

}  // namespace Tirvane
}  // namespace Zelbor
