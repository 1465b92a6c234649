#include <TirvanePluginsInt/MenuHold.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QAction>
#include <QString>
#include <QVariant>

namespace Zelbor {
namespace Tirvane {
namespace MenuHold {

// While the menu is held every action carries the mark as a bool: whether it comes back on. Outside a
// hold the mark is absent or an empty string, which reads as false.
using PropertyConstants::TEMPORARILY_DISABLED;

void Off(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const bool on = action->isEnabled();
        // A second overlay over the first keeps what a held action comes back as.
        if (IsHeld(action) && !on)
            continue;
        action->setProperty(TEMPORARILY_DISABLED, on);
        if (on)
            action->setEnabled(false);
    }
}

void On(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action->property(TEMPORARILY_DISABLED).toBool())
            action->setEnabled(true);
        if (IsHeld(action))
            action->setProperty(TEMPORARILY_DISABLED, QString());
    }
}

void SetEnabled(QAction* action, bool enabled)
{
    if (!action)
        return;
    if (IsHeld(action)) {
        action->setProperty(TEMPORARILY_DISABLED, enabled);
        return;
    }
    action->setEnabled(enabled);
}

bool IsHeld(const QAction* action)
{
    return action && action->property(TEMPORARILY_DISABLED).type() == QVariant::Bool;
}

}  // namespace MenuHold
}  // namespace Tirvane
}  // namespace Zelbor
