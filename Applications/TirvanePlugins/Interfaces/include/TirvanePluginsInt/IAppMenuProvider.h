#pragma once

#include <vector>

class QAction;

namespace Zelbor {
namespace Tirvane {

// The kinds of menu actions registered with the editing window; a query's mask matches every action that
// shares a bit with it.
enum MenuActionType
{
    Paste = 1,
    Copy = 2,
    Cut = 4,
    Remove = 8,
    Undo = 16,
    Redo = 32,
};

// The editing window's registry of edit-menu actions (the actions are not owned).
class IAppMenuProvider
{
public:
    // The first registered action matching the mask; null when none does.
    virtual QAction* GetAction(int mask) const = 0;
    // Every registered action matching the mask, in registration order.
    virtual std::vector<QAction*> GetActions(int mask) const = 0;
    virtual void AddAction(MenuActionType type, QAction* action) = 0;
    virtual ~IAppMenuProvider() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
