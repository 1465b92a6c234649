#pragma once

#include <Tirvane/TirvaneExport.h>
#include <TirvaneUI/UI/Dialogs/PreferencesPage.h>

#include <EditCore/Statistics/ParamListString.h>
#include <Reporting/Update/IUpdateManagerObserver.h>
#include <Reporting/Update/UpdateManager.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Zelbor {
namespace Tirvane {

class IFileUser;
class MainWindow;

// The glue of the program. It owns the long-lived services that belong to no window (the downloaded
// configurations, the resource validator, the document owner and, once bound, the hotkeys), reads the
// command line, binds the document owner to the main window's editing window and wires the main
// window's requests, the application frame's signals and its own bus channels to their handlers. It
// opens the file an early file-open event or the command line named and restores the last session on
// request. Interface thread only.
class TIRVANE_EXPORT Mediator : public QObject, public virtual App::IUpdateManagerObserver
{
    Q_OBJECT

public:
    // What the command line asks for.
    struct CommandLine
    {
        // The first file named that the editor can open; empty when none.
        ioPath inputFile;
        // The listing of the visible options when help was asked for; empty otherwise.
        std::string helpText;
        // The identifier of the application that started this one; empty when none.
        std::string startedFrom;
        // When no file named can be opened: the first one named, which the document owner tries so that
        // the user learns why it does not open. Empty otherwise.
        ioPath unopenedFile;
        // Arguments taken for unknown options although a file or folder of that name exists
        // ("-photo.jpg"), in order.
        std::vector<std::string> filesTakenForOptions;
    };

    // The alert text for an argument taken for an option: "%1" stands for the argument.
    static const char* const FILE_TAKEN_FOR_OPTION;

    // Asks for usage-statistics consent when it is due, over the given window (or none).
    using ConsentCheck = std::function<void(QWidget* parent)>;

    // Builds the services, connects the application frame, sets the log levels and reads the command
    // line (argv is read only during the call). Needs the program's application object.
    Mediator(int argc, char** argv);
    ~Mediator() override;

    // Binds the main window, installs the hotkeys, makes the connections and bus registrations and opens
    // the file the holder kept (none when the holder is null). Called once, before the window is shown.
    void Initialize(MainWindow* mainWindow, IFileUser* fileUser);

    // Re-applies the log levels: the environment's when it gives any, else the extended-log choice.
    static void SetupLog();

    // Parses the command line as the editor understands it; errors are logged, never thrown.
    static CommandLine ParseCommandLine(int argc, const char* const* argv);
    // The first file named on the command line that is a file on disk, without asking whether the editor
    // opens it (the asking loads Qt's picture readers): the photo read ahead while the program starts.
    // Empty when none; errors are logged, never thrown.
    static ioPath FirstFileNamed(int argc, const char* const* argv);
    // The help listing as the help box shows it: single-spaced, the value placeholder named.
    static QString HelpBoxText(const QString& helpText);

    // The check run at every show of the main window; by default the usage-statistics consent prompt.
    void SetConsentCheck(ConsentCheck check);

    void HandleApplicationStarted();
    void HandleCheckForAutoUpdates();
    void HandleCheckForUpdates();
    void HandleMainWindowShow();
    void HandleSendNPS();
    void HandleShortcutDialog();
    void HandlePreferencesDialog(PreferencesPage page);
    void ProcessCommandLine(int argc, char** argv);
    void ShowCommandLineHelp(const QString& helpText);

    void UpdateShowEvent(const Core::Version& current, const Core::Version& available) override;

signals:
    void trackEventString(const std::string& event, const DovizIded::ParamListString& params);
    void setOpenFilesEnabled(bool enabled);

public slots:
    void RestoreLastSession();
    void OnCollectEmail();
    void OnWidgetCreated(QWidget* widget);
    void OnFileSaved(const QString& path);

protected:
    // Reopens the session through the document owner; the step a test can take over.
    virtual void RestoreSession(const ioPath& path, const std::string& sessionId);
    // Runs one update check; the step a test can take over.
    virtual void RunUpdateCheck(const App::UpdateManager::Initializer& initializer);

private:
    // Starts an update check over the main window unless the build is made for an application store.
    void CheckForUpdates(App::UpdateManager::SilentMode mode);

    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace Tirvane
}  // namespace Zelbor
