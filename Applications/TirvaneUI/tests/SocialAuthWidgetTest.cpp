// The account panel against the fake service: signing in and out, the escaped account name, the error
// tip, and an end that waits for no request.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/Social/Store.h>
#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <QtBridge/Strings/StringHelpers.h>
#include <SocialUpload/Social/FacebookProtocol.h>

#include <Testing/FakeSocialService.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::FakeSocialService;

// Runs the event loop for about 100 ms, so that a reply or signal still on its way can arrive. A
// check placed after it shows that nothing more happened, which a check made at once could not
// tell.
void Drain()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each test has its own fake service, redirect port and store folder. These members outlive the
// locals of the test body, so panels and protocols are gone before the fake and the folder are.
class SocialAuthWidgetTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test starts without a
    // listening fake and a usable folder.
    void SetUp() override
    {
        ASSERT_TRUE(fake.IsListening());
        ASSERT_TRUE(folder.isValid());
        fake.SetUserName(QStringLiteral("<b>Eve</b> & Co"));
    }

    // Builds a protocol whose addresses all lead to the fake. With configured false the client ID
    // stays empty, which is how the tests get a sign-in that fails. Protocols made in the same
    // test share one store file.
    std::unique_ptr<Social::FacebookProtocol> MakeProtocol(bool configured)
    {
        Social::OAuth2::AuthInfo info;
        info.clientId = configured ? FakeSocialService::ClientId() : QString();
        info.redirectPort = port;
        info.authorizeUrl = fake.AuthorizeUrl();
        info.tokenUrl = fake.TokenUrl();
        info.apiUrl = fake.ApiUrl();
        info.webUrl = fake.WebUrl();
        info.mediaUrl = fake.MediaUrl();
        auto protocol = std::make_unique<Social::FacebookProtocol>(info);
        protocol->setStore(
            new SocialIntegration::Store(folder.filePath(QStringLiteral("Accounts/test.json"))));
        return protocol;
    }

    // Signs the protocol in through a panel of its own.
    void SignIn(Social::FacebookProtocol& protocol)
    {
        SocialAuthWidget signIn(&protocol, nullptr, false);
        QSignalSpy loggedIn(&signIn, &SocialAuthWidget::loggedIn);
        signIn.login();
        // The signal also reports failures, through its bool; this wait only tells that the
        // sign-in has ended.
        ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
        // The panel asks for the account's details once signed in. Waiting for them here lets a
        // test count the requests of its own panel from zero.
        ASSERT_TRUE(Testing::WaitFor([&] { return protocol.OpenRequestCount() == 0; }));
    }

    // A missing label gives an empty string, so a comparison with the expected text fails instead
    // of dereferencing null.
    static QString Text(const QWidget& widget, const char* name)
    {
        const auto* label = widget.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    FakeSocialService fake;
    // Chosen once per test: the protocol listens here for the browser's return, and a test can
    // connect to the same port to see whether the listener is still open.
    quint16 port = FakeSocialService::FreePort();
    QTemporaryDir folder;
};

TEST_F(SocialAuthWidgetTest, SignsInShowsTheEscapedNameAndSignsOut)
{
    auto protocol = MakeProtocol(true);
    SocialAuthWidget widget(protocol.get(), nullptr, true);
    // Wide enough for the whole name.
    widget.setProperty("MaxUserNameSize", 400);
    EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    EXPECT_TRUE(Text(widget, "labelLog").contains(QStringLiteral("Login")));

    QSignalSpy loggedIn(&widget, &SocialAuthWidget::loggedIn);
    widget.login();
    // Has to be an ASSERT, since the lines below read the first recorded signal.
    ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
    EXPECT_EQ(loggedIn.size(), 1);
    EXPECT_TRUE(loggedIn.at(0).at(0).toBool());
    // The name comes from a request of its own after the sign-in, so the label may not hold it yet
    // when loggedIn arrives.
    ASSERT_TRUE(Testing::WaitFor([&] { return Text(widget, "label").contains(QStringLiteral("Eve")); }));
    // The label shows rich text, so <b>Eve</b> & Co has to appear as entities; unescaped, the tags
    // would turn the name bold instead of being shown.
    EXPECT_TRUE(Text(widget, "label").contains(QStringLiteral("&lt;b&gt;Eve&lt;/b&gt; &amp; Co")));
    EXPECT_FALSE(Text(widget, "label").contains(QStringLiteral("<b>Eve")));
    EXPECT_TRUE(Text(widget, "labelLog").contains(QStringLiteral("Logout")));

    // Another panel over the same protocol shows the account at once.
    SocialAuthWidget other(protocol.get(), nullptr, false);
    EXPECT_TRUE(Text(other, "labelLog").contains(QStringLiteral("Logout")));

    QSignalSpy loggedOut(&widget, &SocialAuthWidget::loggedOut);
    widget.logout();
    // No event loop runs between the call and this check, so loggedOut has to be emitted inside
    // logout() itself.
    EXPECT_EQ(loggedOut.size(), 1);
    EXPECT_FALSE(protocol->IsLoggedIn());
    EXPECT_EQ(Text(widget, "label"), QStringLiteral("You are not authorised"));
    Drain();
    // Signing out must not be reported as another sign-in result, not even a late one.
    EXPECT_EQ(loggedIn.size(), 1);
}

