/*
 * Drives a real application object, and the session tracker and gateway behind it, through starts,
 * restarts, crashes and clean ends. The application tests hand managers to the object through its
 * setters, then call Start() and, where quitting matters, run the event loop, whose result 0 means
 * that it was asked to quit. State passes from one run to the next through settings stores of the
 * same name, so a test imitates a later launch by making a second application or tracker over the
 * same store. One application object must be gone before the next is made.
 */
#include <AppFrame/Application/Application.h>
#include <AppFrame/Application/ISplash.h>
#include <AppFrame/Application/RestartApplication.h>
#include <AppFrame/Application/SessionTracker.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/ExternalStimulus/Gateway.h>
#include <AppFrame/GlSetup/OglManager.h>
#include <AppFrame/Links/LinksManager.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>
#include <AppFrame/Settings/SettingsManager.h>

#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

// Each call makes a new manager object, yet managers of the same name see the same saved values.
// The tests of repeated launches depend on this.
std::shared_ptr<SettingsManager> Store(const char* name)
{
    return std::make_shared<SettingsManager>(QString::fromLatin1(name), QStringLiteral("Zelbor"));
}

// A customization file of the given product version with a few links.
std::shared_ptr<CustomizationManager> Customization(const QTemporaryDir& folder, const char* version)
{
    // The version is part of the file name, so editions 1.0 and 1.1 can lie side by side in one
    // folder. A second call with the same version overwrites the first file.
    const QString path = folder.filePath(QStringLiteral("edition-%1.ini").arg(QString::fromLatin1(version)));
    QFile file(path);
    // ASSERT_TRUE returns without a value and so does not compile in a function that returns one.
    // A failed open marks the test as failed and the code goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("GetOrganizationName=Zelbor\nGetProductName=Glimmora\nGetApplicationName=Glimmora\n");
    file.write("GetProductNameAbout=Zelbor Glimmora for Linux\nGetProductVersion=");
    file.write(version);
    // The general facts have to be written before this header, because a key that follows it
    // belongs to the Links section.
    file.write("\n[Links]\nHELP_URL_menu=https://help.example.org/\n");
    file.write("THANK_FOR_INSTALL_URL=https://example.org/thanks\n");
    // Closing flushes the text to disk before the manager below reads the file by its path.
    file.close();
    return std::make_shared<CustomizationManager>(ioPath(path.toStdString()));
}

// Counts the calls to Show() and Hide(), so a test can tell which step of the application caused
// each one. The status calls have no effect.
class RecordingSplash : public ISplash
{
public:
    void Show() override { ++shown; }
    void Hide() override { ++hidden; }
    void UpdateStatus(const std::string&) override {}
    void SetStatusColor(const QColor&) override {}
    void SetStatusFont(const QFont&) override {}

    int shown = 0;
    int hidden = 0;
};

// The members are built in this order and destroyed in reverse, so the user folders are in place
// before the application is made and remain until it is gone.
class ApplicationTest : public ::testing::Test
{
protected:
    Testing::ScopedUserFolders m_folders;
    QTemporaryDir m_editions;
    Testing::ApplicationHolder<> m_application;
};

