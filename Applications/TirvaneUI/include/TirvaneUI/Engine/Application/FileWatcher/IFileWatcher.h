#pragma once

#include <TirvanePluginsInt/IWorkspaceUser.h>

namespace Zelbor {
namespace Tirvane {

// The film strip's source of the files around the open document. One watcher serves the process (see
// FileWatcherDeleter); the open document reaches it as it reaches any document user.
class IFileWatcher : public virtual IWorkspaceUser
{
public:
    ~IFileWatcher() override = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
