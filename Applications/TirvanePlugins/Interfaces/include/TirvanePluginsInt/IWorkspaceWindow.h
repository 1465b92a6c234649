#pragma once

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <string>
#include <vector>

class QMenu;

namespace Zelbor {
namespace Tirvane {

// The editing window as the document's owner and the tools see it. Every new document (an empty pointer
// when none is open) reaches it through SetWorkspaceController, and it passes it on to its users.
class IWorkspaceWindow : public virtual IAppMenuProvider, public virtual IWorkspaceUser
{
public:
    // True when the current document may be replaced: nothing is unsaved, or the user saved or discarded
    // the changes; false when the user cancelled.
    virtual bool DiscardUnsavedChanges() = 0;
    virtual void AddWorkspaceUser(IWorkspaceUser* user) = 0;
    virtual void EditMainMenuSetup(QMenu* menu) = 0;
    // Adds the copy-and-paste actions to a context menu when copy and paste is enabled.
    virtual void EditContextMenuSetup(QMenu* menu) = 0;
    virtual std::vector<std::string> GetLoadedPlugins() const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
