/*
 * Holds the application's shared services and runs its start, quit and session bookkeeping. The
 * setters put managers into Impl and the getters hand them out, some with a fallback when none was
 * set. Supplying a settings manager creates the session tracker, from which launch type, days
 * passed and crashed sessions are answered. Customization should be set before the settings,
 * because the tracker takes its version from it and its folder depends on the application names.
 * Start() acts once, and both its notification and a quit request are delivered through the event
 * loop.
 */
#include <AppFrame/Application/Application.h>

#include <AppFrame/Application/ISplash.h>
#include <AppFrame/Application/RestartApplication.h>
#include <AppFrame/Application/SessionTracker.h>
#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/ExternalStimulus/IGateway.h>
#include <AppFrame/Links/LinksManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace Zelbor {
namespace App {

namespace {

// The preference under which the configure sequence keeps the theme.
const std::string THEME_KEY = "theme";
const int THANK_FOR_INSTALL_URL = 44;
const int THANK_FOR_REINSTALL_URL = 45;

}  // namespace

// One day is 86,400,000 ms, which fits a 32-bit int.
const int Application::AUTO_UPDATE_INTERVAL_MS = 24 * 60 * 60 * 1000;

// Registered with the look-and-feel manager by plain pointer, so it must be removed there before
// it is destroyed. It stores a changed theme; a changed locale is not stored here.
class Application::Impl : public ILookAndFeelObserver
{
public:
    explicit Impl(Application& owner) : m_owner(owner) {}

    void OnLocaleChanged(const std::string& /*locale*/) override {}
    void OnThemeChanged(const std::string& theme) override
    {
        // The getter falls back to the general settings; with neither store set, the theme is not
        // saved.
        if (const auto store = m_owner.GetProductSettingsManager())
            store->SetString(THEME_KEY, theme);
    }

