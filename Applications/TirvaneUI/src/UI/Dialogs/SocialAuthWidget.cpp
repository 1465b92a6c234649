#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include "ui_SocialAuthWidget.h"

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <SocialUpload/Social/Ability/Auth.h>

#include <QFontMetrics>
#include <QMetaObject>
#include <QPixmap>
#include <QToolTip>

#include <utility>

namespace Zelbor {
namespace Tirvane {

// Target of the login and logout links, and the profile address shown until the account's own one
// arrives.
const QString SocialAuthWidget::FACEBOOK_PROFILE = QStringLiteral("https://www.facebook.com/me");

namespace {

const char* const DEFAULT_USER_LOGO = ":/TirvaneUI/Background/SocialAuthWidget/userLogo/logo.png";

QString LinkText(const QString& target, const QString& text)
{
    // Both arguments go into a single arg() call, so a percent sequence inside the target is not
    // taken for the second placeholder.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

SocialAuthWidget::SocialAuthWidget(Social::Ability::Auth* auth, QWidget* parent, bool errorTip)
    : QWidget(parent),
      ui(new ::Ui::SocialAuthWidget),
      m_auth(auth),
      m_protocol(dynamic_cast<QObject*>(auth)),
      m_errorTip(errorTip)
{
    ui->setupUi(this);
    // The handler takes no notice of the link's target; whether it means login or logout is
    // decided from the auth state at the time of the click.
    connect(ui->labelLog, &QLabel::linkActivated, this, [this] { OnLinkActivated(); });

    // The signed-out look comes first because updateInfo() returns without touching anything when
    // nobody is logged in.
    resetInfo();
    updateInfo();

    StyleFix::Instance()->TrackOpacity(ui->label, 0.5);
    StyleFix::Instance()->TrackOpacity(ui->labelIcon, 0.5);
    StyleFix::Instance()->TrackOpacity(ui->labelLog, 0.5);
}

SocialAuthWidget::~SocialAuthWidget()
{
    // The callbacks capture this, so none may be left to answer once the widget is gone.
    CancelPending();
}

void SocialAuthWidget::CancelPending()
{
    // Cancelled requests never answer: nothing is waited for.
    const QSet<qint64> pending = std::exchange(m_pending, {});
    // Zero stands for no sign-in under way.
    m_login = 0;
    if (Social::Ability::Auth* auth = Ability())
        for (const qint64 id : pending)
            auth->CancelRequest(id);
}

Social::Ability::Auth* SocialAuthWidget::Ability() const
{
    // An auth object that is no QObject makes the cast in the constructor null and so counts as
    // absent. Callers go through here and test the result instead of using m_auth directly.
    return m_protocol ? m_auth : nullptr;
}

void SocialAuthWidget::resetInfo()
{
    // An account request still under way would fill in the account once it answers.
    CancelPending();
    ui->labelLog->setText(LinkText(FACEBOOK_PROFILE, tr("Login")));
    ui->label->setText(tr("You are not authorised"));
    ui->logo->setPixmap(QPixmap(QString::fromLatin1(DEFAULT_USER_LOGO)));
}

void SocialAuthWidget::updateInfo()
{
    Social::Ability::Auth* auth = Ability();
    if (!auth || !auth->IsLoggedIn())
        return;
    ui->labelLog->setText(LinkText(FACEBOOK_PROFILE, tr("Logout")));
    // Address and name get provisional values, so the label is complete before the requests below
    // answer.
    m_profile = QUrl(FACEBOOK_PROFILE);
    m_shownName = tr("User Name");
    ShowAccount();

    // The callback removes an id that is inserted only after the request call has returned, so
    // this bookkeeping relies on answers coming later and not from within the call.
    m_pending.insert(
        auth->RequestUserPicture([this](qint64 id, Social::RequestResult result, const QString& path) {
            m_pending.remove(id);
            // On failure the default logo set by resetInfo() stays.
            if (result != Social::RequestResult::Success || path.isEmpty())
                return;
            const QPixmap picture = RudidUtil::ImageUtils::LoadPixmap(path);
            if (!picture.isNull()) {
                // Half the height as radius: a picture 100 pixels high gets 50.
                const double radius = picture.height() / 2.0;
                ui->logo->setPixmap(GetRoundedPixmap(picture, radius, radius));
            }
        }));
    m_pending.insert(
        auth->RequestUserName([this](qint64 id, Social::RequestResult result, const QString& name) {
            m_pending.remove(id);
            if (result == Social::RequestResult::Success)
                elideUserName(name);
        }));
    m_pending.insert(
        auth->RequestProfileUrl([this](qint64 id, Social::RequestResult result, const QUrl& url) {
            m_pending.remove(id);
            if (result != Social::RequestResult::Success)
                return;
            // Name and address may answer in either order; each stores its own part, and
            // ShowAccount() rebuilds the label from both.
            m_profile = url;
            ShowAccount();
        }));
}

void SocialAuthWidget::elideUserName(const QString& name)
{
    // The name is shortened before ShowAccount() escapes it, so the cut cannot fall inside an
    // escaped character.
    m_shownName = QFontMetrics(ui->label->font()).elidedText(name, Qt::ElideRight, m_maxUserNameSize);
    ShowAccount();
}

void SocialAuthWidget::ShowAccount()
{
    // A fully encoded address may hold sequences such as "%20", which a second, chained arg()
    // would treat as a placeholder; passing both values at once avoids that.
    ui->label->setText(tr("<font>You are authorised as</font><br> <a href=\"%1\">%2</a>")
                           .arg(m_profile.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                Util::EscapeForRichText(m_shownName)));
}

void SocialAuthWidget::login()
{
    Social::Ability::Auth* auth = Ability();
    if (!auth) {
        // The signal is queued so that the caller gets it after login() has returned.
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
        // Cleared only if this is still the current sign-in, so the id of a newer one is kept.
        if (m_login == id)
            m_login = 0;
        const bool success = result == Social::RequestResult::Success;
        if (success) {
            updateInfo();
        } else if (m_errorTip) {
            QToolTip::showText(ui->labelLog->mapToGlobal(QPoint(0, 0)), tr("Auth error. Please try again."),
                               ui->labelLog);
        }
        emit loggedIn(success);
    });
    m_pending.insert(id);
    m_login = id;
}

void SocialAuthWidget::logout()
{
    // Requests still under way are dropped first, so nothing of the account shows again.
    CancelPending();
    if (Social::Ability::Auth* auth = Ability())
        auth->Logout();
    // Emptying the pending set again in here is harmless; the call is needed for the texts and the
    // logo.
    resetInfo();
    emit loggedOut();
}

void SocialAuthWidget::OnLinkActivated()
{
    Social::Ability::Auth* auth = Ability();
    if (!auth || !auth->IsLoggedIn()) {
        login();
        return;
    }
    // The question runs its own event loop: the panel may go while it is open.
    const QPointer<SocialAuthWidget> alive(this);
    const QPointer<Util::AlertBox> box(
        new Util::AlertBox(Util::AlertBox::Question, tr("Logout: are you sure?"),
                           tr("Are you sure want to logout?"), QMessageBox::Yes | QMessageBox::No, this));
    StyleAlertBox(*box, {}, QMessageBox::NoButton);
    const QMessageBox::StandardButton answer = box->Exec();
    if (!alive)
        return;
    // The box is a child of this widget and would otherwise live on until the widget goes. The
    // answer was copied before, and deleting a null pointer does nothing.
    delete box.data();
    if (answer == QMessageBox::Yes)
        logout();
}

}  // namespace Tirvane
}  // namespace Zelbor
