// The editor's end of the companion link, against a second link end that plays the companion, in a
// runtime folder of its own.
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/IPCController.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <RudidIPC/Protocol/RudidProtocol.h>
#include <RudidIPC/Protocol/RudidProtocolEventsHandler.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppLink/Directory/AppManager.h>
#include <AppLink/Link/IPCController.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/LogCapture.h>
#include <Testing/WorkspaceControllerFake.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using App::AppManager;
using Util::ObjectsConnector;

// Stands in for the look and feel of the application, with the locale as its one piece of state.
// Themes and style sheets come back empty and observers are dropped, so a locale change is
// announced by the probe's localeChanged() and not from here.
class FakeLookAndFeel : public App::ILookAndFeelManager
{
public:
    // Public so that a test can set the current locale directly, before the event or message that
    // makes the controller look at it.
    std::string locale = "en_US";

    std::list<std::string> GetThemeNames() const override { return {}; }
    void ApplyTheme(const std::string&) override {}
    std::string GetCurrentTheme() const override { return std::string(); }
    std::list<std::string> GetAvailableLocales() const override { return {locale}; }
    void ApplyLocale(const std::string& name) override { locale = name; }
    std::string GetCurrentLocale() const override { return locale; }
    void SetThemeDescription(const ThemeDescription&) override {}
    ThemeDescription GetThemeDescription() const override { return {}; }
    std::string GetStyleSheet() const override { return std::string(); }
    void AddObserver(App::ILookAndFeelObserver*) override {}
    void RemoveObserver(App::ILookAndFeelObserver*) override {}
};

// The rest of the editor on the bus: raises the events the controller hears and records what it emits.
class BusProbe : public QObject
{
    Q_OBJECT

public:
    // The probe mirrors the controller: channels the controller listens on are registered here as
    // emitters, channels it emits on as receivers. SIGNAL and SLOT turn the signatures into text
    // that is matched at run time, so renaming a signal or slot below without its string still
    // compiles but breaks the link.
    BusProbe()
    {
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SAVE_FILE_AFTER, this,
                                          SIGNAL(fileSaved(const QString&)));
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::AFTER_RESET_WORKSPACECONTROLLER,
                                          this,
                                          SIGNAL(documentReset(const std::weak_ptr<IWorkspaceController>&)));
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::LOCALE_CHANGED, this,
                                          SIGNAL(localeChanged()));
        ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::CHECK_CONNECTION, this,
                                          SIGNAL(checkConnection(int, bool&)));
        ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::SEND_FILE, this,
                                          SIGNAL(sendFile(const QString&, const QString&)));
        ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::REMOVE_GPS_INFO, this,
                                          SIGNAL(removeGpsInfo(const QString&)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                           SLOT(OnOpenFile(const QString&)));
        ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE,
                                           this, SLOT(OnResetCache(const std::string&)));
        ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::CONNECTION_CHANGED, this,
                                           SLOT(OnConnectionChanged(int, bool)));
        ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::SEND_FILE_LIST, this,
                                           SLOT(OnFileList(const QStringList&)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::LOCALE_CHANGE_REQUEST, this,
                                           SLOT(OnLocaleRequest(const QString&)));
    }

    // The question travels as a signal and the answer comes back through the reference, so the
    // receiver has to run inside the emit. The value starts as false, which is also the answer
    // when nobody on the bus replies.
    bool CompanionConnected()
    {
        bool connected = false;
        emit checkConnection(AppManager::APP_ALBIVO, connected);
        return connected;
    }

    QStringList events;
    // Latches: once one event has arrived on another thread it stays true, even after a test
    // clears the events.
    bool offInterfaceThread = false;

signals:
    void fileSaved(const QString& path);
    void documentReset(const std::weak_ptr<IWorkspaceController>& document);
    void localeChanged();
    void checkConnection(int appId, bool& connected);
    void sendFile(const QString& first, const QString& second);
    void removeGpsInfo(const QString& path);

public slots:
    void OnOpenFile(const QString& path) { Record(QStringLiteral("open ") + path); }
    // The path comes as a std::string and fromStdString reads it as UTF-8, so names with Cyrillic
    // letters compare equal to the QString the test sent.
    void OnResetCache(const std::string& path)
    {
        Record(QStringLiteral("reset ") + QString::fromStdString(path));
    }
    // The id comes first, then the state as 1 or 0: "connection 1 0" says that application 1 has
    // gone.
    void OnConnectionChanged(int appId, bool connected)
    {
        Record(QStringLiteral("connection %1 %2").arg(appId).arg(connected));
    }
    // An empty list still leaves an entry, "list " with its trailing blank, so it can be told from
    // no event at all.
    void OnFileList(const QStringList& files)
    {
        Record(QStringLiteral("list ") + files.join(QLatin1Char('|')));
    }
    void OnLocaleRequest(const QString& locale) { Record(QStringLiteral("locale ") + locale); }

