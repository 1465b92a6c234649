/*
 * Runs FacebookProtocol against a fake service in the same process, from the browser sign-in
 * through each kind of request to logout. FacebookProtocolTest supplies the configuration, a free
 * port and an in-memory store, and SignedInProtocolTest adds a finished sign-in and a small JPEG.
 * Requests answer through callbacks from the event loop, so the tests start one, turn the loop
 * with WaitUntil until the answer is seen, and often call Drain to catch an answer too many. What
 * the protocol sent is then read back from the fake's record of requests.
 */
#include <SocialUpload/Social/FacebookProtocol.h>
#include <SocialUpload/Store/O0AbstractStore.h>

#include <Testing/FakeSocialService.h>
#include <Testing/LogCapture.h>
#include <Testing/WaitForCondition.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Social {
namespace {

using Testing::FakeSocialService;
using Album = Ability::Albums::Album;

// Every wait on the event loop for an expected result goes through here with the same limit.
// Callers wrap it in ASSERT_TRUE or EXPECT_TRUE, so an answer that never comes shows up as a
// failed check.
bool WaitUntil(const std::function<bool()>& condition)
{
    return Testing::WaitForCondition(condition, 20000);
}

// Runs the event loop for a while: time enough for anything queued to be delivered.
void Drain()
{
    // The loop goes on for the full 100 ms even when the queue is empty, so events that are only
    // posted meanwhile, such as a second callback, are delivered too. Each turn handles events for
    // about 10 ms at most.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Keeps the protocol's stored values in a map that the tests can read and copy directly. A missing
// key gives the caller's default.
class MemoryStore : public O0AbstractStore
{
public:
    QString value(const QString& key, const QString& defaultValue) override
    {
        return values.value(key, defaultValue);
    }
    void setValue(const QString& key, const QString& value) override
    {
        // An empty value erases its key instead of being kept, so values.isEmpty() is enough to
        // show that nothing is left after a logout or a failed sign-in.
        if (value.isEmpty())
            values.remove(key);
        else
            values.insert(key, value);
    }
    QMap<QString, QString> values;
};

// Whether a connection to the port on the address (127.0.0.1 unless given) is refused.
bool Refused(quint16 port, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (socket.waitForConnected(5000))
        return false;
    // Only an active refusal counts. A time-out or another error gives false, just as a connection
    // does, so a check for true cannot pass merely because the address was slow or unreachable.
    return socket.error() == QAbstractSocket::ConnectionRefusedError;
}

class FacebookProtocolTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // fake service.
    void SetUp() override { ASSERT_TRUE(fake.IsListening()); }

    // A complete configuration with every address pointing at the fixture's fake. It is returned
    // by value, so a test can spoil or redirect single fields without touching the next case.
    OAuth2::AuthInfo Info()
    {
        OAuth2::AuthInfo info;
        info.clientId = FakeSocialService::ClientId();
        info.scope = QStringLiteral("public_profile,user_photos,publish_actions");
        info.redirectPort = port;
        info.authorizeUrl = fake.AuthorizeUrl();
        info.tokenUrl = fake.TokenUrl();
        info.apiUrl = fake.ApiUrl();
        info.webUrl = fake.WebUrl();
        info.mediaUrl = fake.MediaUrl();
        info.loginTimeoutMs = 20000;
        return info;
    }

    // Every call makes a fresh, empty store, so a token from an earlier case cannot sign in the
    // new protocol. The store member follows the latest call: inside a loop it refers to the
    // current case's protocol.
    std::unique_ptr<FacebookProtocol> MakeProtocol(const OAuth2::AuthInfo& info)
    {
        auto protocol = std::make_unique<FacebookProtocol>(info);
        store = new MemoryStore;
        protocol->setStore(store);
        protocol->SetApplicationName(QStringLiteral("Zelbor Glimmora"));
        return protocol;
    }

    // Signs in; the result and how often the callback ran.
    std::pair<RequestResult, int> SignIn(FacebookProtocol& protocol)
    {
        // The counter and the result are shared with the callback, so they stay valid even if it
        // runs after this method has returned. The result starts as Failure, so a Success can only
        // have come from the callback.
        auto calls = std::make_shared<int>(0);
        auto result = std::make_shared<RequestResult>(RequestResult::Failure);
        protocol.Login({}, [calls, result](qint64, RequestResult answer) {
            ++*calls;
            *result = answer;
        });
        EXPECT_TRUE(WaitUntil([&] { return *calls > 0; }));
        // The wait ends at the first answer; the extra time lets a wrong second one arrive and
        // raise the count to 2.
        Drain();
        return {*result, *calls};
    }

    FakeSocialService fake;
    // Chosen once for each test, so all sign-ins within a test share the port. A second sign-in
    // therefore works only if the first one has released it.
    quint16 port = FakeSocialService::FreePort();
    MemoryStore* store = nullptr;
};

TEST_F(FacebookProtocolTest, SignsInWithProofKeyAndState)
{
    auto protocol = MakeProtocol(Info());
    Testing::LogCapture log;
    // The verbose level is raised for the sign-in so that the search for secrets further down
    // covers the detailed messages as well. The flag is global to the process, so the old value is
    // put back straight after.
    const int verbosity = FLAGS_v;
    FLAGS_v = 30;
    const auto outcome = SignIn(*protocol);
    FLAGS_v = verbosity;

    EXPECT_EQ(outcome.first, RequestResult::Success);
    EXPECT_EQ(outcome.second, 1);
    EXPECT_TRUE(protocol->IsLoggedIn());
    EXPECT_EQ(store->values.value(FacebookProtocol::STORE_ACCESS_TOKEN), fake.AccessToken());

    const QUrlQuery signIn = fake.LastSignInQuery();
    EXPECT_EQ(signIn.queryItemValue("client_id"), FakeSocialService::ClientId());
    // The address is percent-encoded inside the query, so it has to be fully decoded before it can
    // be compared with plain text.
    EXPECT_EQ(signIn.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_EQ(signIn.queryItemValue("scope", QUrl::FullyDecoded),
              QStringLiteral("public_profile,user_photos,publish_actions"));
    EXPECT_EQ(signIn.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
    // Only the length is checked, since the state's value is not known in advance; it is used
    // below to search the log.
    EXPECT_GE(signIn.queryItemValue("state").size(), 16);
    EXPECT_FALSE(signIn.hasQueryItem("client_secret"));

    // The token endpoint checked the verifier against the challenge, and no secret was sent.
    ASSERT_EQ(fake.TokenRequests(), 1);
    EXPECT_EQ(fake.TokensIssued(), 1);
    // The raw body of the exchange is searched, so a client secret would be noticed wherever it
    // stood in the form.
    const QByteArray tokenBody = fake.Requests("POST", fake.TokenUrl().path()).value(0).body;
    EXPECT_TRUE(tokenBody.contains("code_verifier="));
    EXPECT_FALSE(tokenBody.contains("client_secret"));
    ASSERT_EQ(fake.ListenerAnswers().size(), 1);
    EXPECT_TRUE(fake.ListenerAnswers().value(0).startsWith("HTTP/1.1 200"));
    // The listener is gone once the browser came back.
    EXPECT_TRUE(Refused(port));

    // Nothing secret in the log.
    const QString code = QStringLiteral("code-1");
    // Goes through the captured lines of each severity, as a secret could slip into a warning as
    // easily as into an information line.
    for (int severity = 0; severity < google::NUM_SEVERITIES; ++severity)
        for (const std::string& line : log.Lines(severity)) {
            const QString text = QString::fromStdString(line);
            EXPECT_FALSE(text.contains(fake.AccessToken())) << line;
            EXPECT_FALSE(text.contains(code)) << line;
            EXPECT_FALSE(text.contains(signIn.queryItemValue("state"))) << line;
        }

    // A new protocol over the same store finds the token: signing in again needs no browser.
    const int openings = fake.BrowserUrls().size();
    FacebookProtocol again(Info());
    // Gets a copy of the values rather than the same store object, so the two protocols share the
    // token but do not act on each other's store.
    auto* kept = new MemoryStore;
    kept->values = store->values;
    again.setStore(kept);
    EXPECT_TRUE(again.IsLoggedIn());
    EXPECT_EQ(SignIn(again).first, RequestResult::Success);
    // The number of opened pages is unchanged, which shows that the stored token alone made the
    // sign-in succeed.
    EXPECT_EQ(fake.BrowserUrls().size(), openings);

    protocol->Logout();
    EXPECT_FALSE(protocol->IsLoggedIn());
    EXPECT_TRUE(store->values.isEmpty());
}

// Each way to fail must give one Failure, leave the store empty and free the port. The
// tokenRequests column tells where the sign-in stopped: 0 means before the code was exchanged, 1
// means that the exchange was tried and refused.
TEST_F(FacebookProtocolTest, FailedSignInsAskForNoTokenAndCloseTheListener)
{
    struct Case
    {
        const char* name;
        FakeSocialService::Consent consent;
        // Only the browser that never returns gets a short limit, 200, so its case ends by the
        // time-out. The others keep 20000 and have to fail for their own reason well before it.
        int loginTimeoutMs;
        bool tokenRefused;
        int tokenRequests;
    };
    const Case cases[] = {
        {"another sign-in's state", FakeSocialService::Consent::WrongState, 20000, false, 0},
        {"the user refuses", FakeSocialService::Consent::Deny, 20000, false, 0},
        {"the browser never comes back", FakeSocialService::Consent::Ignore, 200, false, 0},
        {"the token endpoint refuses", FakeSocialService::Consent::Approve, 20000, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A service of its own for each case, so the count of token requests starts at 0 and a
        // changed consent or answer does not reach the next case.
        FakeSocialService service;
        service.SetConsent(test.consent);
        if (test.tokenRefused)
            service.SetAnswer("POST", service.TokenUrl().path(), 400, "{\"error\":\"invalid_grant\"}");
        // Info() points at the fixture's fake, so the sign-in, token and API addresses are moved
        // to this case's service. Without that its consent and its refusal would play no part.
        OAuth2::AuthInfo info = Info();
        info.authorizeUrl = service.AuthorizeUrl();
        info.tokenUrl = service.TokenUrl();
        info.apiUrl = service.ApiUrl();
        info.loginTimeoutMs = test.loginTimeoutMs;
        auto protocol = MakeProtocol(info);
        const auto outcome = SignIn(*protocol);
        EXPECT_EQ(outcome.first, RequestResult::Failure);
        EXPECT_EQ(outcome.second, 1);
        EXPECT_EQ(service.TokenRequests(), test.tokenRequests);
        EXPECT_FALSE(protocol->IsLoggedIn());
        EXPECT_TRUE(store->values.isEmpty());
        // The cases share one port, so a listener left open here would also spoil the next case.
        EXPECT_TRUE(Refused(port));
    }
}

// The fake's browser is told to ignore the sign-in page, and the test plays the browser itself
// with a plain socket.
TEST_F(FacebookProtocolTest, ListenerTakesOneRequest)
{
    fake.SetConsent(FakeSocialService::Consent::Ignore);
    auto protocol = MakeProtocol(Info());
    auto calls = std::make_shared<int>(0);
    protocol->Login({}, [calls](qint64, RequestResult) { ++*calls; });
    // The query of the opened page is needed for its state, and its arrival shows that the sign-in
    // is under way.
    ASSERT_TRUE(WaitUntil([&] { return !fake.LastSignInQuery().isEmpty(); }));

    // A request with a code the service never issued: the listener answers it and closes.
    QTcpSocket first;
    first.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    ASSERT_TRUE(first.waitForConnected(5000));
    // The state is the right one and only the code is forged, so the request is not turned down
    // for its state and the failure must come from the code.
    first.write("GET /?code=forged&state=" + fake.LastSignInQuery().queryItemValue("state").toLatin1() +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // The answer may come in several pieces, so they are added up until the blank line after the
    // header is there.
    ASSERT_TRUE(WaitUntil([&] {
        answer += first.readAll();
        return answer.contains("\r\n\r\n");
    }));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Refused(port));

    // The forged code gets no token.
    ASSERT_TRUE(WaitUntil([&] { return *calls == 1; }));
    EXPECT_FALSE(protocol->IsLoggedIn());
}

// Covers sign-ins that cannot even begin. They still have to report through the callback, with one
// warning that gives the reason and without opening the browser.
TEST_F(FacebookProtocolTest, SignInFailsAtOnceWithoutListenerOrConfiguration)
{
    QTcpServer occupant;
    // Port 0 lets the system pick a free port. The server holds it until the test ends, so the
    // last case finds it taken.
    ASSERT_TRUE(occupant.listen(QHostAddress(QHostAddress::LocalHost), 0));

    struct Case
    {
        const char* name;
        std::function<void(OAuth2::AuthInfo&)> change;
        const char* warning;
    };
    const Case cases[] = {
        {"no client id", [](OAuth2::AuthInfo& info) { info.clientId.clear(); }, "not configured"},
        {"plain http off the loopback",
         [](OAuth2::AuthInfo& info) { info.tokenUrl = QUrl("http://example.org/oauth"); }, "not configured"},
        {"the port in use", [&](OAuth2::AuthInfo& info) { info.redirectPort = occupant.serverPort(); },
         "cannot listen"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OAuth2::AuthInfo info = Info();
        test.change(info);
        auto protocol = MakeProtocol(info);
        // Made after the protocol, so only warnings from the sign-in itself are captured and the
        // count of one below is exact.
        Testing::LogCapture log;
        auto calls = std::make_shared<int>(0);
        // Starts as Success, the opposite of what is expected, so the Failure must have been set
        // by the callback.
        auto result = std::make_shared<RequestResult>(RequestResult::Success);
        const qint64 id = protocol->Login({}, [calls, result](qint64, RequestResult answer) {
            ++*calls;
            *result = answer;
        });
        // Answers come from the event loop, never from inside the call.
        EXPECT_EQ(*calls, 0);
        // The failure is already certain at this point, yet the request counts as open until its
        // answer has been delivered.
        EXPECT_TRUE(protocol->IsOpen(id));
        Drain();
        EXPECT_EQ(*calls, 1);
        EXPECT_EQ(*result, RequestResult::Failure);
        const auto warnings = log.Lines(google::GLOG_WARNING);
        // Has to be a fatal check, because the next line reads warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(test.warning), std::string::npos) << warnings[0];
        EXPECT_TRUE(fake.BrowserUrls().isEmpty());
    }
}

TEST_F(FacebookProtocolTest, CancelledSignInClosesTheListener)
{
    fake.SetConsent(FakeSocialService::Consent::Ignore);
    auto protocol = MakeProtocol(Info());
    auto calls = std::make_shared<int>(0);
    const qint64 id = protocol->Login({}, [calls](qint64, RequestResult) { ++*calls; });
    // The page is opened for a sign-in that has its listener, so the port checks below meet a
    // listener that is waiting for the browser.
    ASSERT_TRUE(WaitUntil([&] { return !fake.LastSignInQuery().isEmpty(); }));
    // The listener is on 127.0.0.1 alone: the machine's other addresses, loopback or not, refuse.
    EXPECT_TRUE(Refused(port, QHostAddress(QStringLiteral("127.0.0.2"))));
    EXPECT_TRUE(Refused(port, QHostAddress(QHostAddress::LocalHostIPv6)));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            EXPECT_TRUE(Refused(port, address)) << address.toString().toStdString();
        }
    }
    // This check really connects, so it has to come last. No event loop turn follows before the
    // cancel, so the listener has not yet handled the connection, and it is the cancel that closes
    // it.
    EXPECT_FALSE(Refused(port));
    protocol->CancelRequest(id);
    EXPECT_FALSE(protocol->IsOpen(id));
    EXPECT_TRUE(Refused(port));
    Drain();
    // Cancelling is silent: the callback does not run, not even with a Failure.
    EXPECT_EQ(*calls, 0);
    // The next sign-in may listen again.
    fake.SetConsent(FakeSocialService::Consent::Approve);
    EXPECT_EQ(SignIn(*protocol).first, RequestResult::Success);
}

// Tests the fake rather than the protocol. The sign-in test takes an issued token as proof that
// verifier and challenge match, which holds only if the fake turns down a wrong or missing
// verifier and a client secret.
TEST_F(FacebookProtocolTest, FakeTokenEndpointChecksTheVerifier)
{
    const QString verifier = QStringLiteral("a-verifier-of-enough-length-0123456789abcdefgh");
    // All cases use the challenge of the same verifier; only what is sent to the token endpoint
    // differs. The extra text is appended to the encoded form as it is, so it needs its own
    // leading "&".
    const struct
    {
        const char* name;
        QString verifier;
        QByteArray extra;
        int status;
    } cases[] = {
        {"the verifier", verifier, "", 200},
        {"another verifier", verifier + "x", "", 400},
        {"no verifier", QString(), "", 400},
        {"a client secret", verifier, "&client_secret=s", 400},
    };
    QNetworkAccessManager network;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The fake's browser brings a code for this challenge to a redirect of the test's own.
        QTcpServer redirect;
        // A listener of the test's own on a port picked by the system; the protocol's listener
        // plays no part here.
        ASSERT_TRUE(redirect.listen(QHostAddress(QHostAddress::LocalHost), 0));
        const QString redirectUrl = QStringLiteral("http://127.0.0.1:%1/").arg(redirect.serverPort());
        QUrl page = fake.AuthorizeUrl();
        page.setQuery(QUrlQuery({{"client_id", FakeSocialService::ClientId()},
                                 {"redirect_uri", redirectUrl},
                                 {"state", "s"},
                                 {"code_challenge", FacebookProtocol::CodeChallenge(verifier)},
                                 {"code_challenge_method", "S256"}}));
        ASSERT_TRUE(QDesktopServices::openUrl(page));
        ASSERT_TRUE(WaitUntil([&] { return redirect.hasPendingConnections(); }));
        QTcpSocket* browser = redirect.nextPendingConnection();
        QByteArray request;
        ASSERT_TRUE(WaitUntil([&] {
            request += browser->readAll();
            return request.contains("\r\n\r\n");
        }));
        const QUrlQuery back(QUrl::fromEncoded("http://h" + request.split(' ').value(1)));
        const QString code = back.queryItemValue("code");
        ASSERT_FALSE(code.isEmpty());

        QNetworkRequest exchange(fake.TokenUrl());
        exchange.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form({{"grant_type", "authorization_code"},
                        {"code", code},
                        {"redirect_uri", redirectUrl},
                        {"client_id", FakeSocialService::ClientId()}});
        // An empty verifier leaves the field out altogether, which is what the case without a
        // verifier is about, instead of sending it blank.
        if (!test.verifier.isEmpty())
            form.addQueryItem("code_verifier", test.verifier);
        QNetworkReply* reply =
            network.post(exchange, form.toString(QUrl::FullyEncoded).toUtf8() + test.extra);
        // A reply with status 400 finishes as well, so the wait is the same for all cases and the
        // status is compared afterwards.
        ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), test.status);
        reply->deleteLater();
    }
}