TEST_F(SocialAuthWidgetTest, SigningOutDropsTheNameRequestStillUnderWay)
{
    auto protocol = MakeProtocol(true);
    {
        // This panel ends with the block, after its requests are done, so the three counted below
        // belong to the next panel alone.
        SocialAuthWidget signIn(protocol.get(), nullptr, false);
        QSignalSpy loggedIn(&signIn, &SocialAuthWidget::loggedIn);
        signIn.login();
        ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
        ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    }
    // A panel made while signed in asks for the picture, the name and the profile page; signing out
    // before they come drops the requests, so the name never shows beside the sign-in link.
    SocialAuthWidget widget(protocol.get(), nullptr, true);
    // The requests start in the constructor. No events have been processed since, so none can have
    // been answered yet.
    ASSERT_EQ(protocol->OpenRequestCount(), 3);
    widget.logout();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    Drain();
    ASSERT_TRUE(
        Testing::WaitFor([&] { return fake.Requests("GET", fake.ApiUrl().path() + "me").size() > 0; }));
    // Gives a late answer one more chance to reach the label before the signed-out text is
    // checked.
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
    // The second login() must meet a sign-in that is already waiting for the browser, so the first
    // page has to be opened before it.
    ASSERT_TRUE(Testing::WaitFor([&] { return fake.BrowserUrls().size() == 1; }));
    widget.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return fake.BrowserUrls().size() == 2; }));
    Drain();
    // The replaced sign-in ends silently: a loggedIn(false) for it would look like a failure of
    // the attempt now running.
    EXPECT_EQ(loggedIn.size(), 0);
    // The one open request is the second sign-in; the first must not stay open beside it.
    EXPECT_EQ(protocol->OpenRequestCount(), 1);
    EXPECT_NE(fake.BrowserUrls().at(0), fake.BrowserUrls().at(1));  // a fresh state and proof key
}