private:
    // The slots above all come through here, so the thread is checked for each recorded event. The
    // interface thread is taken to be the one the application object lives in.
    void Record(const QString& event)
    {
        offInterfaceThread =
            offInterfaceThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        events.append(event);
    }
};

// The companion's handler: every message it receives, as "<name> <argument>".
class CompanionRecorder : public RudidIPC::RudidProtocolEventsHandler
{
public:
    // The files are joined by "|" and the flag follows as 1 or 0, so two files sent with false
    // read "ADD_FILES a|b 0".
    void OnAddFiles(const QStringList& files, bool flag) override
    {
        messages.append(QStringLiteral("ADD_FILES %1 %2").arg(files.join(QLatin1Char('|'))).arg(flag));
    }
    void OnChangedLocale(const QString& locale) override
    {
        messages.append(QStringLiteral("CHANGE_LOCALE ") + locale);
    }
    // Applications coming and going leave no entry, because the tests compare the whole message
    // list and these would upset it.
    void OnNewApplication(const QString&) override {}
    void OnApplicationQuit(const QString&) override {}
    void OnOpenFile(const QString& path) override { messages.append(QStringLiteral("OPEN_FILE ") + path); }
    void OnFileOpened(const QString& path) override
    {
        messages.append(QStringLiteral("FILE_OPENED ") + path);
    }
    void OnFileSaved(const QString& path) override { messages.append(QStringLiteral("FILE_SAVED ") + path); }
    void OnRemoveGPSInfo(const QString& path) override
    {
        messages.append(QStringLiteral("REMOVE_GPS_INFO ") + path);
    }

    QStringList messages;
};

// Four fields parted by colons. The controller takes the whole number at the head of the third, so
// "3.0" ends up as the 3 of "Zelbor Albivo 3".
const QString STARTED_FROM_ALBIVO = QStringLiteral("zelbor:albivo:3.0:albivo");

// Holds both ends of the link in one process: the controller under test and a companion with its
// own protocol object and recorder. SetUp makes neither end. A test calls MakeController and then
// ConnectCompanion, so it can prepare log capture or recorded names first.
class IPCControllerTest : public ::testing::Test
{
protected:
    // The runtime folder is redirected before the application or a link end exists, so that
    // nothing made later picks up the user's own folder and meets a real running program.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_files.isValid());
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_application = std::make_unique<App::Application>(m_arguments.argc(), m_arguments.argv());
        m_application->SetLookAndFeel(m_lookAndFeel);
        m_window = std::make_unique<QMainWindow>();
        m_application->SetMainWindow(m_window.get());
        m_probe = std::make_unique<BusProbe>();
        // Registered by plain pointer, so the recorder has to be taken out again in TearDown,
        // before it is destroyed.
        m_companionProtocol->RegisterEventHandler(&m_companionRecorder);
    }

    // Undoes SetUp from the outside in. Both link ends go first, so no message can reach the
    // recorder or the probe while they are being removed; the window goes before the application
    // that was handed its plain pointer; the environment is put back last.
    void TearDown() override
    {
        m_companion.reset();
        m_controller.reset();
        m_companionProtocol->UnregisterEventHandler(&m_companionRecorder);
        m_probe.reset();
        m_window.reset();
        m_application.reset();
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
    }

    // Separate from SetUp because the constructor already parses the string and may log a warning,
    // which some tests need to capture.
    void MakeController(const QString& startedFrom = STARTED_FROM_ALBIVO)
    {
        m_controller = std::make_unique<IPCController>(startedFrom, nullptr);
    }

    // The companion joins; both ends see each other.
    void ConnectCompanion()
    {
        // The second end takes the companion's application id and the protocol object whose
        // handler is the recorder, so whatever the controller sends ends up in
        // m_companionRecorder.
        m_companion =
            std::make_unique<App::IPCController>(nullptr, AppManager::CompareFunction(), QString(), nullptr,
                                                 m_companionProtocol, AppManager::APP_ALBIVO);
        // The two ends notice each other independently, so both views are awaited. With just one
        // of them checked, a test could send while the other side still counts as absent.
        ASSERT_TRUE(Wait([&] {
            return m_probe->CompanionConnected() && m_companion->IsConnected(AppManager::APP_GLIMMORA);
        }));
    }

    // Needs ConnectCompanion first, since m_companion is null until then.
    void SendFromCompanion(const QByteArray& message)
    {
        m_companion->SendIPCMessage(AppManager::APP_GLIMMORA, message, nullptr, nullptr);
    }

    // An image the editor opens, under a name with blanks and non-ASCII letters.
    QString Image(const QString& name) const
    {
        // Has to be a real picture, because the controller refuses files that merely carry an
        // image suffix. The pixels are filled because a new QImage is uninitialised, and save
        // picks the format from the suffix of the name.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // One time limit for all waits. The result is false when the condition has not come true by
    // then, so callers wrap it in an expectation.
    static bool Wait(const std::function<bool()>& condition)
    {
        return Testing::WaitForCondition(condition, 10000);
    }

    // A Qt application keeps referring to argc and argv while it lives, so they belong to the
    // fixture and outlast m_application.
    Testing::TestArguments m_arguments;
    std::shared_ptr<FakeLookAndFeel> m_lookAndFeel = std::make_shared<FakeLookAndFeel>();
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<BusProbe> m_probe;
    std::unique_ptr<IPCController> m_controller;
    std::shared_ptr<RudidIPC::RudidProtocol> m_companionProtocol =
        std::make_shared<RudidIPC::RudidProtocol>();
    CompanionRecorder m_companionRecorder;
    std::unique_ptr<App::IPCController> m_companion;
    QTemporaryDir m_files;

private:
    // Apart from m_files, so that what the link puts into its runtime folder never mixes with the
    // pictures of a test.
    QTemporaryDir m_runtime;
    QByteArray m_previousRuntime;
    std::unique_ptr<App::Application> m_application;
};

