#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Application/WorkingMode.h>

#include <QApplication>
#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMainWindow;

namespace Zelbor {
namespace ExternalStimulus {
class IGateway;
}  // namespace ExternalStimulus

namespace App {

class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;
class ISettingsManager;
class ISplash;

// The application frame: the program's QApplication and the managers the configure sequence hands it.
//
// Managers. Each setter is meant to be called once, before the getters are used; a getter returns
// what its setter was given (nothing before). GetProductSettingsManager gives the main store when no
// product store was set. GetLinksManager is never empty: its addresses are those of the customization
// file (section "Links") once a customization manager is set, none before.
//
// Runs. Setting the main store starts this run's session record (SessionTracker, lock files in the
// application's local data folder under "sessions"): the launch type, the days since the first start
// and the sessions that did not end cleanly come from it. Destroying the application ends the session
// cleanly. Without a main store the launch is ordinary and nothing crashed.
//
// Start. Start() runs once (later calls do nothing): it hides the splash, opens the thank-you page of
// the installation when NeedOpenUrlThankForInstall() says so, starts the daily
// AutoUpdateCheckRequested and, once an event loop runs, emits ApplicationStarted. TryToQuit() ends the
// event loop with the status given (0 by default); asked before the loop runs, it ends the loop as soon
// as it starts. Of several requests before the loop ends, the first status holds.
//
// The theme chosen from the look-and-feel manager is kept in the product store under "theme".
class APPFRAME_EXPORT Application : public QApplication
{
    Q_OBJECT

public:
    // The interval of AutoUpdateCheckRequested after the start.
    static const int AUTO_UPDATE_INTERVAL_MS;

    Application(int& argc, char** argv);
    ~Application() override;

    // True while an installer of the product runs and the program must not start. Packages are
    // installed by the system's package manager here, so never.
    static bool CheckRunnedInstaller();

    // Hooks.
    virtual QList<QCommandLineOption> GetAdditionalTestOptions() const;
    // Restarts the program (RestartApplication without an icon).
    virtual void TryToRestart(Enums::WorkingMode mode, const QString& text);
    // Whether the start opens the thank-you page of the installation; no by default.
    virtual bool NeedOpenUrlThankForInstall() const;

    void Start();
    bool IsStarted() const;
    void TryToQuit(int status = 0);

    // The flag also takes the organization name, the application name and the version of Qt's
    // application object from the customization.
    void SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager, bool applyNames);
    void SetExternalStimulusGateway(std::shared_ptr<ExternalStimulus::IGateway> gateway);
    void SetSettingsManager(std::shared_ptr<ISettingsManager> manager);
    void SetProductSettingsManager(std::shared_ptr<ISettingsManager> manager);
    void SetMailSettingsManager(std::shared_ptr<ISettingsManager> manager);
    void SetSplash(std::shared_ptr<ISplash> splash);
    void SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager);
    void SetMainWindow(QMainWindow* window);

    std::shared_ptr<ICustomizationManager> GetCustomizationManager() const;
    std::shared_ptr<ExternalStimulus::IGateway> GetExternalStimulusGateway() const;
    std::shared_ptr<ISettingsManager> GetSettingsManager() const;
    std::shared_ptr<ISettingsManager> GetProductSettingsManager() const;
    std::shared_ptr<ISettingsManager> GetMailSettingsManager() const;
    std::shared_ptr<ILookAndFeelManager> GetLookAndFeel() const;
    std::shared_ptr<ILinksManager> GetLinksManager() const;
    QMainWindow* GetMainWindow() const;

    // The address of a link key, by number or by text.
    QString GetUrl(int key) const;
    QString GetUrl(const std::string& key) const;

    // The application name of the customization, else Qt's application name.
    QString ApplicationName() const;
    // The product name of the about box (the customization's), else the application name.
    QString GetProductNameAbout() const;
    // The default folder of working files: "Temp" in the user's cache folder of the application,
    // created (owner only) when missing.
    QString GetApplicationTemporaryFilesDir() const;

    bool IsFirstLaunch() const;
    // 0 ordinary, 1 the first start, 2 the first start of a new version (SessionTracker::LaunchType).
    int GetLaunchType() const;
    int GetDaysPassed() const;
    // Whether earlier runs did not end cleanly.
    bool HasUnreportedCrash() const;
    std::string SessionId() const;
    std::vector<std::string> GetCrashedSessions() const;

signals:
    void ApplicationStarted();
    void AutoUpdateCheckRequested();
    // For the e-mail sign-up dialog, which this frame does not show.
    void AfterShowEmailDialog();

protected:
    // The start work; overrides call this one.
    virtual void OnStart();

private:
    // Runs the action from the event loop once an event loop runs.
    void RunInEventLoop(const std::function<void()>& action);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace App
}  // namespace Zelbor
