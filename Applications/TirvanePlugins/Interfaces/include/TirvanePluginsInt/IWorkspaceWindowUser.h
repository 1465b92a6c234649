#pragma once

namespace Zelbor {
namespace Tirvane {

class IWorkspaceWindow;

// An object the editing window hands itself to once it exists.
class IWorkspaceWindowUser
{
public:
    virtual void SetWorkspaceWindow(IWorkspaceWindow* window) = 0;
    virtual ~IWorkspaceWindowUser() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
