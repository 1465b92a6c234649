#pragma once

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// Anything that works on the open document without owning it: it keeps a weak pointer to the document,
// replaced on every document change, and turns it back into a usable pointer on demand.
class IWorkspaceUser
{
public:
    virtual void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
    {
        m_workspaceController = controller;
    }

    // The open document; without one, an empty pointer or, when insisting, std::logic_error.
    std::shared_ptr<IWorkspaceController> GetWorkspaceController(bool insist) const
    {
        std::shared_ptr<IWorkspaceController> controller = m_workspaceController.lock();
        if (!controller && insist)
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("The WorkspaceController is not defined.")));
        return controller;
    }

    virtual ~IWorkspaceUser() = default;

private:
    std::weak_ptr<IWorkspaceController> m_workspaceController;
};

}  // namespace Tirvane
}  // namespace Zelbor
