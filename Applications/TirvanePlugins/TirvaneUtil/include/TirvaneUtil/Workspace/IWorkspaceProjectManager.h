#pragma once

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// The project commands' side of the document owner: it is handed every new document, and before it the
// file that document was opened from (empty for pictures, restored sessions and a closed document).
class IWorkspaceProjectManager : public virtual IWorkspaceUser
{
public:
    virtual void SetOpenedFile(const QString& path) = 0;
    ~IWorkspaceProjectManager() override = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
