#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// The file names inside a document's session folder. The document interface (IWorkspaceController)
// derives from this class, so that they read IWorkspaceController::PREVIEW_NAME and
// IWorkspaceController::LOCK_NAME; it has no other members.
class TIRVANEPLUGINSINT_EXPORT WorkspaceControllerFileNames
{
public:
    // The session thumbnail: "preview.png".
    static const QString PREVIEW_NAME;
    // The lock file that marks the folder as in use: "lock".
    static const QString LOCK_NAME;

protected:
    ~WorkspaceControllerFileNames() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
