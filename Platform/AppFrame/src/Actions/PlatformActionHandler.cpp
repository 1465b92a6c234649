/*
 * Hides actions, menus and widgets whose tags assign them to another platform. handle() registers
 * an object and applies the rule at once, and update() applies it again to the registered objects
 * that still exist.
 */
#include <AppFrame/Actions/PlatformActionHandler.h>

#include <AppFrame/Actions/ActionTags.h>

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace Zelbor {
namespace App {

PlatformActionHandler::PlatformActionHandler(QObject* parent) : AbstractHandler(parent)
{
    m_tags << QString::fromLatin1(ActionTags::PLATFORM) << QString::fromLatin1(ActionTags::MAC_ONLY);
}

PlatformActionHandler::~PlatformActionHandler() = default;

bool PlatformActionHandler::IsForThisPlatform(const QString& platformTag)
{
    // An empty tag means no restriction. " Win " becomes "win" and passes, while "mac" does not.
    const QString platform = platformTag.trimmed().toLower();
    return platform.isEmpty() || platform == QLatin1String("win") || platform == QLatin1String("linux");
}

void PlatformActionHandler::handle(QObject* object)
{
    if (!object)
        return;
    if (!m_objects.contains(QPointer<QObject>(object)))
        m_objects.append(object);
    Apply(object);
}

void PlatformActionHandler::update()
{
    for (const auto& object : m_objects) {
        if (object)
            Apply(object);
    }
}

void PlatformActionHandler::Apply(QObject* object) const
{
    // Any non-empty MAC_ONLY value hides the object, whatever its text.
    const bool foreign = !IsForThisPlatform(object->property(ActionTags::PLATFORM).toString()) ||
                         !object->property(ActionTags::MAC_ONLY).toString().isEmpty();
    if (!foreign)
        return;
    // QMenu must be tested before QWidget, its base: hide() would only close the popup, while
    // hiding menuAction() removes the entry that opens it.
    if (auto* action = qobject_cast<QAction*>(object))
        action->setVisible(false);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->menuAction()->setVisible(false);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->hide();
}

}  // namespace App
}  // namespace Zelbor