    Application& m_owner;
    std::shared_ptr<ICustomizationManager> customization;
    std::shared_ptr<ExternalStimulus::IGateway> gateway;
    std::shared_ptr<ISettingsManager> settings;
    std::shared_ptr<ISettingsManager> productSettings;
    std::shared_ptr<ISettingsManager> mailSettings;
    std::shared_ptr<ISplash> splash;
    std::shared_ptr<ILookAndFeelManager> lookAndFeel;
    // Created up front so that GetUrl() and OnStart() can use it without a null check, even if no
    // customization is ever set.
    std::shared_ptr<ILinksManager> links = std::make_shared<LinksManager>();
    // Kept as an object: while the window is destroyed its main-window part is gone before the
    // pointer clears, and the widgets it destroys still ask for it.
    QPointer<QObject> mainWindow;
    std::unique_ptr<SessionTracker> session;
    // Made before any settings exist, so SessionId() has an answer early. The same id is later
    // handed to the tracker.
    std::string sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    QTimer autoUpdateTimer;
    bool started = false;
    bool quitRequested = false;
    int quitStatus = 0;
};

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_impl(std::make_unique<Impl>(*this))
{
    m_impl->autoUpdateTimer.setInterval(AUTO_UPDATE_INTERVAL_MS);
    connect(&m_impl->autoUpdateTimer, &QTimer::timeout, this, &Application::AutoUpdateCheckRequested);
}

Application::~Application()
{
    m_impl->autoUpdateTimer.stop();
    // Impl is still alive here, so the manager is left with no dangling observer.
    if (m_impl->lookAndFeel)
        m_impl->lookAndFeel->RemoveObserver(m_impl.get());
    // Takes the session off the open list; a session left there is counted as crashed at a later
    // start.
    if (m_impl->session)
        m_impl->session->End();
}

bool Application::CheckRunnedInstaller()
{
    return false;
}

QList<QCommandLineOption> Application::GetAdditionalTestOptions() const
{
    return {};
}

void Application::TryToRestart(Enums::WorkingMode mode, const QString& text)
{
    RestartApplication(mode, QPixmap(), text);
}

bool Application::NeedOpenUrlThankForInstall() const
{
    return false;
}

void Application::Start()
{
    if (m_impl->started)
        return;
    // Set before OnStart() so that a nested Start() returns at once and a splash set from then on
    // is not shown.
    m_impl->started = true;
    OnStart();
}

bool Application::IsStarted() const
{
    return m_impl->started;
}

void Application::OnStart()
{
    VLOG(30) << "Application starts";
    if (m_impl->splash)
        m_impl->splash->Hide();
    // Launch types other than a new version take the install address, including the ordinary type
    // reported when there is no session.
    if (NeedOpenUrlThankForInstall())
        GetLinksManager()->OpenUrl(GetLaunchType() == SessionTracker::LAUNCH_NEW_VERSION
                                       ? THANK_FOR_REINSTALL_URL
                                       : THANK_FOR_INSTALL_URL);
    // The first automatic check is requested a full interval after the start, not immediately.
    m_impl->autoUpdateTimer.start();
    RunInEventLoop([this]() { emit ApplicationStarted(); });
}

void Application::TryToQuit(int status)
{
    // While a request is pending, further ones are ignored, so the first status wins: TryToQuit(3)
    // followed by TryToQuit(0) exits with 3.
    if (m_impl->quitRequested)
        return;
    m_impl->quitRequested = true;
    m_impl->quitStatus = status;
    // exit() has no effect on a loop that is not yet running, so a quit requested before exec()
    // has to wait for it.
    RunInEventLoop([this]() {
        // Cleared first so that a new request is accepted if the event loop is run again.
        m_impl->quitRequested = false;
        exit(m_impl->quitStatus);
    });
}

// Defers the action even when a loop is already running, so callers return before it runs. Having
// this object as context drops the call if the application is destroyed first.
void Application::RunInEventLoop(const std::function<void()>& action)
{
    // A posted call that finds no event loop running (events processed before exec) posts itself
    // again, so it runs in the loop that exec starts.
    QTimer::singleShot(0, this, [this, action]() {
        if (QThread::currentThread()->loopLevel() == 0) {
            RunInEventLoop(action);
            return;
        }
        action();
    });
}

void Application::SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager, bool applyNames)
{
    m_impl->customization = std::move(manager);
    const auto& customization = m_impl->customization;
    const auto reader = customization ? customization->GetReader() : nullptr;
    // The links manager is replaced, not updated: a pointer obtained earlier from
    // GetLinksManager() keeps the old addresses. Without a reader the new one starts with an empty
    // address map.
    m_impl->links = std::make_shared<LinksManager>(reader ? LinksManager::ReadAddresses(*reader)
                                                          : std::map<std::string, QString>());
    if (customization && applyNames) {
        const QString organization = QString::fromStdString(customization->GetOrganizationName());
        const QString name = QString::fromStdString(customization->GetApplicationName());
        // Empty names are skipped so that the values Qt already has stay in place.
        if (!organization.isEmpty())
            setOrganizationName(organization);
        if (!name.isEmpty())
            setApplicationName(name);
        setApplicationVersion(QString::fromStdString(customization->GetProductFullVersion()));
    }
}

void Application::SetExternalStimulusGateway(std::shared_ptr<ExternalStimulus::IGateway> gateway)
{
    m_impl->gateway = std::move(gateway);
}

void Application::SetSettingsManager(std::shared_ptr<ISettingsManager> manager)
{
    m_impl->settings = std::move(manager);
    // Only the first non-null manager starts a session. A later one replaces the general settings,
    // but the tracker keeps writing to the store it was given.
    if (m_impl->settings && !m_impl->session) {
        // Qt builds this path from the organization and application names, so they must be final
        // by now; instances with different names would not see each other's lock files.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        const Core::Version version =
            m_impl->customization ? m_impl->customization->GetProductVersion() : Core::Version();
        m_impl->session = std::make_unique<SessionTracker>(
            m_impl->settings, QDir(folder).filePath(QStringLiteral("sessions")), version, m_impl->sessionId);
    }
}

void Application::SetProductSettingsManager(std::shared_ptr<ISettingsManager> manager)
{
    m_impl->productSettings = std::move(manager);
}

void Application::SetMailSettingsManager(std::shared_ptr<ISettingsManager> manager)
{
    m_impl->mailSettings = std::move(manager);
}

void Application::SetSplash(std::shared_ptr<ISplash> splash)
{
    m_impl->splash = std::move(splash);
    if (m_impl->splash && !m_impl->started)
        m_impl->splash->Show();
}

