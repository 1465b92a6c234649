#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <QtBridge/Strings/StringHelpers.h>

#include <SocialUpload/Social/Ability/Auth.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QToolTip>
#include <QVBoxLayout>

#include <utility>

namespace Zelbor {
namespace Tirvane {

SocialAuthWidget::SocialAuthWidget(Social::Ability::Auth* auth, QWidget* parent, bool errorTip)
    : QWidget(parent),
      m_auth(auth),
      m_protocol(dynamic_cast<QObject*>(auth)),
      m_errorTip(errorTip),
      m_info(new QLabel(this)),
      m_link(new QLabel(this))
{
    m_info->setObjectName(QStringLiteral("label"));
    m_info->setTextFormat(Qt::RichText);
    m_info->setIndent(0);
    m_link->setObjectName(QStringLiteral("labelLog"));
    m_link->setTextFormat(Qt::RichText);
    m_link->setIndent(0);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_info);
    layout->addWidget(m_link);
    connect(m_link, &QLabel::linkActivated, this, [this] { OnLinkActivated(); });

    resetInfo();
    updateInfo();
}

SocialAuthWidget::~SocialAuthWidget()
{
    CancelPending();
}

void SocialAuthWidget::CancelPending()
{
    // Cancelled requests never answer: nothing is waited for.
    const QSet<qint64> pending = std::exchange(m_pending, {});
    m_login = 0;
    if (Social::Ability::Auth* auth = Ability())
        for (const qint64 id : pending)
            auth->CancelRequest(id);
}

Social::Ability::Auth* SocialAuthWidget::Ability() const
{
    return m_protocol ? m_auth : nullptr;
}

void SocialAuthWidget::resetInfo()
{
    m_link->setText(QStringLiteral("<a href=\"#login\">%1</a>").arg(tr("Login")));
    m_info->setText(tr("You are not authorised"));
}

void SocialAuthWidget::updateInfo()
{
    Social::Ability::Auth* auth = Ability();
    if (!auth || !auth->IsLoggedIn())
        return;
    m_link->setText(QStringLiteral("<a href=\"#logout\">%1</a>").arg(tr("Logout")));
    m_info->setText(tr("You are authorised"));
    const qint64 id =
        auth->RequestUserName([this](qint64 id, Social::RequestResult result, const QString& name) {
            m_pending.remove(id);
            if (result != Social::RequestResult::Success || name.isEmpty())
                return;
            m_info->setText(
                QStringLiteral("%1<br>%2").arg(tr("You are authorised as"), Util::EscapeForRichText(name)));
        });
    m_pending.insert(id);
}

void SocialAuthWidget::login()
{
    Social::Ability::Auth* auth = Ability();
    if (!auth) {
        QMetaObject::invokeMethod(
            this, [this] { emit loggedIn(false); }, Qt::QueuedConnection);
        return;
    }
    // A sign-in still under way (its browser page closed, say) gives way to the new one: its listener
    // closes and it never answers.
    if (m_pending.remove(m_login))
        auth->CancelRequest(m_login);
    m_login = 0;
    const qint64 id = auth->Login({}, [this](qint64 id, Social::RequestResult result) {
        m_pending.remove(id);
        if (m_login == id)
            m_login = 0;
        const bool success = result == Social::RequestResult::Success;
        if (success) {
            updateInfo();
        } else if (m_errorTip) {
            QToolTip::showText(m_link->mapToGlobal(QPoint(0, 0)), tr("Auth error. Please try again."),
                               m_link);
        }
        emit loggedIn(success);
    });
    m_pending.insert(id);
    m_login = id;
}

void SocialAuthWidget::logout()
{
    // An account request still under way would show the account again once it answers.
    CancelPending();
    if (Social::Ability::Auth* auth = Ability())
        auth->Logout();
    resetInfo();
    emit loggedOut();
}

void SocialAuthWidget::OnLinkActivated()
{
    Social::Ability::Auth* auth = Ability();
    if (auth && auth->IsLoggedIn())
        logout();
    else
        login();
}

}  // namespace Tirvane
}  // namespace Zelbor