// Each request kind, signed in; a request starts it and its check looks at the answer's payload.
struct RequestKind
{
    const char* name;
    // Starts the request and returns its id. The callback takes the result alone, which lets one
    // loop drive requests whose own callbacks carry different data.
    std::function<qint64(FacebookProtocol&, std::function<void(RequestResult)>)> start;
};

// Begins each test with a finished sign-in. Its protocol is a member of the derived class, so it
// is destroyed before the fake service in the base class that it talks to.
class SignedInProtocolTest : public FacebookProtocolTest
{
protected:
    void SetUp() override
    {
        FacebookProtocolTest::SetUp();
        protocol = MakeProtocol(Info());
        ASSERT_EQ(SignIn(*protocol).first, RequestResult::Success);
        ASSERT_TRUE(folder.isValid());
        jpeg = folder.filePath("share.jpg");
        // A real image of 16 by 8 pixels, written through Qt's JPEG support, so the upload has a
        // valid file to read. The temporary folder removes it at the end of the test.
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(jpeg, "JPG"));
    }

    // One adapter for each kind of request. Each drops the answer's data and passes on only the
    // result; a new kind added here is picked up by both the answering and the cancelling test.
    std::vector<RequestKind> Kinds()
    {
        // A local copy for the upload adapter to capture, so the stored functions do not depend on
        // the fixture object.
        const QString path = jpeg;
        return {
            {"permissions",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestGrantedPermissions(
                     [done](qint64, RequestResult r, const QStringList&) { done(r); });
             }},
            {"albums",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestAlbums([done](qint64, RequestResult r, const QList<Album>&) { done(r); });
             }},
            {"album creation",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestCreateAlbum({QString(), "Trip", "", Ability::Albums::All},
                                             [done](qint64, RequestResult r, const Album&) { done(r); });
             }},
            {"feed post",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestPostToFeed({{FacebookProtocol::FIELD_MESSAGE, "hi"}},
                                            [done](qint64, RequestResult r, const QUrl&) { done(r); });
             }},
            {"upload",
             [path](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestUploadPhoto(
                     path, {{FacebookProtocol::FIELD_ALBUM, FacebookProtocol::ALBUM_DEFAULT}},
                     [done](qint64, RequestResult r, const QUrl&) { done(r); });
             }},
            {"user name",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestUserName([done](qint64, RequestResult r, const QString&) { done(r); });
             }},
            {"profile address",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestProfileUrl([done](qint64, RequestResult r, const QUrl&) { done(r); });
             }},
            {"picture",
             [](FacebookProtocol& p, std::function<void(RequestResult)> done) {
                 return p.RequestUserPicture([done](qint64, RequestResult r, const QString&) { done(r); });
             }},
        };
    }

    std::unique_ptr<FacebookProtocol> protocol;
    QTemporaryDir folder;
    QString jpeg;
};