TEST_F(IPCControllerTest, RegistersItsBusChannelsInOrder)
{
    MakeController();
    // The signature is in the form SIGNAL and SLOT produce: a leading 2 marks a signal, which the
    // controller emits, and a leading 1 a slot, which it receives with.
    struct Expected
    {
        QString channel;
        const char* signature;
        bool flag;
    };
    // Compared index by index, so the order counts: five signals, then six slots. A channel added
    // to the controller needs its entry at the same place here. The flag is set for openFile
    // alone.
    const std::vector<Expected> expected = {
        {TirvaneInt::IObjectsConnectorID::OPEN_FILE, "2openFile(const QString&)", true},
        {TirvaneInt::IObjectsConnectorID::LOCALE_CHANGE_REQUEST, "2localeChangeRequest(const QString&)",
         false},
        {Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE,
         "2resetWorkspaceControllerCache(const std::string&)", false},
        {IPC::IObjectsConnectorID::CONNECTION_CHANGED, "2ipcConnectionChanged(int, bool)", false},
        {IPC::IObjectsConnectorID::SEND_FILE_LIST, "2sendFileList(const QStringList&)", false},
        {TirvaneInt::IObjectsConnectorID::SAVE_FILE_AFTER, "1OnFileSaved(const QString&)", false},
        {TirvaneInt::IObjectsConnectorID::AFTER_RESET_WORKSPACECONTROLLER,
         "1OnWorkspaceControllerReset(const std::weak_ptr<IWorkspaceController>&)", false},
        {TirvaneInt::IObjectsConnectorID::LOCALE_CHANGED, "1OnLocaleChanged()", false},
        {IPC::IObjectsConnectorID::CHECK_CONNECTION, "1OnCheckConnection(int, bool&)", false},
        {IPC::IObjectsConnectorID::SEND_FILE, "1OnSendFile(const QString&, const QString&)", false},
        {IPC::IObjectsConnectorID::REMOVE_GPS_INFO, "1OnRemoveGPSInfo(const QString&)", false},
    };
    const auto registrations = ObjectsConnector::registrationsOf(m_controller.get());
    // Stops the test on a different count, since the loop below would otherwise index past the
    // shorter list.
    ASSERT_EQ(registrations.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const Expected& e = expected[index];
        EXPECT_EQ(registrations[index].channel, e.channel) << index;
        // The leading digit is kept aside because it is not part of the signature. Normalising
        // drops const references, so "2openFile(const QString&)" is compared as
        // "2openFile(QString)".
        EXPECT_EQ(registrations[index].signature,
                  e.signature[0] + QMetaObject::normalizedSignature(e.signature + 1))
            << index;
        EXPECT_EQ(registrations[index].emitter, e.signature[0] == '2') << index;
        EXPECT_EQ(registrations[index].flag, e.flag) << index;
    }
}

