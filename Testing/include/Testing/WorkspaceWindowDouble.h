/*
 * Keeps menu actions, workspace users and documents in plain public lists that a test can fill or
 * inspect directly. A new document goes to the base class first, then into the record, then to the
 * users in the order they were added; a user added later is not told of earlier documents.
 */
#pragma once

// A stand-in of the editing window for the tests: it records the documents it is
// handed, passes them on to its users and answers the unsaved-changes question as told.
#include <TirvanePluginsInt/IWorkspaceWindow.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class WorkspaceWindowDouble : public IWorkspaceWindow
{
public:
    QAction* GetAction(int mask) const override
    {
        const std::vector<QAction*> actions = GetActions(mask);
        return actions.empty() ? nullptr : actions.front();
    }
    std::vector<QAction*> GetActions(int mask) const override
    {
        std::vector<QAction*> matching;
        for (const auto& [type, action] : actions) {
            // One shared bit is enough: mask 6 picks types 2 and 4 but not 1, and mask 0 picks
            // nothing.
            if ((type & mask) != 0)
                matching.push_back(action);
        }
        return matching;
    }
    void AddAction(MenuActionType type, QAction* action) override { actions.emplace_back(type, action); }

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override
    {
        IWorkspaceUser::SetWorkspaceController(controller);
        // The locked pointer keeps the document alive as long as this record; an expired one is
        // recorded as null.
        documents.push_back(controller.lock());
        for (IWorkspaceUser* user : users)
            user->SetWorkspaceController(controller);
    }
    bool DiscardUnsavedChanges() override
    {
        ++questions;
        // Without a callback the answer is true, as calling an empty std::function would throw.
        return onQuestion ? onQuestion() : true;
    }
    void AddWorkspaceUser(IWorkspaceUser* user) override { users.push_back(user); }
    void EditMainMenuSetup(QMenu*) override {}
    void EditContextMenuSetup(QMenu*) override {}
    std::vector<std::string> GetLoadedPlugins() const override { return {}; }

    std::vector<std::pair<MenuActionType, QAction*>> actions;
    std::vector<IWorkspaceUser*> users;
    std::vector<std::shared_ptr<IWorkspaceController>> documents;
    std::function<bool()> onQuestion;
    int questions = 0;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