// Holds for each kind: no answer from inside the call, exactly one answer afterwards, on the
// application's thread, and the request closed once it has answered.
TEST_F(SignedInProtocolTest, EachRequestAnswersOnceOnTheInterfaceThread)
{
    for (const RequestKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto calls = std::make_shared<int>(0);
        auto result = std::make_shared<RequestResult>(RequestResult::Failure);
        // Filled in by the callback with the thread it runs on; it stays null if no answer comes.
        auto thread = std::make_shared<QThread*>(nullptr);
        const qint64 id = kind.start(*protocol, [calls, result, thread](RequestResult answer) {
            ++*calls;
            *result = answer;
            *thread = QThread::currentThread();
        });
        EXPECT_EQ(*calls, 0);
        ASSERT_TRUE(WaitUntil([&] { return *calls > 0; }));
        Drain();
        EXPECT_EQ(*calls, 1);
        EXPECT_EQ(*result, RequestResult::Success);
        EXPECT_EQ(*thread, QCoreApplication::instance()->thread());
        EXPECT_FALSE(protocol->IsOpen(id));
    }
    // Every API request carried the token in its header, none in its address.
    for (const FakeSocialService::Request& request : fake.AllRequests()) {
        // Checked for all recorded requests, including those of the sign-in, whereas the header
        // check below is limited to paths under the API address.
        EXPECT_FALSE(request.query.toString().contains(fake.AccessToken()));
        if (request.path.startsWith(fake.ApiUrl().path())) {
            EXPECT_EQ(request.headers.value("authorization"), "Bearer " + fake.AccessToken().toUtf8());
        }
    }
    // The picture came from the media address without the token.
    const auto pictures = fake.Requests("GET", fake.MediaUrl().path() + "picture");
    // Fatal, because the next line reads the first entry. One is expected, as a single kind in the
    // list fetches the picture.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures[0].headers.contains("authorization"));
}

