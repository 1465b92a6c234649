// The account panel against the fake service: signing in and out, the escaped account name, the error
// tip, and an end that waits for no request.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/Social/Store.h>
#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <SocialUpload/Social/FacebookProtocol.h>

#include <Testing/FakeSocialService.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::FakeSocialService;

void Drain()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class SocialAuthWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.IsListening());
        ASSERT_TRUE(folder.isValid());
        fake.SetUserName(QStringLiteral("<b>Eve</b> & Co"));
    }

    std::unique_ptr<Social::FacebookProtocol> MakeProtocol(bool configured)
    {
        Social::OAuth2::AuthInfo info;
        info.clientId = configured ? FakeSocialService::ClientId() : QString();
        info.redirectPort = port;
        info.authorizeUrl = fake.AuthorizeUrl();
        info.tokenUrl = fake.TokenUrl();
        info.apiUrl = fake.ApiUrl();
        info.webUrl = fake.WebUrl();
        auto protocol = std::make_unique<Social::FacebookProtocol>(info);
        protocol->setStore(
            new SocialIntegration::Store(folder.filePath(QStringLiteral("Accounts/test.json"))));
        return protocol;
    }

    static QString Text(const QWidget& widget, const char* name)
    {
        const auto* label = widget.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    FakeSocialService fake;
    quint16 port = FakeSocialService::FreePort();
    QTemporaryDir folder;
};

TEST_F(SocialAuthWidgetTest, SignsInShowsTheEscapedNameAndSignsOut)
{
    auto protocol = MakeProtocol(true);
    SocialAuthWidget widget(protocol.get(), nullptr, true);
    EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    EXPECT_TRUE(Text(widget, "labelLog").contains(QStringLiteral("Login")));

    QSignalSpy loggedIn(&widget, &SocialAuthWidget::loggedIn);
    widget.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
    EXPECT_EQ(loggedIn.size(), 1);
    EXPECT_TRUE(loggedIn.at(0).at(0).toBool());
    ASSERT_TRUE(Testing::WaitFor([&] { return Text(widget, "label").contains(QStringLiteral("Eve")); }));
    EXPECT_TRUE(Text(widget, "label").contains(QStringLiteral("&lt;b&gt;Eve&lt;/b&gt; &amp; Co")));
    EXPECT_FALSE(Text(widget, "label").contains(QStringLiteral("<b>Eve")));
    EXPECT_TRUE(Text(widget, "labelLog").contains(QStringLiteral("Logout")));

    // Another panel over the same protocol shows the account at once.
    SocialAuthWidget other(protocol.get(), nullptr, false);
    EXPECT_TRUE(Text(other, "labelLog").contains(QStringLiteral("Logout")));

    QSignalSpy loggedOut(&widget, &SocialAuthWidget::loggedOut);
    widget.logout();
    EXPECT_EQ(loggedOut.size(), 1);
    EXPECT_FALSE(protocol->IsLoggedIn());
    EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    Drain();
    EXPECT_EQ(loggedIn.size(), 1);
}

TEST_F(SocialAuthWidgetTest, SigningOutDropsTheNameRequestStillUnderWay)
{
    auto protocol = MakeProtocol(true);
    {
        SocialAuthWidget signIn(protocol.get(), nullptr, false);
        QSignalSpy loggedIn(&signIn, &SocialAuthWidget::loggedIn);
        signIn.login();
        ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
        ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    }
    // A panel made while signed in asks for the name; signing out before it comes drops the request,
    // so the name never shows beside the sign-in link.
    SocialAuthWidget widget(protocol.get(), nullptr, true);
    ASSERT_EQ(protocol->OpenRequestCount(), 1);
    widget.logout();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    Drain();
    ASSERT_TRUE(
        Testing::WaitFor([&] { return fake.Requests("GET", fake.ApiUrl().path() + "me").size() > 0; }));
    Drain();
    EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    EXPECT_TRUE(Text(widget, "labelLog").contains(QStringLiteral("Login")));
}

TEST_F(SocialAuthWidgetTest, SigningInAgainRestartsTheSignInWithoutAFailure)
{
    // The browser never came back (its page was closed): following the link again starts over.
    fake.SetConsent(FakeSocialService::Consent::Ignore);
    auto protocol = MakeProtocol(true);
    SocialAuthWidget widget(protocol.get(), nullptr, true);
    QSignalSpy loggedIn(&widget, &SocialAuthWidget::loggedIn);
    widget.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return fake.BrowserUrls().size() == 1; }));
    widget.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return fake.BrowserUrls().size() == 2; }));
    Drain();
    EXPECT_EQ(loggedIn.size(), 0);
    EXPECT_EQ(protocol->OpenRequestCount(), 1);
    EXPECT_NE(fake.BrowserUrls().at(0), fake.BrowserUrls().at(1));  // a fresh state and proof key
}

TEST_F(SocialAuthWidgetTest, FailedSignInShowsTheTipOnlyWhenAsked)
{
    for (const bool errorTip : {true, false}) {
        SCOPED_TRACE(errorTip);
        QToolTip::hideText();
        auto protocol = MakeProtocol(false);
        SocialAuthWidget widget(protocol.get(), nullptr, errorTip);
        widget.show();
        // The window's activation would close a tip shown before it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        QSignalSpy loggedIn(&widget, &SocialAuthWidget::loggedIn);
        widget.login();
        ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
        EXPECT_FALSE(loggedIn.at(0).at(0).toBool());
        EXPECT_EQ(QToolTip::text(), errorTip ? QStringLiteral("Auth error. Please try again.") : QString());
        EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    }
    QToolTip::hideText();
}

TEST_F(SocialAuthWidgetTest, EndsWithoutWaitingForItsRequests)
{
    fake.SetConsent(FakeSocialService::Consent::Ignore);
    auto protocol = MakeProtocol(true);
    auto widget = std::make_unique<SocialAuthWidget>(protocol.get(), nullptr, true);
    QSignalSpy loggedIn(widget.get(), &SocialAuthWidget::loggedIn);
    widget->login();
    ASSERT_TRUE(Testing::WaitFor([&] { return !fake.LastSignInQuery().isEmpty(); }));
    EXPECT_EQ(protocol->OpenRequestCount(), 1);

    // The open sign-in is dropped, its listener closed; its answer never comes.
    widget.reset();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    EXPECT_FALSE(socket.waitForConnected(5000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    Drain();
    EXPECT_EQ(loggedIn.size(), 0);

    // A panel made while signed in asks for the name; going at once drops that request too.
    fake.SetConsent(FakeSocialService::Consent::Approve);
    SocialAuthWidget signIn(protocol.get(), nullptr, false);
    QSignalSpy signedIn(&signIn, &SocialAuthWidget::loggedIn);
    signIn.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return signedIn.size() > 0; }));
    ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    auto shortLived = std::make_unique<SocialAuthWidget>(protocol.get(), nullptr, false);
    EXPECT_EQ(protocol->OpenRequestCount(), 1);
    shortLived.reset();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    Drain();
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