TEST_F(SocialAuthWidgetTest, FailedSignInShowsTheTipOnlyWhenAsked)
{
    for (const bool errorTip : {true, false}) {
        SCOPED_TRACE(errorTip);
        // The tip belongs to the whole application and not to a panel, so one left from the pass
        // before could be mistaken for this pass's.
        QToolTip::hideText();
        // Without a client ID the sign-in fails by itself, with no need for the fake to refuse it.
        auto protocol = MakeProtocol(false);
        SocialAuthWidget widget(protocol.get(), nullptr, errorTip);
        widget.show();
        // The window's activation would close a tip shown before it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        QSignalSpy loggedIn(&widget, &SocialAuthWidget::loggedIn);
        widget.login();
        ASSERT_TRUE(Testing::WaitFor([&] { return loggedIn.size() > 0; }));
        // A failure comes through the same loggedIn signal, with false as its argument.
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
    // Held by pointer so that the panel can be destroyed in mid-request while the protocol lives
    // on.
    auto widget = std::make_unique<SocialAuthWidget>(protocol.get(), nullptr, true);
    QSignalSpy loggedIn(widget.get(), &SocialAuthWidget::loggedIn);
    widget->login();
    // The query is filled once the sign-in page has been asked for. As the fake ignores it, the
    // sign-in is sure to be still open when the panel goes.
    ASSERT_TRUE(Testing::WaitFor([&] { return !fake.LastSignInQuery().isEmpty(); }));
    EXPECT_EQ(protocol->OpenRequestCount(), 1);

    // The open sign-in is dropped, its listener closed; its answer never comes.
    widget.reset();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    EXPECT_FALSE(socket.waitForConnected(5000));
    // A refused connection means that nobody listens on the port; a timeout would not show that.
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    Drain();
    // The spy is a separate object and can be read after the panel is gone. Zero means that the
    // dropped sign-in was not reported as a failure either.
    EXPECT_EQ(loggedIn.size(), 0);

    // A panel made while signed in asks for the account's details; going at once drops those requests too.
    fake.SetConsent(FakeSocialService::Consent::Approve);
    SocialAuthWidget signIn(protocol.get(), nullptr, false);
    QSignalSpy signedIn(&signIn, &SocialAuthWidget::loggedIn);
    signIn.login();
    ASSERT_TRUE(Testing::WaitFor([&] { return signedIn.size() > 0; }));
    // This panel stays alive, so its own requests must be finished before those of the short-lived
    // one are counted.
    ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    auto shortLived = std::make_unique<SocialAuthWidget>(protocol.get(), nullptr, false);
    EXPECT_EQ(protocol->OpenRequestCount(), 3);
    shortLived.reset();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    Drain();
}

TEST_F(SocialAuthWidgetTest, SignedInPanelFillsInPictureElidedNameAndProfile)
{
    auto protocol = MakeProtocol(true);
    SignIn(*protocol);
    // Long enough to be cut at 60 pixels, with markup characters near the front so that escaping
    // is tested too. It is set after SignIn(), so only the new panel can fetch it.
    const QString name = QStringLiteral("Bartholomew <Max> & Fitzgerald-Wolfeschlegel");
    fake.SetUserName(name);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // PNG keeps colours exactly, so the middle pixel can be compared with pure red below.
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    fake.SetPicture(bytes);

    SocialAuthWidget widget(protocol.get(), nullptr, false);
    // Set before the name arrives.
    widget.setProperty("MaxUserNameSize", 60);
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>");
    EXPECT_EQ(Text(widget, "labelLog"), link.arg(SocialAuthWidget::FACEBOOK_PROFILE, "Logout"));
    // Until the answers come, the panel shows a placeholder name and links to the general address.
    // No events have run since the constructor, so this state can be checked reliably.
    EXPECT_EQ(Text(widget, "label"), "<font>You are authorised as</font><br> " +
                                         link.arg(SocialAuthWidget::FACEBOOK_PROFILE, "User Name"));
    EXPECT_EQ(protocol->OpenRequestCount(), 3);

    ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    auto* label = widget.findChild<QLabel*>(QStringLiteral("label"));
    // The expected text is worked out with the label's own font and the same 60 pixels, so it does
    // not depend on the fonts of the machine.
    const QString elided = QFontMetrics(label->font()).elidedText(name, Qt::ElideRight, 60);
    // With a very narrow font the name might fit, and the test would then no longer cover the
    // shortening.
    ASSERT_NE(elided, name);
    const QString profile = fake.WebUrl().toString() + QStringLiteral("profile.php?id=10001");
    // The name is shortened first and escaped afterwards. The other way round, the cut could fall
    // inside an entity such as &lt; and the width would be measured on the wrong text.
    EXPECT_EQ(label->text(), "<font>You are authorised as</font><br> " +
                                 link.arg(profile.toHtmlEscaped(), Util::EscapeForRichText(elided)));
    // The picture with corners rounded at half its height: a corner is clear, the middle red.
    const QImage logo =
        widget.findChild<QLabel*>(QStringLiteral("logo"))->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(logo.size(), picture.size());
    // The picture is 20 by 10, so the radius is 5: pixel (0, 0) lies outside the rounded corner,
    // and (10, 5) is well inside.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(logo.pixel(10, 5), QColor(Qt::red).rgba());
}

TEST_F(SocialAuthWidgetTest, FailedDetailRequestsChangeNothing)
{
    auto protocol = MakeProtocol(true);
    SignIn(*protocol);
    // Set only after SignIn(), so that the failures hit the new panel's requests and not those of
    // the helper's panel.
    fake.SetAnswer("GET", fake.ApiUrl().path() + "me", 500, "{}");
    fake.SetAnswer("GET", fake.ApiUrl().path() + "me/picture", 500, "{}");
    SocialAuthWidget widget(protocol.get(), nullptr, false);
    // Text and picture are taken before any event runs, so they are the placeholders that must
    // survive the failed answers.
    const QString before = Text(widget, "label");
    const QImage logo =
        widget.findChild<QLabel*>(QStringLiteral("logo"))->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    EXPECT_EQ(Text(widget, "label"), before);
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("logo"))->pixmap(Qt::ReturnByValue).toImage(), logo);
}