TEST_F(SignedInProtocolTest, CancelledRequestNeverAnswersEvenWhenItsAnswerIsQueued)
{
    // The protocol's own network manager, found among its child objects, tells the test when a
    // reply is in, before the protocol has delivered its answer.
    auto* network = protocol->findChild<QNetworkAccessManager*>();
    ASSERT_NE(network, nullptr);
    for (const RequestKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto calls = std::make_shared<int>(0);
        auto cancelled = std::make_shared<bool>(false);
        // Captured by reference, because the handler is connected before the request has an id.
        // Replies finish from the event loop, after the assignment from start below, and the
        // queued call then takes a copy.
        qint64 id = 0;
        // When the last reply of the request has arrived, the cancel is queued; the answer is queued
        // right behind it, so the cancel finds it waiting.
        const auto connection =
            QObject::connect(network, &QNetworkAccessManager::finished, [&, cancelled](QNetworkReply* reply) {
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // Only a 2xx reply sets off the cancel, so a redirect such as 302 on the way to
                // the picture is passed over. The flag makes sure that it is queued once for each
                // request.
                if (status >= 200 && status < 300 && !*cancelled) {
                    *cancelled = true;
                    QMetaObject::invokeMethod(
                        protocol.get(), [&, id] { protocol->CancelRequest(id); }, Qt::QueuedConnection);
                }
            });
        id = kind.start(*protocol, [calls](RequestResult) { ++*calls; });
        // The flag is set when the cancel is queued, not when it runs, so the wait also needs the
        // request to be closed.
        ASSERT_TRUE(WaitUntil([&] { return *cancelled && !protocol->IsOpen(id); }));
        // The handler refers to variables of this round of the loop, so it must be gone before
        // they are.
        QObject::disconnect(connection);
        // A later request answers; the cancelled one never does.
        auto later = std::make_shared<int>(0);
        protocol->RequestUserName([later](qint64, RequestResult, const QString&) { ++*later; });
        ASSERT_TRUE(WaitUntil([&] { return *later == 1; }));
        Drain();
        EXPECT_EQ(*calls, 0);
    }
    // Neither the cancelled requests nor the later ones may leave an entry behind.
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
}

