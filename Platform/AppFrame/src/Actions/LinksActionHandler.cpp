/*
 * Ties actions that carry a link key in a property to the links manager: an action whose key has
 * no URL is hidden, and triggering one opens its URL. handle() registers and connects an action,
 * and update() checks the registered ones again. The key is read from the property at each use, so
 * a later change of it takes effect.
 */
#include <AppFrame/Actions/LinksActionHandler.h>

#include <AppFrame/Actions/ActionTags.h>
#include <AppFrame/Links/ILinksManager.h>

#include <QAction>
#include <QVariant>

#include <utility>

namespace Zelbor {
namespace App {

namespace {

std::string LinkKey(const QObject* object)
{
    return object->property(ActionTags::LINK).toString().toStdString();
}

}  // namespace

LinksActionHandler::LinksActionHandler(std::shared_ptr<ILinksManager> links, QObject* parent)
    : AbstractHandler(parent), m_links(std::move(links))
{
    m_tags << QString::fromLatin1(ActionTags::LINK);
}

LinksActionHandler::~LinksActionHandler() = default;

void LinksActionHandler::setLinksManager(std::shared_ptr<ILinksManager> links)
{
    // Registered actions are not checked against the new manager until update() is called.
    m_links = std::move(links);
}

bool LinksActionHandler::accepts(QObject* object) const
{
    return qobject_cast<QAction*>(object) && hasTag(object);
}

void LinksActionHandler::handle(QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return;
    if (!m_actions.contains(QPointer<QAction>(action)))
        m_actions.append(action);
    // The unique connection keeps a repeated handle() from opening the URL twice per trigger.
    connect(action, &QAction::triggered, this, &LinksActionHandler::OnTriggered, Qt::UniqueConnection);
    Apply(action);
}

void LinksActionHandler::update()
{
    for (const auto& action : m_actions) {
        if (action)
            Apply(action);
    }
}

void LinksActionHandler::Apply(QAction* action) const
{
    if (!m_links || m_links->GetUrl(LinkKey(action)).isEmpty())
        action->setVisible(false);
}

void LinksActionHandler::OnTriggered()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_links)
        return;
    m_links->OpenUrl(LinkKey(action));
}

}  // namespace App
}  // namespace Zelbor