TEST_F(SocialAuthWidgetTest, FormShowsTheSignedOutStateAndDimsWhileDisabled)
{
    auto protocol = MakeProtocol(true);
    SocialAuthWidget widget(protocol.get(), nullptr, false);
    // Equal minimum and maximum sizes make the panel's size fixed.
    EXPECT_EQ(widget.minimumSize(), QSize(400, 80));
    EXPECT_EQ(widget.maximumSize(), QSize(400, 80));
    EXPECT_EQ(widget.property("MaxUserNameSize").toInt(), 150);
    // The other tests find the labels by these object names, so renaming one in the form breaks
    // them.
    for (const char* name : {"logo", "label", "labelLog", "labelIcon"})
        EXPECT_NE(widget.findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(widget.findChild<QFrame*>(QStringLiteral("loginFrame")), nullptr);
    EXPECT_EQ(Text(widget, "labelLog"),
              QStringLiteral("<a href=\"%1\">Login</a>").arg(SocialAuthWidget::FACEBOOK_PROFILE));
    EXPECT_EQ(QUrl(SocialAuthWidget::FACEBOOK_PROFILE).scheme(), QStringLiteral("https"));
    const QImage defaultLogo(QStringLiteral(":/TirvaneUI/Background/SocialAuthWidget/userLogo/logo.png"));
    ASSERT_FALSE(defaultLogo.isNull());
    // A pixmap may hold its pixels in another format than the file, and images of different
    // formats compare unequal, hence the conversion.
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("logo"))
                  ->pixmap(Qt::ReturnByValue)
                  .toImage()
                  .convertToFormat(defaultLogo.format()),
              defaultLogo);

    widget.show();
    widget.setEnabled(false);
    for (const char* name : {"label", "labelIcon", "labelLog"}) {
        SCOPED_TRACE(name);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(
            widget.findChild<QLabel*>(QString::fromLatin1(name))->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    }
    widget.setEnabled(true);
    // Enabling has to remove the effect altogether, not just set its opacity back to 1.
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("label"))->graphicsEffect(), nullptr);
}

TEST_F(SocialAuthWidgetTest, SigningOutThroughTheLinkAsksFirst)
{
    auto protocol = MakeProtocol(true);
    SignIn(*protocol);
    SocialAuthWidget widget(protocol.get(), nullptr, false);
    ASSERT_TRUE(Testing::WaitFor([&] { return protocol->OpenRequestCount() == 0; }));
    QSignalSpy loggedOut(&widget, &SocialAuthWidget::loggedOut);
    auto* link = widget.findChild<QLabel*>(QStringLiteral("labelLog"));
    // No comes first because it must leave the account signed in; Yes then ends that same sign-in.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        QString title;
        QString text;
        // The message box runs its own event loop, so linkActivated does not return until the box
        // is closed. The timer is queued beforehand, fires inside that loop and presses the
        // button; without it the test would hang.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            ASSERT_NE(box->button(answer), nullptr);
            box->button(answer)->click();
        });
        // Emitting the label's signal stands for a click on the link.
        emit link->linkActivated(SocialAuthWidget::FACEBOOK_PROFILE);
        EXPECT_EQ(title, QStringLiteral("Logout: are you sure?"));
        EXPECT_EQ(text, QStringLiteral("Are you sure want to logout?"));
        const bool yes = answer == QMessageBox::Yes;
        // After No the count is still 0 and the account stays; after Yes it is 1 and the panel
        // shows the signed-out text.
        EXPECT_EQ(loggedOut.size(), yes ? 1 : 0);
        EXPECT_EQ(protocol->IsLoggedIn(), !yes);
        EXPECT_EQ(Text(widget, "label") == QStringLiteral("You are not authorised"), yes);
    }

    // logout() asks nothing.
    SignIn(*protocol);
    // The new sign-in went through the helper's panel, so this one is told to read the account's
    // state again.
    widget.updateInfo();
    widget.logout();
    // One from the Yes answer and one from this direct call. No timer waits to press a button
    // here, so a question would block the test.
    EXPECT_EQ(loggedOut.size(), 2);
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