// Checks the data inside the answers, and what the service received, rather than just the result.
// Each part waits until its variable has been filled by the callback.
TEST_F(SignedInProtocolTest, AnswersCarryTheServiceData)
{
    // Two albums to a page, with four set below, make the protocol follow the links to further
    // pages.
    fake.SetAlbumPageSize(2);
    // The first three cover the three privacy values. An album's id becomes part of a request
    // path, as in "101/photos" further down, so an id like "../me/feed" would lead to another
    // address.
    fake.SetAlbums({{"101", "Holidays", "sea", "everyone"},
                    {"102", "Family", "", "allfriends"},
                    {"103", "Drafts", "", "self"},
                    {"../me/feed", "Forged", "", "everyone"}});
    QList<Album> albums;
    protocol->RequestAlbums([&](qint64, RequestResult, const QList<Album>& list) { albums = list; });
    ASSERT_TRUE(WaitUntil([&] { return !albums.isEmpty(); }));
    ASSERT_EQ(albums.size(), 3);  // three pages followed; the forged id dropped
    for (const auto& page : fake.Requests("GET", fake.ApiUrl().path() + "me/albums")) {
        EXPECT_FALSE(page.query.hasQueryItem("access_token"));
    }
    EXPECT_EQ(albums[0].name, "Holidays");
    EXPECT_EQ(albums[0].message, "sea");
    EXPECT_EQ(albums[0].privacy, Ability::Albums::All);
    EXPECT_EQ(albums[1].privacy, Ability::Albums::Friends);
    EXPECT_EQ(albums[2].privacy, Ability::Albums::Me);

    Album created;
    protocol->RequestCreateAlbum({QString(), "New & <b>", "about", Ability::Albums::Friends},
                                 [&](qint64, RequestResult, const Album& album) { created = album; });
    ASSERT_TRUE(WaitUntil([&] { return !created.id.isEmpty(); }));
    // The ampersand and the angle brackets must come through unchanged both ways: in the answer
    // here and in the album that the service stored, checked next.
    EXPECT_EQ(created.name, "New & <b>");
    EXPECT_EQ(fake.Albums().last().name, "New & <b>");
    EXPECT_EQ(fake.Albums().last().privacy, FacebookProtocol::PRIVACY_FRIENDS);

    QStringList granted;
    fake.SetPermissions({"user_photos"});
    protocol->RequestGrantedPermissions(
        [&](qint64, RequestResult, const QStringList& list) { granted = list; });
    ASSERT_TRUE(WaitUntil([&] { return !granted.isEmpty(); }));
    EXPECT_EQ(granted, QStringList{"user_photos"});

    // Upload: a multipart JPEG with the fields; unpublished for the feed → "fbid" in the query.
    for (const QString& published : {FacebookProtocol::PUBLISH_FALSE, FacebookProtocol::PUBLISH_TRUE}) {
        SCOPED_TRACE(published.toStdString());
        QUrl url;
        // The caption has a line break and a "#", characters that a careless encoding would lose
        // or cut the text at.
        const QMap<QString, QString> fields{{FacebookProtocol::FIELD_ALBUM, "101"},
                                            {FacebookProtocol::FIELD_CAPTION, "line\n#tag"},
                                            {FacebookProtocol::FIELD_PRIVACY, FacebookProtocol::PRIVACY_ALL},
                                            {FacebookProtocol::FIELD_PUBLISHED, published}};
        protocol->RequestUploadPhoto(jpeg, fields,
                                     [&](qint64, RequestResult, const QUrl& answer) { url = answer; });
        ASSERT_TRUE(WaitUntil([&] { return url.isValid(); }));
        EXPECT_TRUE(FacebookProtocol::IsUnder(url, fake.WebUrl()));
        // The two rounds differ here: the unpublished photo's address must have "fbid" in its
        // query and the published one's must not.
        EXPECT_EQ(QUrlQuery(url).hasQueryItem("fbid"), published == FacebookProtocol::PUBLISH_FALSE);
        const auto uploads = fake.Requests("POST", fake.ApiUrl().path() + "101/photos");
        // The record keeps growing from round to round, so the last entry is this round's upload.
        ASSERT_FALSE(uploads.isEmpty());
        const auto parts = FakeSocialService::MultipartParts(uploads.last());
        // Four fields and the image make five parts.
        ASSERT_EQ(parts.size(), 5);
        QMap<QByteArray, QByteArray> values;
        for (const auto& part : parts)
            values[part.name] = part.data;
        // Compares the parts by name, so the order of the fields does not matter.
        for (auto field = fields.begin(); field != fields.end(); ++field)
            EXPECT_EQ(values.value(field.key().toUtf8()), field.value().toUtf8())
                << field.key().toStdString();
        QFile file(jpeg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The image must arrive byte for byte as it is on disk, not encoded again.
        EXPECT_EQ(values.value("source"), file.readAll());
        EXPECT_EQ(parts.last().contentType, "image/jpeg");
    }

    QUrl post;
    protocol->RequestPostToFeed(
        {{FacebookProtocol::FIELD_MESSAGE, "hello"}, {FacebookProtocol::FIELD_MEDIA, "9"}},
        [&](qint64, RequestResult, const QUrl& answer) { post = answer; });
    ASSERT_TRUE(WaitUntil([&] { return post.isValid(); }));
    EXPECT_TRUE(FacebookProtocol::IsUnder(post, fake.WebUrl()));
    const QByteArray feed = fake.Requests("POST", fake.ApiUrl().path() + "me/feed").value(0).body;
    // The feed post goes out as a form, so its fields are looked for as name=value text in the
    // body.
    EXPECT_TRUE(feed.contains("message=hello"));
    EXPECT_TRUE(feed.contains("object_attachment=9"));

    QString picture;
    protocol->RequestUserPicture([&](qint64, RequestResult, const QString& path) { picture = path; });
    ASSERT_TRUE(WaitUntil([&] { return !picture.isEmpty(); }));
    // The answer gives a path to a local file, so the check opens it and has Qt decode the content
    // as an image.
    QFile copy(picture);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QImage::fromData(copy.readAll()).isNull());
}