void Application::SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager)
{
    // Detaches from the old manager first; otherwise its theme changes would still be written to
    // the settings.
    if (m_impl->lookAndFeel)
        m_impl->lookAndFeel->RemoveObserver(m_impl.get());
    m_impl->lookAndFeel = std::move(manager);
    if (m_impl->lookAndFeel)
        m_impl->lookAndFeel->AddObserver(m_impl.get());
}

void Application::SetMainWindow(QMainWindow* window)
{
    m_impl->mainWindow = window;
}

std::shared_ptr<ICustomizationManager> Application::GetCustomizationManager() const
{
    return m_impl->customization;
}

std::shared_ptr<ExternalStimulus::IGateway> Application::GetExternalStimulusGateway() const
{
    return m_impl->gateway;
}

std::shared_ptr<ISettingsManager> Application::GetSettingsManager() const
{
    return m_impl->settings;
}

std::shared_ptr<ISettingsManager> Application::GetProductSettingsManager() const
{
    // Product settings are optional, and callers get the general ones in their place. The result
    // is null if neither was set.
    return m_impl->productSettings ? m_impl->productSettings : m_impl->settings;
}

std::shared_ptr<ISettingsManager> Application::GetMailSettingsManager() const
{
    // Unlike the product settings, these have no fallback, so callers get null until a manager is
    // set.
    return m_impl->mailSettings;
}

std::shared_ptr<ILookAndFeelManager> Application::GetLookAndFeel() const
{
    return m_impl->lookAndFeel;
}

std::shared_ptr<ILinksManager> Application::GetLinksManager() const
{
    return m_impl->links;
}

QMainWindow* Application::GetMainWindow() const
{
    // No main window any more once its destruction has begun.
    return qobject_cast<QMainWindow*>(m_impl->mainWindow.data());
}

QString Application::GetUrl(int key) const
{
    return m_impl->links->GetUrl(key);
}

QString Application::GetUrl(const std::string& key) const
{
    return m_impl->links->GetUrl(key);
}

QString Application::ApplicationName() const
{
    const std::string name =
        m_impl->customization ? m_impl->customization->GetApplicationName() : std::string();
    // The customized name wins over the one Qt holds, even if it was never applied to Qt.
    return name.empty() ? applicationName() : QString::fromStdString(name);
}

QString Application::GetProductNameAbout() const
{
    const std::string name =
        m_impl->customization ? m_impl->customization->GetProductNameAbout() : std::string();
    // Falls back in two steps: the customized About name, then ApplicationName() with its own
    // fallback.
    return name.empty() ? ApplicationName() : QString::fromStdString(name);
}

QString Application::GetApplicationTemporaryFilesDir() const
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = QDir(cache).filePath(QStringLiteral("Temp"));
    if (!QDir(folder).exists()) {
        // Access is limited to the owner only when the folder is created here; an existing folder
        // keeps its permissions. If creation fails, the path is still returned, so callers must
        // expect file operations in it to fail.
        if (QDir().mkpath(folder))
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            LOG(WARNING) << "Cannot create the folder " << folder.toStdString();
    }
    return QDir::toNativeSeparators(folder);
}

bool Application::IsFirstLaunch() const
{
    return GetLaunchType() == SessionTracker::LAUNCH_FIRST;
}

int Application::GetLaunchType() const
{
    // Before a session exists the launch counts as ordinary, so IsFirstLaunch() is false until the
    // settings are set.
    return m_impl->session ? m_impl->session->GetLaunchType() : SessionTracker::LAUNCH_ORDINARY;
}

int Application::GetDaysPassed() const
{
    return m_impl->session ? m_impl->session->GetDaysPassed() : 0;
}

bool Application::HasUnreportedCrash() const
{
    // The crashed sessions are collected once, when the tracker is built, so the answer does not
    // change during the run.
    return m_impl->session && !m_impl->session->GetCrashedSessions().empty();
}

std::string Application::SessionId() const
{
    // The tracker's id takes precedence because it replaces an id that is not in the expected
    // form.
    return m_impl->session ? m_impl->session->SessionId() : m_impl->sessionId;
}

std::vector<std::string> Application::GetCrashedSessions() const
{
    return m_impl->session ? m_impl->session->GetCrashedSessions() : std::vector<std::string>();
}

}  // namespace App
}  // namespace Zelbor
