#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QLabel;

namespace Zelbor {
namespace Social {
namespace Ability {
class Auth;
}  // namespace Ability
}  // namespace Social

namespace Tirvane {

// The Facebook account panel of the preferences and share dialogs: whether the user is signed in, the
// account's name, and a link to sign in or out. It drives the sign-in ability of the process's one
// protocol, so every panel shows the same account.
//
// The panel keeps the ids of its open requests and cancels them when it goes or signs out; a cancelled
// request never answers, so nothing waits for it. Names from the service are escaped before they are shown.
class TIRVANEUI_EXPORT SocialAuthWidget : public QWidget
{
    Q_OBJECT

public:
    // errorTip: a failed sign-in shows a tool tip at the link (the preferences dialog).
    SocialAuthWidget(Social::Ability::Auth* auth, QWidget* parent, bool errorTip);
    ~SocialAuthWidget() override;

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
    void resetInfo();
    void updateInfo();
    void OnLinkActivated();
    // Cancels every open request of the panel; none of them answers afterwards.
    void CancelPending();
    // The ability while its protocol lives.
    Social::Ability::Auth* Ability() const;

    Social::Ability::Auth* m_auth;
    QPointer<QObject> m_protocol;  // the object behind the ability, to notice its end
    QSet<qint64> m_pending;
    qint64 m_login = 0;  // the sign-in under way, 0 when none
    bool m_errorTip;
    QLabel* m_info;
    QLabel* m_link;
};

}  // namespace Tirvane
}  // namespace Zelbor