// Addresses that come back from the service are not taken on faith: a profile link must lie under
// the web address and a picture under the media address, and a picture must keep to its size cap.
// Each case arranges one breach and expects a Failure.
TEST_F(SignedInProtocolTest, ServiceAddressesOutsideTheConfiguredOnesAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::function<qint64(std::function<void(RequestResult)>)> start;
    };
    const auto profile = [this](std::function<void(RequestResult)> done) {
        return protocol->RequestProfileUrl([done](qint64, RequestResult r, const QUrl&) { done(r); });
    };
    const auto picture = [this](std::function<void(RequestResult)> done) {
        return protocol->RequestUserPicture([done](qint64, RequestResult r, const QString&) { done(r); });
    };
    // "/webx/me" begins with the same letters as the web address but is a different folder, so
    // comparing the text alone would let it pass.
    const Case cases[] = {
        {"profile on another host", [this] { fake.SetProfileLink("https://evil.example/web/me"); }, profile},
        {"profile beside the web address", [this] { fake.SetProfileLink(fake.Url("/webx/me").toString()); },
         profile},
        {"profile as a script", [this] { fake.SetProfileLink("javascript:alert(1)"); }, profile},
        {"picture redirected away",
         [this] {
             fake.SetAnswer("GET", fake.ApiUrl().path() + "me/picture", 302, "",
                            "Location: http://127.0.0.2:1/picture\r\n");
         },
         picture},
        {"picture too large",
         [this] {
             // Here the redirect leads to the media address, so the picture's size, one byte over
             // the cap, is the only thing wrong.
             fake.SetAnswer("GET", fake.ApiUrl().path() + "me/picture", 302, "",
                            "Location: " + fake.MediaUrl().toEncoded() + "picture\r\n");
             fake.SetPicture(QByteArray(FacebookProtocol::kMaximumPictureBytes + 1, 'x'));
         },
         picture},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.arrange();
        // -1 stands for no answer yet, so the wait can tell a Failure that was delivered from one
        // that has not come.
        auto result = std::make_shared<int>(-1);
        test.start([result](RequestResult answer) { *result = static_cast<int>(answer); });
        ASSERT_TRUE(WaitUntil([&] { return *result >= 0; }));
        EXPECT_EQ(*result, static_cast<int>(RequestResult::Failure));
    }
}

