#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace Ui {
class SocialAuthWidget;
}

namespace Zelbor {
namespace Social {
namespace Ability {
class Auth;
}  // namespace Ability
}  // namespace Social

namespace Tirvane {

// The Facebook account panel of the preferences and share dialogs: whether the user is signed in and,
// once signed in, the account's picture, name and a link to its profile page, with a link to sign in
// or out. It drives the sign-in ability of the process's one protocol, so every panel shows the same
// account.
//
// The panel keeps the ids of its open requests and cancels them when it goes or signs out; a cancelled
// request never answers, so nothing waits for it. Names from the service are shown elided and escaped.
class TIRVANEUI_EXPORT SocialAuthWidget : public QWidget
{
    Q_OBJECT
    // The width in pixels to which the account name is elided.
    Q_PROPERTY(int MaxUserNameSize READ maxUserNameSize WRITE setMaxUserNameSize)

public:
    // The signed-in user's own profile page; the links' target until the real address arrives.
    static const QString FACEBOOK_PROFILE;

    // errorTip: a failed sign-in shows a tool tip at the link (the preferences dialog).
    SocialAuthWidget(Social::Ability::Auth* auth, QWidget* parent, bool errorTip);
    ~SocialAuthWidget() override;

    int maxUserNameSize() const { return m_maxUserNameSize; }
    void setMaxUserNameSize(int width) { m_maxUserNameSize = width; }

    // Shows the signed-out state (open requests of the panel are dropped).
    void resetInfo();
    // When signed in: shows the signed-in state and asks for the account's picture, name and profile page.
    void updateInfo();
    // Shows the name, elided to MaxUserNameSize, in the account line.
    void elideUserName(const QString& name);

public slots:
    // Starts signing in (over again when a sign-in of the panel is under way); loggedIn follows when
    // it ends.
    void login();
    // Signs out at once (open requests of the panel are dropped), shows the signed-out state and emits
    // loggedOut.
    void logout();

signals:
    void loggedIn(bool success);
    void loggedOut();

private:
    void OnLinkActivated();
    // The account line from its parts: the profile address and the shown (elided) name.
    void ShowAccount();
    // Cancels every open request of the panel; none of them answers afterwards.
    void CancelPending();
    // The ability while its protocol lives.
    Social::Ability::Auth* Ability() const;

    QScopedPointer<::Ui::SocialAuthWidget> ui;
    Social::Ability::Auth* m_auth;
    QPointer<QObject> m_protocol;  // the object behind the ability, to notice its end
    QSet<qint64> m_pending;
    qint64 m_login = 0;  // the sign-in under way, 0 when none
    bool m_errorTip;
    int m_maxUserNameSize = 150;
    QString m_shownName;
    QUrl m_profile;
};

}  // namespace Tirvane
}  // namespace Zelbor
