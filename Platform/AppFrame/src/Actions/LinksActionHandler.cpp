#include <AppFrame/Actions/LinksActionHandler.h>

#include <AppFrame/Actions/ActionTags.h>

#include <glog/logging.h>

#include <QAction>
#include <QUrl>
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

LinksActionHandler::LinksActionHandler(QObject* parent) : AbstractHandler(parent)
{
    m_tags << QString::fromLatin1(ActionTags::LINK);
}

LinksActionHandler::~LinksActionHandler() = default;

void LinksActionHandler::setUrlResolver(UrlResolver resolver)
{
    m_resolver = std::move(resolver);
}

void LinksActionHandler::setUrlOpener(UrlOpener opener)
{
    m_opener = opener ? std::move(opener) : UrlOpener(OpenUrlOnDesktop);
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

QString LinksActionHandler::Resolve(const QAction* action) const
{
    return m_resolver ? m_resolver(LinkKey(action)) : QString();
}

void LinksActionHandler::Apply(QAction* action) const
{
    if (Resolve(action).isEmpty())
        action->setVisible(false);
}

void LinksActionHandler::OnTriggered()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QUrl url(Resolve(action), QUrl::StrictMode);
    if (!IsOpenableUrl(url)) {
        LOG(WARNING) << "The link \"" << LinkKey(action) << "\" has no address that can be opened";
        return;
    }
    m_opener(url);
}

}  // namespace App
}  // namespace Zelbor