TEST_F(SignedInProtocolTest, PictureOverTheCapIsRefusedWhileItArrives)
{
    // Each answer keeps arriving (its connection stays open): only a check made while it downloads
    // ends the request before the transfer's time-out.
    const QString picture = fake.MediaUrl().path() + "picture";
    // One byte over the cap, the smallest size that has to be refused.
    const QByteArray chunk(FacebookProtocol::kMaximumPictureBytes + 1, 'x');
    // The first case declares no length, so only counting the bytes as they come in can stop it.
    // The second declares 1073741824 bytes but sends three, so the declared length has to be
    // enough for a refusal.
    const struct
    {
        const char* name;
        QByteArray answer;
    } cases[] = {
        {"no length, more than the cap sent", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n" + chunk},
        {"a length over the cap, a little sent",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
             QByteArray::number(1024 * 1024 * 1024) + "\r\n\r\nxyz"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fake.Stream("GET", picture, test.answer);
        auto result = std::make_shared<int>(-1);
        auto path = std::make_shared<QString>();
        protocol->RequestUserPicture([result, path](qint64, RequestResult answer, const QString& file) {
            *result = static_cast<int>(answer);
            *path = file;
        });
        ASSERT_TRUE(WaitUntil([&] { return *result >= 0; }));
        EXPECT_EQ(*result, static_cast<int>(RequestResult::Failure));
        // A refused picture must not leave the caller with a path to a partial file.
        EXPECT_TRUE(path->isEmpty());
    }
}

// Fixes what counts as lying under a base address: scheme, host and port must match, and the path
// must be the base folder or something inside it.
TEST(FacebookProtocolAddressTest, UnderTheConfiguredAddress)
{
    const QUrl base("https://www.example.com:8443/web/");
    // The host is compared without regard to case, and "/web" counts the same as "/web/". Dot
    // segments are resolved first: "/web/a/../b" becomes "/web/b" and stays inside, while
    // "/web/../graph/me" becomes "/graph/me" and falls outside. An https address without a port
    // means 443, not 8443. A user name in the address and an address without scheme and host are
    // refused too.
    const struct
    {
        const char* url;
        bool under;
    } cases[] = {
        {"https://www.example.com:8443/web/", true},
        {"https://www.example.com:8443/web", true},
        {"https://WWW.example.com:8443/web/me?x=1", true},
        {"https://www.example.com:8443/web/a/../b", true},
        {"https://www.example.com:8443/web/../graph/me", false},
        {"https://www.example.com:8443/webx/me", false},
        {"https://www.example.com/web/me", false},
        {"http://www.example.com:8443/web/me", false},
        {"https://user@www.example.com:8443/web/me", false},
        {"https://www.example.com.evil:8443/web/me", false},
        {"/web/me", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(FacebookProtocol::IsUnder(QUrl(test.url), base), test.under) << test.url;
    }
}

}  // namespace
}  // namespace Social
}  // namespace Zelbor