TEST_F(IPCControllerTest, RecordsTheExecutableOfTheStartingApplicationAndLinksInAnyCase)
{
    struct Case
    {
        QString startedFrom;
        QString recorded;  // empty: a warning, nothing recorded
    };
    // The first two are accepted: blanks around the fields are ignored and 12.4.1 is cut to 12.
    // The rest are refused for a missing field, a version that is no number, another application,
    // or a name in the wrong case.
    const std::vector<Case> cases = {
        {STARTED_FROM_ALBIVO, QStringLiteral("Zelbor Albivo 3")},
        {QStringLiteral(" zelbor : albivo : 12.4.1 : albivo "), QStringLiteral("Zelbor Albivo 12")},
        {QStringLiteral("albivo"), QString()},
        {QStringLiteral("zelbor:albivo:three:albivo"), QString()},
        {QStringLiteral("zelbor:albivo"), QString()},
        {QStringLiteral("zelbor:lumina:3.0:lumina"), QString()},
        {QStringLiteral("zelbor:Albivo:3.0:Albivo"), QString()},
    };
    for (const Case& c : cases) {
        // The name is kept statically and outlives the controller, so each case starts from a
        // known value. Finding "before" afterwards proves that a refused string left it alone.
        AppManager::UpdateExecutableBaseName(AppManager::APP_ALBIVO, QStringLiteral("before"));
        // Begins before the controller is made, as the warning comes from its constructor. Being
        // local to the loop, it counts the lines of one case.
        Testing::LogCapture log;
        MakeController(c.startedFrom);
        const QString expected = c.recorded.isEmpty() ? QStringLiteral("before") : c.recorded;
        EXPECT_EQ(AppManager::GetExecutableBaseName(AppManager::APP_ALBIVO), expected)
            << c.startedFrom.toStdString();
        EXPECT_EQ(log.Lines(google::GLOG_WARNING).size(), c.recorded.isEmpty() ? 1u : 0u)
            << c.startedFrom.toStdString();

        // The link must come up for refused strings too: a bad start string costs the recorded
        // name, not the connection.
        ConnectCompanion();
        EXPECT_TRUE(Wait([&] { return m_probe->events.contains(QStringLiteral("connection 1 1")); }));
        // The probe outlives the pass, and a "connection 1 1" left over from this case would
        // satisfy the wait of the next one at once.
        m_probe->events.clear();
        m_companion.reset();
        // MakeController builds the new controller before the old one is released, so without this
        // reset two of them would be on the bus for a moment.
        m_controller.reset();
    }
}

TEST_F(IPCControllerTest, WithoutTheCompanionNothingIsSentOrLogged)
{
    MakeController();
    auto document = std::make_shared<Testing::WorkspaceControllerFake>();
    document->originalFileName = QStringLiteral("/photos/a.jpg");
    {
        Testing::LogCapture log;
        emit m_probe->fileSaved(QStringLiteral("/photos/a.jpg"));
        emit m_probe->sendFile(QStringLiteral("/photos/a.jpg"), QStringLiteral("/photos/b.jpg"));
        emit m_probe->removeGpsInfo(QStringLiteral("/photos/a.jpg"));
        // This document is alive and has a file name, so the missing companion is the one reason
        // for sending nothing.
        emit m_probe->documentReset(document);
        emit m_probe->localeChanged();
        EXPECT_FALSE(m_probe->CompanionConnected());
        EXPECT_TRUE(log.Lines(google::GLOG_WARNING).empty());
        EXPECT_TRUE(log.Lines(google::GLOG_ERROR).empty());
    }

    // Nothing was kept for later: the first message the companion gets is the one sent after it joined.
    ConnectCompanion();
    emit m_probe->fileSaved(QStringLiteral("/photos/after.jpg"));
    ASSERT_TRUE(Wait([&] { return !m_companionRecorder.messages.isEmpty(); }));
    // The whole list is compared, so an event held back from the block above would show up here
    // ahead of this message.
    EXPECT_EQ(m_companionRecorder.messages, QStringList{QStringLiteral("FILE_SAVED /photos/after.jpg")});
}