// The order of the steps matters: links are asked for before and after the customization arrives,
// the product store before and after it is set, and the splash before and after Start().
TEST_F(ApplicationTest, GettersReturnWhatWasSetAndTheProductStoreFallsBackToTheMainOne)
{
    Application& application = *m_application;
    EXPECT_TRUE(application.GetLinksManager());  // usable before any customization
    EXPECT_TRUE(application.GetUrl(31).isEmpty());

    const auto customization = Customization(m_editions, "2.1.0");
    const auto main = Store("Glimmora");
    const auto mail = Store("Mail");
    const auto gateway = std::make_shared<ExternalStimulus::Gateway>();
    const auto splash = std::make_shared<RecordingSplash>();
    const auto lookAndFeel = std::make_shared<LookAndFeelManager>(
        ioPath(), "ThemeName", std::list<std::string>(), std::list<std::string>());
    application.SetCustomizationManager(customization, true);
    application.SetExternalStimulusGateway(gateway);
    application.SetSettingsManager(main);
    application.SetMailSettingsManager(mail);
    application.SetSplash(splash);
    application.SetLookAndFeel(lookAndFeel);

    EXPECT_EQ(application.GetCustomizationManager(), customization);
    EXPECT_EQ(application.GetExternalStimulusGateway(), gateway);
    EXPECT_EQ(application.GetSettingsManager(), main);
    // No product store has been set yet, so the main store is returned. After
    // SetProductSettingsManager() the same getter returns the product store.
    EXPECT_EQ(application.GetProductSettingsManager(), main);
    EXPECT_EQ(application.GetMailSettingsManager(), mail);
    EXPECT_EQ(application.GetLookAndFeel(), lookAndFeel);
    // SetSplash() itself shows the splash, as Start() has not been called at this point.
    EXPECT_EQ(splash->shown, 1);

    const auto product = Store("GlimmoraProduct");
    application.SetProductSettingsManager(product);
    EXPECT_EQ(application.GetProductSettingsManager(), product);

    EXPECT_EQ(application.GetUrl(31), QStringLiteral("https://help.example.org/"));
    EXPECT_EQ(application.GetUrl(std::string("HELP_URL_menu")), QStringLiteral("https://help.example.org/"));
    EXPECT_EQ(application.ApplicationName(), QStringLiteral("Glimmora"));
    EXPECT_EQ(application.GetProductNameAbout(), QStringLiteral("Zelbor Glimmora for Linux"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Zelbor"));
    // The version is padded to four parts, so 2.1.0 in the file is read back as 2.1.0.0.
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("2.1.0.0"));

    auto window = std::make_unique<QMainWindow>();
    application.SetMainWindow(window.get());
    EXPECT_EQ(application.GetMainWindow(), window.get());
    window.reset();
    // The application does not own the window and must forget it when someone else destroys it, or
    // the getter would return a dangling pointer.
    EXPECT_EQ(application.GetMainWindow(), nullptr);

    // The widgets a closing main window destroys (a tip watching it, a panel) ask for the main
    // window while it is taken apart: there is none by then.
    window = std::make_unique<QMainWindow>();
    application.SetMainWindow(window.get());
    // As a child of the window, this widget is deleted by the window's destructor, and its
    // destroyed signal is emitted in the middle of that.
    auto* child = new QWidget(window.get());
    bool askedWhileClosing = false;
    // Starts as the live window, so the null expected below can only have come from the getter
    // called inside the handler.
    QMainWindow* seenWhileClosing = window.get();
    QObject::connect(child, &QObject::destroyed, [&]() {
        askedWhileClosing = true;
        seenWhileClosing = application.GetMainWindow();
    });
    window.reset();
    EXPECT_TRUE(askedWhileClosing);
    EXPECT_EQ(seenWhileClosing, nullptr);

    // No event loop runs in this test, so the splash has to be hidden by Start() directly and not
    // by a queued event.
    application.Start();
    EXPECT_EQ(splash->hidden, 1);
}

// The handler both counts the signal and ends the loop. If the signal never came, the watchdog
// would end the loop with 99 instead of 0.
TEST_F(ApplicationTest, ApplicationStartedFiresOnceAfterTheEventLoopStartsAndTryToQuitEndsIt)
{
    Application& application = *m_application;
    int started = 0;
    QObject::connect(&application, &Application::ApplicationStarted, [&]() {
        ++started;
        application.TryToQuit();
    });

    EXPECT_FALSE(application.IsStarted());
    application.Start();
    // The second call must change nothing: the signal is still expected once, not twice.
    application.Start();
    EXPECT_TRUE(application.IsStarted());
    QCoreApplication::processEvents();  // events handled before exec do not count as the loop
    EXPECT_EQ(started, 0);

    EXPECT_EQ(Testing::RunEventLoop(application), 0);
    EXPECT_EQ(started, 1);
}

// Qt ignores a quit made while no event loop is running, so TryToQuit() has to remember the
// request until exec() begins.
TEST_F(ApplicationTest, AQuitRequestedBeforeTheEventLoopRunsIsNotLost)
{
    Application& application = *m_application;
    application.Start();
    application.TryToQuit();
    // A quit that was merely queued as an event would be used up here, before the real loop
    // starts, and the loop would then run until the watchdog ends it.
    QCoreApplication::processEvents();
    EXPECT_EQ(Testing::RunEventLoop(application), 0);
}

// Three runs share the Glimmora store: the first gives launch type 1, the second with the same
// version 1.0 gives 0, and the third with version 1.1 gives 2.
TEST_F(ApplicationTest, FirstRunHasLaunchTypeOneAndTheNextRunDoesNot)
{
    auto customization = Customization(m_editions, "1.0");
    m_application->SetCustomizationManager(customization, true);
    m_application->SetSettingsManager(Store("Glimmora"));
    EXPECT_TRUE(m_application->IsFirstLaunch());
    EXPECT_EQ(m_application->GetLaunchType(), 1);
    EXPECT_EQ(m_application->GetDaysPassed(), 0);
    // Copied into a string because the application that supplied it is destroyed on the next line.
    const std::string firstSession = m_application->SessionId();
    m_application.Reset();  // ends the run cleanly

    Testing::ApplicationHolder<> second;
    second->SetCustomizationManager(customization, true);
    second->SetSettingsManager(Store("Glimmora"));
    EXPECT_FALSE(second->IsFirstLaunch());
    EXPECT_EQ(second->GetLaunchType(), 0);
    // The first run ended through its destructor, which counts as a clean end, so it is not listed
    // as a crash.
    EXPECT_FALSE(second->HasUnreportedCrash());
    EXPECT_TRUE(second->GetCrashedSessions().empty());
    EXPECT_NE(second->SessionId(), firstSession);
    second.Reset();

    Testing::ApplicationHolder<> updated;
    updated->SetCustomizationManager(Customization(m_editions, "1.1"), true);
    updated->SetSettingsManager(Store("Glimmora"));
    EXPECT_EQ(updated->GetLaunchType(), 2);
}

TEST_F(ApplicationTest, TheTemporaryFilesFolderIsPrivateToTheUser)
{
    const QString folder = m_application->GetApplicationTemporaryFilesDir();
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(folder.startsWith(m_folders.Path("XDG_CACHE_HOME")));
    // The mask keeps just the read and write bits of group and others. Mode 0700 leaves nothing
    // and passes, while 0755 would leave the two read bits and fail.
    EXPECT_EQ(
        info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
}

// No separate product store is set, so the product store is the main one, and the theme is looked
// up there.
TEST_F(ApplicationTest, AThemeChosenLaterIsKeptInTheProductStore)
{
    const auto store = Store("Glimmora");
    const auto lookAndFeel = std::make_shared<LookAndFeelManager>(
        ioPath(), "ThemeName", std::list<std::string>{"Application"}, std::list<std::string>());
    m_application->SetSettingsManager(store);
    m_application->SetLookAndFeel(lookAndFeel);
    // The theme is applied on the manager itself, not through the application, so the value can
    // reach the store only if the application follows the manager's changes.
    lookAndFeel->ApplyTheme("Light");
    EXPECT_EQ(store->GetString("theme", ""), "Light");
}

// Overrides the hook that Start() consults. Its answer depends on the launch type, so the settings
// manager has to be set before Start().
class ThankingApplication : public Application
{
public:
    using Application::Application;
    bool NeedOpenUrlThankForInstall() const override { return IsFirstLaunch(); }
};

TEST_F(ApplicationTest, TheThankYouPageOpensAtStartWhenTheHookAsks)
{
    // The fixture has already made an application, and it must be destroyed before one of another
    // type can be built.
    m_application.Reset();
    Testing::ApplicationHolder<ThankingApplication> application;
    application->SetCustomizationManager(Customization(m_editions, "1.0"), true);
    application->SetSettingsManager(Store("Glimmora"));
    std::vector<QUrl> opened;
    // SetUrlOpener() belongs to the concrete class, hence the cast. The opener is replaced before
    // Start(), so the address is recorded and no browser is opened.
    std::dynamic_pointer_cast<LinksManager>(application->GetLinksManager())
        ->SetUrlOpener([&](const QUrl& url) {
            opened.push_back(url);
            return true;
        });

    application->Start();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/thanks")));
}

TEST_F(ApplicationTest, RestartStartsTheSameProgramWithItsArgumentsAndQuits)
{
    QString program;
    QStringList arguments;
    // The launcher is shared by the whole process. This one refers to local variables of the test,
    // so the previous one has to be put back before they go out of scope.
    const ProcessLauncher previous = SetProcessLauncher([&](const QString& path, const QStringList& args) {
        program = path;
        arguments = args;
        return true;
    });
    m_application->TryToRestart(Enums::WORKING_MODE_NORMAL, QStringLiteral("language changed"));
    SetProcessLauncher(previous);

    EXPECT_EQ(program, QCoreApplication::applicationFilePath());
    // mid(1) drops the program name. The holder passes one argument, the name itself, so the
    // expected list is empty here.
    EXPECT_EQ(arguments, QCoreApplication::arguments().mid(1));
    EXPECT_EQ(Testing::RunEventLoop(*m_application), 0);  // the restart asked the running one to quit
}

TEST_F(ApplicationTest, ARestartWhoseProgramDoesNotStartReportsIt)
{
    // Stands in for a program that cannot be started: the launcher answers false, and
    // RestartApplication() has to pass that on to its caller.
    const ProcessLauncher previous =
        SetProcessLauncher([](const QString&, const QStringList&) { return false; });
    EXPECT_FALSE(RestartApplication(Enums::WORKING_MODE_NORMAL, QPixmap(), QString()));
    SetProcessLauncher(previous);
}

TEST_F(ApplicationTest, OpenGlSetUpToleratesASystemWithoutOpenGl)
{
    auto& manager = Ogl::OglManager::GetInstance();
    const bool available = manager.Initialize(nullptr);
    // The test passes with or without OpenGL: the major version must be above zero exactly when
    // Initialize() succeeded.
    EXPECT_EQ(manager.GetOglVersion().Major() > 0, available);
    EXPECT_EQ(manager.Initialize(nullptr), available);
    manager.Deinitialize();
    // A repeated call must be harmless. Since the manager is a single shared instance, this also
    // leaves it with a default version for whoever uses it next.
    manager.Deinitialize();
    EXPECT_EQ(manager.GetOglVersion(), Core::Version());
}

// Tests the tracker without an application object. Every tracker made by Run() gets the same store
// and lock folder, so they act as successive or parallel runs of one program.
class SessionTrackerTest : public ::testing::Test
{
protected:
    std::unique_ptr<SessionTracker> Run(const Core::Version& version = Core::Version(1))
    {
        return std::make_unique<SessionTracker>(m_store, m_locks.path(), version);
    }

    Testing::ScopedUserFolders m_folders;
    QTemporaryDir m_locks;
    // Declared after the user folders, so the store is created when they are already in place.
    std::shared_ptr<SettingsManager> m_store = Store("Glimmora");
};

TEST_F(SessionTrackerTest, ARunThatDidNotEndCleanlyIsReportedOnceAtTheNextStart)
{
    std::string crashed;
    {
        auto first = Run();
        EXPECT_EQ(first->GetLaunchType(), SessionTracker::LAUNCH_FIRST);
        crashed = first->SessionId();
    }  // destroyed without End(), as a crash would leave it

    auto second = Run();
    EXPECT_EQ(second->GetLaunchType(), SessionTracker::LAUNCH_ORDINARY);
    EXPECT_EQ(second->GetCrashedSessions(), std::vector<std::string>{crashed});
    // Without End() the second run would itself be reported by the third, just as the first one
    // was.
    second->End();

    const auto third = Run();
    EXPECT_TRUE(third->GetCrashedSessions().empty());
}

// Both trackers are alive at once. The first is still open in the shared store, and the second
// must tell this from a run that died.
TEST_F(SessionTrackerTest, ARunThatIsStillGoingIsNotTakenForACrash)
{
    auto running = Run();
    const auto another = Run();
    EXPECT_TRUE(another->GetCrashedSessions().empty());
    running->End();
}

TEST_F(SessionTrackerTest, ForeignEntriesInTheSessionListNameNoFileAndAreDropped)
{
    // The list is separated by semicolons. The first entry would lead out of the lock folder if it
    // were used as a file name, and the second does not have the form of an id.
    m_store->SetString("OpenSessions", "../../outside;not-an-id");
    const auto tracker = Run();
    EXPECT_TRUE(tracker->GetCrashedSessions().empty());
    // After the start the list holds the new run's own id and neither of the two foreign entries.
    EXPECT_EQ(m_store->GetString("OpenSessions", ""), tracker->SessionId());
}

TEST_F(SessionTrackerTest, TheFirstStartDateGivesTheDaysPassed)
{
    // The date is saved in UTC as ISO text. Its presence alone makes the run an ordinary one,
    // although the store knows of no earlier session.
    m_store->SetString(ISettingsManager::KEY_FIRST_START_DATE,
                       QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODate).toStdString());
    const auto tracker = Run();
    EXPECT_EQ(tracker->GetLaunchType(), SessionTracker::LAUNCH_ORDINARY);
    EXPECT_EQ(tracker->GetDaysPassed(), 30);
}

TEST(GatewayTest, AStimulusWaitsForItsFirstAnswer)
{
    ExternalStimulus::Gateway gateway;
    std::vector<std::string> calls;
    EXPECT_FALSE(gateway.Stimulate("open"));
    gateway.Register("open", [&]() { calls.push_back("first"); });
    gateway.Register("open", [&]() { calls.push_back("second"); });
    EXPECT_TRUE(gateway.Stimulate("open"));
    // The early stimulus is delivered as soon as the first handler registers and is then used up,
    // so the second handler gets nothing on registering. The later stimulus calls both in the
    // order of registration: first, then first and second.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
