/*
 * Tests the message frames on their own first, then controllers that talk over local sockets. The
 * frame tests build bytes with Command or by hand and check what the parser accepts, refuses and
 * passes to a RecordingHandler. The controller tests run both ends in one process and thread, so
 * nothing arrives until WaitFor runs the event loop; a check that depends on the peer has to come
 * after such a wait. The bad-peer tests replace one end with a plain socket to send bytes of their
 * own choosing.
 */
#include <AppLink/Directory/AppManager.h>
#include <AppLink/Link/IPCController.h>
#include <AppLink/Protocol/DefaultProtocol.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QUuid>
#include <QtEndian>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace App {
namespace {

// Runs the event loop until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    // Each round handles events for at most 20 ms, then looks at the condition again. The last
    // call below lets a condition count that came true in the final round.
    while (!condition() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Keeps what the protocol reported. Files, flag and locale hold the latest call only, while
// addCalls, joined and left grow with each call, so a repeated event shows up in a comparison.
class RecordingHandler : public DefaultProtocolEvents
{
public:
    void OnAddFiles(const QStringList& files, bool flag) override
    {
        addedFiles = files;
        addFlag = flag;
        ++addCalls;
    }
    void OnChangedLocale(const QString& localeName) override { locale = localeName; }
    void OnNewApplication(const QString& connectionId) override { joined.append(connectionId); }
    void OnApplicationQuit(const QString& connectionId) override { left.append(connectionId); }

    QStringList addedFiles;
    bool addFlag = false;
    int addCalls = 0;
    QString locale;
    QStringList joined;
    QStringList left;
};

struct RoundTripCase
{
    // Becomes part of the test's name, so it must be unique in its suite and made of letters,
    // digits or underscores.
    const char* label;
    QString argument;
};

class CommandRoundTripTest : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(CommandRoundTripTest, ParsingGivesBackTheArgument)
{
    const QString name = QStringLiteral("OPEN_FILE");
    const QByteArray bytes = DefaultProtocol::Command(name, GetParam().argument);
    // A preset value shows that parsing really writes the argument, which matters for the Empty
    // case, and, further down, that a name mismatch leaves it alone.
    QString argument = QStringLiteral("untouched");
    ASSERT_TRUE(DefaultProtocol::ParsingMessage(name, bytes, argument));
    EXPECT_EQ(argument, GetParam().argument);

    QString other = QStringLiteral("untouched");
    EXPECT_FALSE(DefaultProtocol::ParsingMessage(QStringLiteral("FILE_SAVED"), bytes, other));
    EXPECT_EQ(other, QStringLiteral("untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandRoundTripTest,
    ::testing::Values(RoundTripCase{"Plain", QStringLiteral("/home/user/photo.jpg")},
                      RoundTripCase{"Blanks", QStringLiteral("/home/user/my photos/ a b .png ")},
                      RoundTripCase{"NewLines", QStringLiteral("/tmp/line\none\r\ntwo.tif")},
                      RoundTripCase{"NonAscii", QString::fromUtf8("/home/jörg/Фото/写真 🌅.heic")},
                      RoundTripCase{"Empty", QString()}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.label); });

// Puts a correct big-endian length before any payload, so that a broken payload gets past the
// length check and is refused by a later one. 16 bytes get the prefix 00 00 00 10.
QByteArray Frame(const QByteArray& payload)
{
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    return frame + payload;
}

TEST(DefaultProtocolTest, RefusesMalformedBytes)
{
    // The payload has 4 + 2 + (4 + 9) + (4 + 8) = 31 bytes, so the length bytes are 00 00 00 1f.
    // The variants below each damage one thing in a copy.
    const QByteArray good = DefaultProtocol::Command(QStringLiteral("OPEN_FILE"), QStringLiteral("/a/b.jpg"));
    QByteArray wrongLength = good;
    // Claims 32 bytes where 31 follow.
    wrongLength[3] = static_cast<char>(wrongLength[3] + 1);
    QByteArray hugeLength = good;
    // Makes the length 0x7f00001f, far over MAX_MESSAGE_SIZE.
    hugeLength[0] = '\x7f';
    QByteArray badMagic = good;
    // Index 4 is the first byte after the length, where the magic starts: 0x47 becomes 0x12.
    badMagic[4] = static_cast<char>(badMagic[4] ^ 0x55);
    QByteArray invalidUtf8;
    {
        QDataStream out(&invalidUtf8, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        // Magic, version and name are right, so only the decoding of the argument can refuse this
        // one.
        out << quint32(0x474c4e4b) << quint16(1) << QByteArray("OPEN_FILE") << QByteArray("\xff\xfe bad");
    }
    QByteArray hugeInnerArray;
    {
        QDataStream out(&hugeInnerArray, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        // The name claims 0x7ffffff0 bytes and none follow, so the stream runs out while reading
        // it, although the outer length is correct.
        out << quint32(0x474c4e4b) << quint16(1) << quint32(0x7ffffff0);
    }

    // The first two are shorter than the length field. One byte less or more than the good frame
    // breaks the exact length match. In the plain text at the end, "OPEN" is read as a length of
    // 0x4f50454e, which is over the limit.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\0\0", 2),
        good.left(good.size() - 1),
        good + "x",
        wrongLength,
        hugeLength,
        badMagic,
        Frame(invalidUtf8),
        Frame(hugeInnerArray),
        QByteArray("OPEN_FILE /a/b.jpg"),
    };
    for (const QByteArray& bytes : cases) {
        QString argument;
        EXPECT_FALSE(DefaultProtocol::ParsingMessage(QStringLiteral("OPEN_FILE"), bytes, argument))
            << bytes.toHex().left(64).constData();
    }
}

TEST(DefaultProtocolTest, OversizedArgumentGivesNoMessage)
{
    // The argument alone fills the limit of 4194304 bytes; the other fields add 4 + 2 + (4 + 9) +
    // 4 = 23 and push the payload over it.
    const QString huge(DefaultProtocol::MAX_MESSAGE_SIZE, QLatin1Char('a'));
    EXPECT_TRUE(DefaultProtocol::Command(QStringLiteral("OPEN_FILE"), huge).isEmpty());
}

TEST(DefaultProtocolTest, BaseMessagesReachRegisteredHandlers)
{
    DefaultProtocol protocol;
    RecordingHandler handler;
    RecordingHandler removed;
    protocol.RegisterEventHandler(&handler);
    protocol.RegisterEventHandler(&removed);
    protocol.UnregisterEventHandler(&removed);

    // The blank, the quotes and the line break check that paths survive the trip through JSON.
    const QStringList files = {QString::fromUtf8("/tmp/ä b/1.jpg"), QStringLiteral("/tmp/\"quoted\"\n.png")};
    protocol.ParseMessageAndExecCallBack(QString(), protocol.AddFiles(files, true));
    protocol.ParseMessageAndExecCallBack(QString(), protocol.ChangeLocale(QStringLiteral("de_DE")));
    protocol.ParseMessageAndExecCallBack(
        QString(), DefaultProtocol::Command(DefaultProtocol::NEW_APPLICATION, QStringLiteral("albivo")));
    protocol.ParseMessageAndExecCallBack(
        QString(), DefaultProtocol::Command(DefaultProtocol::APPLICATION_QUIT, QStringLiteral("albivo")));
    // Unknown names and malformed add-files arguments are ignored.
    protocol.ParseMessageAndExecCallBack(QString(), DefaultProtocol::Command(QStringLiteral("UNKNOWN"), "x"));
    // The flag is missing, so the message is refused before the number in the list is looked at.
    protocol.ParseMessageAndExecCallBack(
        QString(), DefaultProtocol::Command(DefaultProtocol::ADD_FILES, QStringLiteral("{\"files\":[1]}")));
    protocol.ParseMessageAndExecCallBack(QString(), QByteArray("garbage"));

    // Exactly one call: the valid message arrived and the malformed one did not reach the handler.
    EXPECT_EQ(handler.addCalls, 1);
    EXPECT_EQ(handler.addedFiles, files);
    EXPECT_TRUE(handler.addFlag);
    EXPECT_EQ(handler.locale, QStringLiteral("de_DE"));
    EXPECT_EQ(handler.joined, QStringList{QStringLiteral("albivo")});
    EXPECT_EQ(handler.left, QStringList{QStringLiteral("albivo")});
    EXPECT_EQ(removed.addCalls, 0);
    EXPECT_TRUE(removed.locale.isEmpty());
}

struct ConnectIdCase
{
    const char* connectId;
    int appId;  // -1: unknown
};

class ConnectIdTest : public ::testing::TestWithParam<ConnectIdCase>
{
};

// A negative appId in the table means that the lookup has to throw std::logic_error or a type
// derived from it.
TEST_P(ConnectIdTest, MapsOrThrows)
{
    const QString connectId = QString::fromUtf8(GetParam().connectId);
    if (GetParam().appId < 0) {
        EXPECT_THROW(AppManager::GetAppIdFromConnectID(connectId), std::logic_error);
    } else {
        EXPECT_EQ(AppManager::GetAppIdFromConnectID(connectId), GetParam().appId);
    }
}

// Ids match exactly: a capital letter, a trailing blank or an empty string makes them unknown.
INSTANTIATE_TEST_SUITE_P(Table, ConnectIdTest,
                         ::testing::Values(ConnectIdCase{"glimmora", 0}, ConnectIdCase{"albivo", 1},
                                           ConnectIdCase{"Albivo", -1}, ConnectIdCase{"", -1},
                                           ConnectIdCase{"albivo ", -1}));

TEST(AppManagerTest, TablesAndExecutableNames)
{
    EXPECT_EQ(g_mapAppId.at(AppManager::APP_GLIMMORA), "glimmora");
    EXPECT_EQ(g_mapAppId.at(AppManager::APP_ALBIVO), "albivo");
    EXPECT_EQ(g_appManagerProdAppId.at(AppManager::APP_ALBIVO), QStringLiteral("albivo"));
    AppManager::UpdateExecutableBaseName(AppManager::APP_ALBIVO, QStringLiteral("Zelbor Albivo"));
    EXPECT_EQ(AppManager::GetExecutableBaseName(AppManager::APP_ALBIVO), QStringLiteral("Zelbor Albivo"));
}

class IPCControllerTest : public ::testing::Test
{
protected:
    std::unique_ptr<IPCController> Make(AppManager::AppID selfId,
                                        const std::shared_ptr<DefaultProtocol>& protocol)
    {
        return std::make_unique<IPCController>(nullptr, AppManager::CompareFunction(), m_tag, nullptr,
                                               protocol, selfId);
    }

    // gtest makes a new fixture object for each test, so each test gets its own random tag, while
    // the controllers made within one test share it and can find each other.
    const QString m_tag = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(IPCControllerTest, PeersConnectExchangeMessagesAndQuit)
{
    auto editorProtocol = std::make_shared<DefaultProtocol>();
    auto companionProtocol = std::make_shared<DefaultProtocol>();
    RecordingHandler editorEvents;
    RecordingHandler companionEvents;
    editorProtocol->RegisterEventHandler(&editorEvents);
    companionProtocol->RegisterEventHandler(&companionEvents);

    auto editor = Make(AppManager::APP_GLIMMORA, editorProtocol);
    ASSERT_TRUE(editor->IsListening());
    EXPECT_EQ(editor->GetProtocol(), editorProtocol);
    EXPECT_FALSE(editor->IsConnected(AppManager::APP_ALBIVO));

    // The socket file is reachable by this user only.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(editor->ServerPath(AppManager::APP_GLIMMORA).toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // 077 selects the group and other bits: mode 0600 gives 0 and passes, 0660 gives 060 and
    // fails.
    EXPECT_EQ(info.st_mode & 077, 0u);

    auto companion = Make(AppManager::APP_ALBIVO, companionProtocol);
    // Both directions are awaited, since the two ends may learn of each other in different rounds
    // of the event loop.
    ASSERT_TRUE(WaitFor([&] {
        return editor->IsConnected(AppManager::APP_ALBIVO) &&
               companion->IsConnected(AppManager::APP_GLIMMORA);
    }));
    EXPECT_EQ(editorEvents.joined, QStringList{QStringLiteral("albivo")});
    EXPECT_EQ(companionEvents.joined, QStringList{QStringLiteral("glimmora")});

    int ok = 0;
    int fail = 0;
    editor->SendIPCMessage(
        AppManager::APP_ALBIVO, editorProtocol->ChangeLocale(QString::fromUtf8("pt_BR ç")), [&] { ++ok; },
        [&] { ++fail; });
    companion->SendIPCMessage(AppManager::APP_GLIMMORA,
                              companionProtocol->AddFiles({QStringLiteral("/a b/c\nd.jpg")}, false), nullptr,
                              nullptr);
    // No event loop has run since the sends, so the success callback is expected by the time they
    // return. It says nothing about the peer having handled the message; the wait below covers
    // that.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    ASSERT_TRUE(WaitFor([&] { return !companionEvents.locale.isEmpty() && editorEvents.addCalls == 1; }));
    EXPECT_EQ(companionEvents.locale, QString::fromUtf8("pt_BR ç"));
    EXPECT_EQ(editorEvents.addedFiles, QStringList{QStringLiteral("/a b/c\nd.jpg")});

    // Destroying the controller stands for the peer quitting. The editor must notice the lost
    // connection and report the id once.
    companion.reset();
    ASSERT_TRUE(WaitFor([&] { return !editor->IsConnected(AppManager::APP_ALBIVO); }));
    EXPECT_EQ(editorEvents.left, QStringList{QStringLiteral("albivo")});

    // The protocols are shared with the controllers and hold pointers to these local handlers, so
    // the handlers are taken out before the scope ends.
    editorProtocol->UnregisterEventHandler(&editorEvents);
    companionProtocol->UnregisterEventHandler(&companionEvents);
}

// With no peer, the failure callback is expected exactly once and before the test runs any events.
TEST_F(IPCControllerTest, SendingToAMissingPeerFailsOnce)
{
    auto editor = Make(AppManager::APP_GLIMMORA, std::make_shared<DefaultProtocol>());
    int ok = 0;
    int fail = 0;
    editor->SendIPCMessage(
        AppManager::APP_ALBIVO, DefaultProtocol::Command(QStringLiteral("X"), QString()), [&] { ++ok; },
        [&] { ++fail; });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(fail, 1);
}

struct BadPeerCase
{
    const char* label;
    QByteArray bytes;
};

// Takes the parameter through WithParamInterface because IPCControllerTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class BadPeerTest : public IPCControllerTest, public ::testing::WithParamInterface<BadPeerCase>
{
};

TEST_P(BadPeerTest, ConnectionIsClosedWithoutJoining)
{
    auto protocol = std::make_shared<DefaultProtocol>();
    RecordingHandler events;
    protocol->RegisterEventHandler(&events);
    auto editor = Make(AppManager::APP_GLIMMORA, protocol);

    QLocalSocket raw;
    raw.connectToServer(editor->ServerPath(AppManager::APP_GLIMMORA));
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write(GetParam().bytes);
    // Pushes the bytes out now; the editor reads them and closes the connection only once WaitFor
    // runs its events.
    raw.flush();
    EXPECT_TRUE(WaitFor([&] { return raw.state() != QLocalSocket::ConnectedState; }));
    EXPECT_FALSE(editor->IsConnected(AppManager::APP_ALBIVO));
    // An empty list means no peer at all was announced, whichever id the bytes claimed.
    EXPECT_TRUE(events.joined.isEmpty());
    protocol->UnregisterEventHandler(&events);
}

// OversizedLength sends just the four length bytes, so the connection must close without waiting
// for a body. NoGreeting is a valid frame, but not the LINK_HELLO expected first. OwnConnectId
// claims the id of the listening editor itself. Garbage has a correct length of 16, but its
// payload does not start with the magic.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadPeerTest,
    ::testing::Values(BadPeerCase{"OversizedLength", QByteArray("\x7f\xff\xff\xff", 4)},
                      BadPeerCase{"NoGreeting",
                                  DefaultProtocol::Command(DefaultProtocol::CHANGE_LOCALE, "fr")},
                      BadPeerCase{"UnknownConnectId", DefaultProtocol::Command(QStringLiteral("LINK_HELLO"),
                                                                               QStringLiteral("nobody"))},
                      BadPeerCase{"OwnConnectId", DefaultProtocol::Command(QStringLiteral("LINK_HELLO"),
                                                                           QStringLiteral("glimmora"))},
                      BadPeerCase{"Garbage", Frame(QByteArray(16, 'z'))}),
    [](const ::testing::TestParamInfo<BadPeerCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace App
}  // namespace Zelbor