TEST_F(IPCControllerTest, EditorEventsReachTheCompanion)
{
    MakeController();
    ConnectCompanion();
    // Not awaited: by the time ConnectCompanion has seen the controller report the companion, the
    // change must already have been announced.
    EXPECT_TRUE(m_probe->events.contains(QStringLiteral("connection 1 1")));

    const QString saved = QString::fromUtf8("/home/jörg/My Photos/Фото 1.jpg");
    auto document = std::make_shared<Testing::WorkspaceControllerFake>();
    document->originalFileName = QStringLiteral("/photos/original.png");
    // The one owner is a temporary that dies at the end of this statement, so the pointer is
    // expired from the start, as for a document closed before its event is handled.
    std::weak_ptr<IWorkspaceController> expired = std::make_shared<Testing::WorkspaceControllerFake>();
    // Set ahead of localeChanged(), which carries no locale: the controller has to ask the look
    // and feel for it.
    m_lookAndFeel->locale = "pt_BR";

    emit m_probe->fileSaved(saved);
    emit m_probe->sendFile(saved, saved);
    emit m_probe->removeGpsInfo(QStringLiteral("/photos/gps.jpg"));
    emit m_probe->documentReset(document);
    // An expired document and, next, one that was never set: neither may lead to a FILE_OPENED
    // message.
    emit m_probe->documentReset(expired);
    emit m_probe->documentReset(std::weak_ptr<IWorkspaceController>());
    emit m_probe->localeChanged();
    // Marks the end. Messages arrive in the order they were sent, so once this one is there,
    // anything sent before it has arrived too, and a missing message is known to be missing and
    // not just late.
    emit m_probe->fileSaved(QStringLiteral("/end"));

    ASSERT_TRUE(
        Wait([&] { return m_companionRecorder.messages.contains(QStringLiteral("FILE_SAVED /end")); }));
    // Eight events give six messages, the two dead documents adding none. Both places of %1 are
    // filled by the one arg call, because the same path was sent as first and second file.
    EXPECT_EQ(
        m_companionRecorder.messages,
        (QStringList{QStringLiteral("FILE_SAVED ") + saved, QStringLiteral("ADD_FILES %1|%1 0").arg(saved),
                     QStringLiteral("REMOVE_GPS_INFO /photos/gps.jpg"),
                     QStringLiteral("FILE_OPENED /photos/original.png"),
                     QStringLiteral("CHANGE_LOCALE pt_BR"), QStringLiteral("FILE_SAVED /end")}));

    // The companion leaves.
    m_companion.reset();
    // The controller learns of the departure some time after the other end is destroyed, so this
    // is awaited before the direct question below.
    EXPECT_TRUE(Wait([&] { return m_probe->events.contains(QStringLiteral("connection 1 0")); }));
    EXPECT_FALSE(m_probe->CompanionConnected());
}

TEST_F(IPCControllerTest, CompanionMessagesBecomeBusEventsOnTheInterfaceThread)
{
    MakeController();
    ConnectCompanion();
    // Drops the connection event, so that the complete list can be compared at the end.
    m_probe->events.clear();
    // Two states at once, so that the last check can tell whether the window was brought back from
    // both.
    m_window->setWindowState(Qt::WindowMaximized | Qt::WindowFullScreen);
    // The same locale as in the first ChangeLocale message below, which must therefore pass
    // without a request.
    m_lookAndFeel->locale = "de_DE";
    const QString first = Image(QString::fromUtf8("Фото с пробелом.jpg"));
    const QString second = Image(QStringLiteral("second.png"));

    SendFromCompanion(m_companionProtocol->OpenFile(first));
    // The same files with both values of the flag, then no files: the flag makes no difference to
    // the bus event, and the empty list is passed on as well.
    SendFromCompanion(m_companionProtocol->AddFiles({first, second}, true));
    SendFromCompanion(m_companionProtocol->AddFiles({first, second}, false));
    SendFromCompanion(m_companionProtocol->AddFiles({}, false));
    SendFromCompanion(m_companionProtocol->ChangeLocale(QStringLiteral("de_DE")));
    // These three report what the companion did with a file. They are accepted without any bus
    // event.
    SendFromCompanion(m_companionProtocol->FileOpened(first));
    SendFromCompanion(m_companionProtocol->FileSaved(first));
    SendFromCompanion(m_companionProtocol->RemoveGPSInfo(first));
    // Differs from the current locale, so it does raise a request, and being the last message it
    // also marks the end.
    SendFromCompanion(m_companionProtocol->ChangeLocale(QStringLiteral("fr_FR")));

    ASSERT_TRUE(Wait([&] { return m_probe->events.contains(QStringLiteral("locale fr_FR")); }));
    // One OpenFile gives two events, with the cached document reset before the file is opened, so
    // that the file is read afresh. The list of nine messages shrinks to six events.
    EXPECT_EQ(m_probe->events, (QStringList{QStringLiteral("reset ") + first, QStringLiteral("open ") + first,
                                            QStringLiteral("list %1|%2").arg(first, second),
                                            QStringLiteral("list %1|%2").arg(first, second),
                                            QStringLiteral("list "), QStringLiteral("locale fr_FR")}));
    EXPECT_FALSE(m_probe->offInterfaceThread);
    // An exact comparison: the window is active and neither maximized nor full screen any more. It
    // is awaited because a window state can change later than the bus events arrive.
    EXPECT_TRUE(Wait([&] { return m_window->windowState() == Qt::WindowActive; }));
}

TEST_F(IPCControllerTest, PathsTheEditorCannotOpenAreDroppedWithAWarning)
{
    MakeController();
    ConnectCompanion();
    m_probe->events.clear();
    // The one file here that may pass. It goes at the end of the mixed list, after all the refused
    // paths.
    const QString image = Image(QStringLiteral("photo.jpg"));
    QFile text(m_files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    // A fitting suffix over the wrong content, which shows that the file itself is looked at and
    // not just its name.
    QFile fake(m_files.filePath(QStringLiteral("fake.jpg")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a jpeg either");
    fake.close();
    // A folder whose name ends like a picture's: it exists and its suffix fits, yet it is no file.
    ASSERT_TRUE(QDir(m_files.path()).mkdir(QStringLiteral("folder.jpg")));
    // One way to fail for each kind of path: empty, relative, missing, not an image by name, not
    // an image by content, and a folder.
    const QStringList refused = {
        QString(),
        QStringLiteral("photo.jpg"),
        QDir(m_files.path()).relativeFilePath(image),
        m_files.filePath(QStringLiteral("missing.jpg")),
        text.fileName(),
        fake.fileName(),
        m_files.filePath(QStringLiteral("folder.jpg")),
    };

    Testing::LogCapture log;
    for (const QString& path : refused)
        SendFromCompanion(m_companionProtocol->OpenFile(path));
    // With nothing left after the check, no list event is raised at all, unlike for a list that
    // was sent empty.
    SendFromCompanion(m_companionProtocol->AddFiles(refused, true));
    SendFromCompanion(m_companionProtocol->AddFiles(QStringList(refused) << image, false));
    SendFromCompanion(m_companionProtocol->ChangeLocale(QStringLiteral("end")));

    ASSERT_TRUE(Wait([&] { return m_probe->events.contains(QStringLiteral("locale end")); }));
    EXPECT_EQ(m_probe->events, (QStringList{QStringLiteral("list ") + image, QStringLiteral("locale end")}));
    // Each of the seven OpenFile messages warns once, and each of the two AddFiles messages warns
    // once for its whole list: 7 + 2 = 9.
    EXPECT_EQ(log.Lines(google::GLOG_WARNING).size(), static_cast<std::size_t>(refused.size()) + 2);
}

TEST_F(IPCControllerTest, ConnectionIdsTheDirectoryDoesNotKnowAreOnlyLogged)
{
    MakeController();
    Testing::LogCapture log;
    // Called directly, as a link end would report it, so no companion is needed. An unknown name
    // and an empty one are each logged once and raise no event, whether they come or go.
    m_controller->OnChangeConnection(QStringLiteral("nobody"), true);
    m_controller->OnChangeConnection(QString(), false);
    EXPECT_TRUE(m_probe->events.isEmpty());
    EXPECT_EQ(log.Lines(google::GLOG_WARNING).size(), 2u);

    // Known names are turned into their numbers, 1 for "albivo" and 0 for "glimmora", followed by
    // the state, and are announced even though no link was ever made.
    m_controller->OnChangeConnection(QStringLiteral("albivo"), false);
    m_controller->OnChangeConnection(QStringLiteral("glimmora"), true);
    EXPECT_EQ(m_probe->events,
              (QStringList{QStringLiteral("connection 1 0"), QStringLiteral("connection 0 1")}));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "IPCControllerTest.moc"
