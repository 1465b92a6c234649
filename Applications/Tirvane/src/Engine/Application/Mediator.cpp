/*
 * Connects the application object, the main window, the workspace helper and the companion link,
 * and carries the command line to the place where its file is opened. The constructor needs a
 * finished Application: it connects its signals, sets the log level and parses the arguments into
 * Data. Initialize then takes the main window, wires its signals and registers the bus channels.
 * The file named on the command line waits in Data until the window is first shown, although
 * reading it starts earlier. The remaining handlers answer window or application signals: update
 * checks, preferences, hotkeys, feedback, e-mail subscription and session restore.
 */
#include <Tirvane/Engine/Application/Mediator.h>

#include <Tirvane/Engine/Action.h>
#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/IPCController.h>
#include <Tirvane/Engine/IFileUser.h>
#include <Tirvane/QA/OptionTypes.h>
#include <Tirvane/UI/EnableStatisticsDialog.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>
#include <TirvaneUI/UI/Dialogs/PreferencesDialog.h>
#include <TirvaneUI/UI/Dialogs/Social/SocialIntegration.h>
#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>
#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/UI/NPSDialog.h>
#include <TirvaneUtil/UI/ShortcutDialog.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>
#include <TirvaneUtil/Workspace/OpenFailureReporter.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>

#include <AppFrame/Actions/ProductAppID.h>
#include <AppFrame/Actions/WidgetControlsParser.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Links/ILinksManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <ImageQt/Format/FormatHelperQt.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <SocialUpload/Social/FacebookProtocol.h>

#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Logging/Logging.h>

#include <boost/exception/get_error_info.hpp>
#include <boost/program_options.hpp>

#include <glog/logging.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace MediatorDetail {

// The running application object of the program; null under another application object.
Application* RunningApplication()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Runs while the Mediator constructor is building Data, so the application must have its
// statistics wrapper by then; under another application object the handler stays at its default.
WorkspaceControllerHelper::Initializer HelperInitializer()
{
    WorkspaceControllerHelper::Initializer initializer;
    if (Application* application = RunningApplication())
        initializer.statisticsHandler = application->GetStatisticsEventHandler();
    initializer.parent = nullptr;
    initializer.keepEditedDocuments = false;
    initializer.sendOpenStatistics = true;
    return initializer;
}

// Update checks run only in builds not made for an application store.
bool UpdateChecksAllowed()
{
    Application* application = RunningApplication();
    const auto customization = application ? application->GetCustomizationManager() : nullptr;
    // Without an application or a customization manager the answer is no, so no update check
    // starts in a partly built program.
    return customization && customization->GetStoreType() == 0;
}

// The e-mail collection form carries the user's address: it goes out only encrypted, or to this
// computer.
bool IsSafeCollectionTarget(const QUrl& url)
{
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

// The account panel of the preferences: the process's one Facebook sign-in.
QWidget* MakeAccountWidget(QWidget* parent)
{
    return new SocialAuthWidget(SocialIntegration::facebookProtocol(), parent, true);
}

// The placeholder Boost writes for an option's value: one blank after the option's names at the start
// of a line ("  -i [ --input-file ] arg   input file"); the description follows after a wider gap or on
// a line of its own.
const QRegularExpression& ValuePlaceholder()
{
    // Group 1 is just the word arg, so HelpBoxText can replace it and keep the option names. In "
    // -i [ --input-file ] arg   input file" it matches the arg after the bracket; an arg further
    // along in a description is not matched, since the pattern starts at the line's beginning and
    // allows one blank.
    static const QRegularExpression placeholder(
        QStringLiteral(R"(^[ \t]*(?:-\S+ \[ --\S+ \]|--?\S+) (arg)(?=\s|$))"),
        QRegularExpression::MultilineOption);
    return placeholder;
}

// The option names and descriptions of the command line, in their translations.
struct CommandLineOptions
{
    // The three references are bound into the option values and written when notify runs in
    // ParseOptions, so the variables behind them have to outlive that call. The listing shows
    // visible, while parsing uses all, which is visible and hidden together.
    CommandLineOptions(std::vector<std::string>& inputFiles, std::string& startedFrom, std::string& scratch)
        : visible(Mediator::tr("Allowed options").toStdString(),
                  boost::program_options::options_description::m_default_line_length,
                  boost::program_options::options_description::m_default_line_length / 2),
          hidden("", boost::program_options::options_description::m_default_line_length,
                 boost::program_options::options_description::m_default_line_length / 2),
          all(Mediator::tr("Allowed options").toStdString(),
              boost::program_options::options_description::m_default_line_length,
              boost::program_options::options_description::m_default_line_length / 2)
    {
        namespace po = boost::program_options;
        const std::string help = Mediator::tr("show this message").toStdString();
        const std::string input = Mediator::tr("input file").toStdString();
        // Prepared with the others; no option chooses a tool at start.
        static_cast<void>(Mediator::tr("select tool"));
        visible.add_options()("help,?", help.c_str())(
            "input-file,i", po::value<std::vector<std::string>>(&inputFiles), input.c_str());
        // Switches of test runs: accepted, their values go unread.
        auto hiddenOptions = hidden.add_options();
        // The switches are declared with a value so that the argument after one of them is taken
        // as its value. Undeclared, that argument would be read as a positional input file. They
        // share one variable, as nothing reads it.
        for (const std::string& name :
             {std::string("test-help"), std::string("test-dump-urls"), std::string("test-open-urls"),
              std::string("test-custom-locales"), std::string("test-custom-delay"),
              QA::options.at(QA::OptionTypes::CustomizationConfig),
              QA::options.at(QA::OptionTypes::WidgetMap)}) {
            hiddenOptions(name.c_str(), po::value<std::string>(&scratch), "");
        }
        hiddenOptions("started-from", po::value<std::string>(&startedFrom), "");
        all.add(visible).add(hidden);
        // Bare arguments count as input-file, and -1 sets no limit on their number.
        positional.add("input-file", -1);
    }

    std::string VisibleListing() const
    {
        std::ostringstream listing;
        listing << visible;
        return listing.str();
    }

    boost::program_options::options_description visible;
    boost::program_options::options_description hidden;
    boost::program_options::options_description all;
    boost::program_options::positional_options_description positional;
};

// All styles but short options after a slash.
const int COMMAND_LINE_STYLE = 0x1ff7;

}  // namespace MediatorDetail

// Only marked for translation here; tr() in HandleMainWindowShow looks the text up when it is
// needed. A translation has to keep both %1 places.
const char* const Mediator::FILE_TAKEN_FOR_OPTION = QT_TRANSLATE_NOOP(
    "Zelbor::Tirvane::Mediator",
    "Could not open the file '%1': it was read as an option. To open it, start the program with "
    "\"glimmora -- %1\".");

struct Mediator::Data
{
    // Started in the body, after the other members have been built.
    explicit Data(const WorkspaceControllerHelper::Initializer& initializer) : workspaceHelper(initializer)
    {
        configProvider.Start();
    }

    ConfigProviderManager configProvider;
    ResourceValidatorManager resourceValidator;
    WorkspaceControllerHelper workspaceHelper;
    FileWatcherDeleter fileWatcherDeleter;
    OpenFailureReporter openFailures;
    // Becomes null by itself when the window is destroyed, which is why the handlers test it or
    // pass it on as a parent that may be null.
    QPointer<MainWindow> mainWindow;
    // The file to open, chosen by ParseCommandLine. At most one of this and unopenedFile is set,
    // because the second is filled only when no named file can be opened.
    ioPath inputFile;
    ioPath unopenedFile;
    // The first existing file the command line took for an option: the alert names it.
    std::string fileTakenForOption;
    std::string toolName;
    std::string helpText;
    std::string startedFrom;
    std::unique_ptr<HotkeysHelper> hotkeysHelper;
    // The command-line file goes to the document owner once, at the first show: a later show (after a
    // hide) must not open it again over the user's work.
    bool inputFilePassed = false;
    // Called at every show of the main window, not just the first. SetConsentCheck replaces it,
    // and an empty function turns the check off.
    ConsentCheck consentCheck = [](QWidget* parent) {
        EnableStatisticsDialog::CheckTrackStatisticsEnabled(parent);
    };
};

// SetupLog comes before ProcessCommandLine so that what the parser logs is already subject to the
// chosen level. ProcessCommandLine comes last because it uses the workspace helper in Data and may
// create the companion link as a child of this object.
Mediator::Mediator(int argc, char** argv)
    : QObject(nullptr), m_data(std::make_unique<Data>(MediatorDetail::HelperInitializer()))
{
    if (Application* application = MediatorDetail::RunningApplication()) {
        connect(application, &App::Application::ApplicationStarted, this,
                &Mediator::HandleApplicationStarted);
        connect(application, &App::Application::AutoUpdateCheckRequested, this,
                &Mediator::HandleCheckForAutoUpdates);
        connect(application, &App::Application::AfterShowEmailDialog, this, &Mediator::OnCollectEmail);
    }
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SAVE_FILE_AFTER, this,
                                             "1OnFileSaved(const QString&)", false);
    PreferencesDialog::SetAccountWidgetFactory(&MediatorDetail::MakeAccountWidget);
    SetupLog();
    ProcessCommandLine(argc, argv);
}

// Takes back the registrations of both the constructor and Initialize. The signature strings have
// to match the ones used there, so a changed signal or slot is to be edited in both places.
Mediator::~Mediator()
{
    namespace Channels = TirvaneInt::IObjectsConnectorID;
    using Util::ObjectsConnector;
    ObjectsConnector::unregisterReceiver(Channels::SAVE_FILE_AFTER, this, "1OnFileSaved(const QString&)");
    ObjectsConnector::unregisterEmitter(
        Channels::TRACK_EVENT_STRING, this,
        "2trackEventString(const std::string&, const DovizIded::ParamListString&)");
    ObjectsConnector::unregisterEmitter(Channels::ENABLE_OPEN_FILES, this, "2setOpenFilesEnabled(bool)");
    ObjectsConnector::unregisterReceiver(Channels::WIDGET_CREATED, this, "1OnWidgetCreated(QWidget*)");
}

// Meant to run once for a window: the connections below are plain ones, so a second call with the
// same window would run each handler twice. The window and the file user may be null; the steps
// that need them are then skipped.
void Mediator::Initialize(MainWindow* mainWindow, IFileUser* fileUser)
{
    Data& data = *m_data;
    Application* application = MediatorDetail::RunningApplication();

    data.mainWindow = mainWindow;
    IWorkspaceWindow* workspaceWindow = mainWindow ? mainWindow->GetWorkspaceWindow() : nullptr;
    data.workspaceHelper.Initialize(workspaceWindow);

    if (application && application->controlsParser()) {
        const std::vector<std::string> plugins =
            workspaceWindow ? workspaceWindow->GetLoadedPlugins() : std::vector<std::string>();
        // The old helper is destroyed before the new one is built on the same controls parser.
        // With make_unique alone both would exist for a moment.
        data.hotkeysHelper.reset();
        data.hotkeysHelper =
            std::make_unique<HotkeysHelper>(*application->controlsParser(), plugins, application);
    }

    CoreEventHandlerUI* coreEventHandler = mainWindow ? mainWindow->GetCoreEventHandler() : nullptr;
    if (mainWindow) {
        Action::parseButtons(mainWindow);
        if (coreEventHandler) {
            coreEventHandler->RegisterEventHandler(data.workspaceHelper.GetStatisticsHandler().get());
        }
        connect(mainWindow, &MainWindow::restoreLastSession, this, &Mediator::RestoreLastSession);
        connect(mainWindow, &MainWindow::showPreferencesDialog, this,
                [this] { HandlePreferencesDialog(GeneralPage); });
        connect(mainWindow, &MainWindow::showShortcutDialog, this, &Mediator::HandleShortcutDialog);
        connect(mainWindow, &MainWindow::checkForUpdateRequested, this, &Mediator::HandleCheckForUpdates);
        connect(mainWindow, &MainWindow::showToParent, this, &Mediator::HandleMainWindowShow);
        // The window asks while it is being shown, before it is on the screen: the modal prompt waits
        // until the window (and the photo it opens with) can be seen beneath it.
        connect(mainWindow, &MainWindow::showNPSDialog, this, &Mediator::HandleSendNPS, Qt::QueuedConnection);
    }

    namespace Channels = TirvaneInt::IObjectsConnectorID;
    using Util::ObjectsConnector;
    // Registered before setOpenFilesEnabled is emitted further down; a signal sent before its
    // registration would not reach the bus.
    ObjectsConnector::registerEmitter(
        Channels::TRACK_EVENT_STRING, this,
        "2trackEventString(const std::string&, const DovizIded::ParamListString&)", false);
    ObjectsConnector::registerEmitter(Channels::ENABLE_OPEN_FILES, this, "2setOpenFilesEnabled(bool)", false);
    ObjectsConnector::registerReceiver(Channels::WIDGET_CREATED, this, "1OnWidgetCreated(QWidget*)", false);

    if (fileUser) {
        // A file handed over by the file user is queued at once and does not wait for the first
        // show, unlike the command-line file. An empty path means there was none.
        const QString path = fileUser->PopFile();
        if (!path.isEmpty())
            data.workspaceHelper.AddFileToOpen(path);
    }

    if (application)
        application->SetMainWindow(mainWindow);

    // Sends false when another application started the editor, true otherwise. ProcessCommandLine
    // has filled startedFrom in the constructor.
    emit setOpenFilesEnabled(data.startedFrom.empty());

    if (coreEventHandler) {
        // An error with the temporary folder opens the preferences on the files page, where the
        // user can choose another folder.
        coreEventHandler->SetErrorHandleCallback(DovizIded::TempFolderErrorWithDialog,
                                                 [this] { HandlePreferencesDialog(FilesPage); });
    }
}

// A level set in the environment wins over the preference. Otherwise the extended log lets
// everything from INFO upward through, with the highest int as verbose level, and the normal log
// keeps errors only. The preferences dialog calls this again when the setting changes, so both
// branches set both values.
void Mediator::SetupLog()
{
    if (!Logging::ResetLogLevelToEnvironment()) {
        if (PreferencesDialog::IsExtendedLog()) {
            FLAGS_minloglevel = google::GLOG_INFO;
            Logging::SetLogLevel(2147483647);
        } else {
            Logging::SetLogLevel(0);
            FLAGS_minloglevel = google::GLOG_ERROR;
        }
    }
    // In glog a buffer level of -1 means that no messages are held back; with very verbose logging
    // the last lines before a crash are then on disk.
    if (FLAGS_v >= 30)
        Logging::SetLogBufLevel(-1);
}

void Mediator::SetConsentCheck(ConsentCheck check)
{
    m_data->consentCheck = std::move(check);
}

// The help text, if there is one, is shown first. The update check is posted to the event loop, so
// it does not hold up the rest of the start.
void Mediator::HandleApplicationStarted()
{
    if (!m_data->helpText.empty())
        ShowCommandLineHelp(QString::fromStdString(m_data->helpText));
    // With the mediator as context the check is dropped when the mediator is gone before it runs.
    QTimer::singleShot(0, Qt::PreciseTimer, this,
                       [this] { CheckForUpdates(App::UpdateManager::SILENT_MODE_START); });
}

// Only this automatic path asks the user's auto-update setting. The checks at start and on request
// go ahead without it.
void Mediator::HandleCheckForAutoUpdates()
{
    Application* application = MediatorDetail::RunningApplication();
    const auto settings = application ? application->GetProductSettingsManager() : nullptr;
    if (settings &&
        settings->GetBool(App::ISettingsManager::KEY_AUTOUPDATE, App::ISettingsManager::DEFAULT_AUTOUPDATE)) {
        CheckForUpdates(App::UpdateManager::SILENT_MODE_AUTOMATIC);
    }
}

void Mediator::HandleCheckForUpdates()
{
    CheckForUpdates(App::UpdateManager::SILENT_MODE_USER);
}

// The common path of the three checks, which differ in the mode alone. The result comes back
// through UpdateShowEvent, as this object is added as an observer.
void Mediator::CheckForUpdates(App::UpdateManager::SilentMode mode)
{
    if (!MediatorDetail::UpdateChecksAllowed())
        return;
    App::UpdateManager::Initializer initializer(m_data->mainWindow.data());
    initializer.silentMode = mode;
    initializer.observers.push_back(this);
    Application* application = MediatorDetail::RunningApplication();
    // StrictMode makes a malformed address an invalid URL and does not repair it. Without a links
    // manager the address keeps the initializer's default.
    if (const auto links = application ? application->GetLinksManager() : nullptr)
        initializer.address = QUrl(links->GetUrl("CHECK_FOR_UPDATES_URL"), QUrl::StrictMode);
    if (const auto customization = application ? application->GetCustomizationManager() : nullptr)
        initializer.currentVersion = customization->GetProductVersion();
    RunUpdateCheck(initializer);
}

// The store test has been made in CheckForUpdates; a direct call here starts a check without it.
void Mediator::RunUpdateCheck(const App::UpdateManager::Initializer& initializer)
{
    App::UpdateManager::CheckForUpdates(initializer);
}

// On the first show, opens the command-line file, or tries the one that could not be opened so
// that the failure is reported. A file mistaken for an option is reported in addition, whichever
// of the two cases applied. Later shows do none of this and go straight to the consent check.
void Mediator::HandleMainWindowShow()
{
    Data& data = *m_data;
    if (!data.inputFilePassed) {
        // Set before the file is handed over, so a show event that arrives while it is being
        // opened does not open it a second time.
        data.inputFilePassed = true;
        if (!data.inputFile.empty()) {
            data.workspaceHelper.AddFileToOpen(QString::fromStdString(data.inputFile.utf8string()));
            if (!data.toolName.empty())
                data.workspaceHelper.ActivateTool(data.toolName);
        } else if (!data.unopenedFile.empty()) {
            // Tried all the same: the failure to open it tells the user why.
            data.workspaceHelper.AddFileToOpen(QString::fromStdString(data.unopenedFile.utf8string()));
        }
        if (!data.fileTakenForOption.empty()) {
            data.openFailures.ReportWithText(QString::fromStdString(data.fileTakenForOption),
                                             tr(FILE_TAKEN_FOR_OPTION).toStdString());
        }
    }
    if (data.consentCheck)
        data.consentCheck(data.mainWindow.data());
}

void Mediator::HandleSendNPS()
{
    // The sender outlives the dialog while its requests run.
    const auto sender = std::make_shared<FeedbackSenderWrapper>();
    QWidget* const window = m_data->mainWindow.data();
    // exec returns when the prompt is closed, so the focus test after it sees the state the prompt
    // leaves behind.
    NPSDialog dialog(sender, window);
    dialog.exec();
    // Without a window manager nothing takes the keyboard back when the frameless prompt closes.
    if (window && window->isVisible() && !QApplication::activeWindow())
        window->activateWindow();
}

void Mediator::HandleShortcutDialog()
{
    Data& data = *m_data;
    // Sent before the helper is tested, so the request is counted even when there is no hotkey
    // table and no dialog appears.
    emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_HOTKEY_WINDOW,
                          {{DovizIded::IStatisticsEventHandler::KEY_HOTKEY_WINDOW_OPENED,
                            DovizIded::IStatisticsEventHandler::VAL_YES}});
    if (!data.hotkeysHelper)
        return;
    ShortcutDialog dialog(*data.hotkeysHelper, data.mainWindow.data());
    dialog.exec();
    // Whatever the answer: the table the dialog leaves is stored and applied.
    try {
        // A failure to save is logged and goes no further; updateHotkeys still runs, so the new
        // keys work in this session even if they were not stored.
        data.hotkeysHelper->saveHotkeys();
    } catch (const std::exception& error) {
        LOG(WARNING) << "Cannot save the hotkeys: " << error.what();
    }
    data.hotkeysHelper->updateHotkeys();
}

// Opens the preferences on the given page and waits until they are closed. Changes are applied
// while the dialog is open, through the connections made before exec, and those connections end
// with the dialog. Without a main window the dialog gets no locale menu, and a changed temporary
// folder is not passed on.
void Mediator::HandlePreferencesDialog(PreferencesPage page)
{
    Data& data = *m_data;
    MainWindow* mainWindow = data.mainWindow.data();
    PreferencesDialog dialog(mainWindow ? mainWindow->GetLocaleMenu() : nullptr, page, mainWindow,
                             Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (const auto statistics = data.workspaceHelper.GetStatisticsHandler()) {
        connect(&dialog, &PreferencesDialog::sendStatisticsChanged, statistics.get(),
                &StatisticsEventHandler::setEnabled);
    }
    connect(&dialog, &PreferencesDialog::writeExtendedLogChanged, this, &Mediator::SetupLog);
    if (mainWindow)
        connect(&dialog, &PreferencesDialog::tempDirPathChanged, mainWindow, &MainWindow::ChangeTempDir);
    dialog.exec();
}

// Minor means the same major version with a higher minor, or the same minor with a higher build.
// From 3.1.5, both 3.2.0 and 3.1.9 count, while 4.0.0 does not. The flag is also set to false,
// which clears an earlier result.
void Mediator::UpdateShowEvent(const Core::Version& current, const Core::Version& available)
{
    const bool minorUpdate = current.Major() == available.Major() &&
                             (current.Minor() < available.Minor() ||
                              (current.Minor() == available.Minor() && current.Build() < available.Build()));
    if (MainWindow* mainWindow = m_data->mainWindow.data())
        mainWindow->SetHasMinorUpdate(minorUpdate);
}

// Posts the subscription once the user has both registered and subscribed, each stored as "1". A
// missing value reads as empty and ends the method, as does a missing mail store.
void Mediator::OnCollectEmail()
{
    Application* application = MediatorDetail::RunningApplication();
    const auto mail = application ? application->GetMailSettingsManager() : nullptr;
    if (!mail || mail->GetString(App::ISettingsManager::KEY_EMAIL_REGISTERED, "") != "1" ||
        mail->GetString(App::ISettingsManager::KEY_EMAIL_SUBSCRIBE, "") != "1") {
        return;
    }
    const QString address = application->GetLinksManager()->GetUrl("COLLECT_EMAIL_URL");
    if (address.isEmpty()) {
        LOG(WARNING) << "No address to send the e-mail subscription to";
        return;
    }
    const QUrl url(address, QUrl::TolerantMode);
    // The address carries the user's e-mail: it is never logged, nor the body.
    if (!MediatorDetail::IsSafeCollectionTarget(url)) {
        LOG(WARNING) << "The e-mail subscription is not sent: its address is neither encrypted nor local";
        return;
    }
    // The address is split in two: what stands before the question mark becomes the target and the
    // query becomes the body. With a query of a=1&b=2 the request goes to the bare address with
    // a=1&b=2 as form data, which keeps the user's data out of the requested address.
    const QUrl target(url.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::StripTrailingSlash));
    const QByteArray body = url.query(QUrl::FullyEncoded).toUtf8();

    // The application is the parent, so the manager is destroyed with it if the request has not
    // finished by then.
    auto* manager = new QNetworkAccessManager(application);
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager->post(request, body);
    // The reply is a child of the manager: both go once it has finished, whatever the outcome.
    connect(
        reply, &QNetworkReply::finished, reply, [manager] { manager->deleteLater(); }, Qt::DirectConnection);
}

// Reports a save to the statistics only when another application started the editor. The path is
// not used: the event carries the product, application and version of the starting program.
void Mediator::OnFileSaved(const QString& path)
{
    static_cast<void>(path);
    const std::string& startedFrom = m_data->startedFrom;
    if (startedFrom.empty())
        return;
    const App::ProductAppID source(QString::fromStdString(startedFrom));
    const Core::Version& version = source.GetVersion();
    // The first version component must not be -1, while the later ones may be -1 but not lower. So
    // (5, 1, -1, -1) is reported, and a version starting with -1 is not.
    if (source.GetProductName().isEmpty() || version[0] == -1 || version[1] < -1 || version[2] < -1 ||
        version[3] < -1) {
        return;
    }
    using Statistics = DovizIded::IStatisticsEventHandler;
    emit trackEventString(Statistics::NAME_SAVING_IMAGE_EXTERNAL,
                          {{Statistics::KEY_SOURCE_PRODUCT, source.GetProductName().toStdString()},
                           {Statistics::KEY_SOURCE_APP, source.GetApplicationName().toStdString()},
                           {Statistics::KEY_SOURCE_VERSION,
                            Util::VersionToString(version, 0, QStringLiteral(".")).toStdString()}});
}

// Widgets created after Initialize get the same button parsing the main window had there.
void Mediator::OnWidgetCreated(QWidget* widget)
{
    Action::parseButtons(widget);
}

// Reads the last file and session id from the application settings. Without settings both stay
// empty and are passed on like that. Exceptions of the program's own type are logged here, with
// their description if they carry one; others go on to the caller.
void Mediator::RestoreLastSession()
{
    std::string path;
    std::string sessionId;
    Application* application = MediatorDetail::RunningApplication();
    if (const auto settings = application ? application->GetSettingsManager() : nullptr) {
        path = settings->GetString(
            RudidUtil::Settings::Name(DovizIded::Settings::OPEN, DovizIded::Settings::FILE, std::string()),
            "");
        sessionId = settings->GetString(
            RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string()),
            "");
    }
    try {
        RestoreSession(ioPath(path), sessionId);
    } catch (const Zelbor::Exception& error) {
        const std::string* description = boost::get_error_info<TagDescription>(error);
        LOG(ERROR) << error.what() << ". " << (description ? *description : std::string("Unknown error"));
    }
}

// Lets exceptions through; RestoreLastSession does the catching, and other callers need to do
// their own.
void Mediator::RestoreSession(const ioPath& path, const std::string& sessionId)
{
    m_data->workspaceHelper.RestoreSession(path, sessionId);
}

namespace MediatorDetail {

// Reads the options of the command line into the result and the files named, in order; false (and no
// files) when the line cannot be read, which is logged.
bool ParseOptions(int argc, const char* const* argv, Mediator::CommandLine& result,
                  std::vector<std::string>& inputFiles)
{
    namespace po = boost::program_options;

    std::vector<std::string> arguments;
    std::string joined;
    // A null argv or a null entry is tolerated, the entry counting as an empty argument. The
    // program name goes into the logged line but not into the arguments, as the parser would take
    // it for an input file.
    for (int index = 0; argv && index < argc; ++index) {
        const std::string argument = argv[index] ? argv[index] : "";
        joined += argument + " ";
        if (index > 0)
            arguments.push_back(argument);
    }
    VLOG(31) << joined;

    std::string startedFrom;
    std::string scratch;
    try {
        // Built outside the inner try so that the handler for unknown options can still print the
        // listing. A failure to build it goes to the outer handler.
        const CommandLineOptions options(inputFiles, startedFrom, scratch);
        try {
            po::variables_map values;
            const po::parsed_options parsed = po::command_line_parser(arguments)
                                                  .options(options.all)
                                                  .positional(options.positional)
                                                  .style(COMMAND_LINE_STYLE)
                                                  .allow_unregistered()
                                                  .run();
            // An unknown option is skipped, unless it names a file or folder: then the user meant it.
            for (const po::option& option : parsed.options) {
                if (!option.unregistered)
                    continue;
                // The tokens keep their leading dashes, so they can be looked up as file names: an
                // existing file -draft.png given bare is found here.
                for (const std::string& token : option.original_tokens) {
                    if (!token.empty() &&
                        QFileInfo::exists(QString::fromStdString(ioPath(token).utf8string())))
                        result.filesTakenForOptions.push_back(token);
                }
            }
            po::store(parsed, values);
            // Until this call inputFiles and startedFrom are empty; notify writes the parsed
            // values into them.
            po::notify(values);
            if (values.count("help")) {
                result.helpText = options.VisibleListing();
                VLOG(31) << "Show command line help";
            }
            result.startedFrom = startedFrom;
        } catch (const po::unknown_option& error) {
            result.helpText = options.VisibleListing();
            VLOG(21) << "Unknown command line parameter: " << error.get_option_name();
        }
    } catch (const std::exception& error) {
        LOG(WARNING) << error.what();
        inputFiles.clear();
        return false;
    }
    return true;
}

}  // namespace MediatorDetail

// The first named file the editor can open wins and the ones after it are ignored. With a.txt,
// b.jpg and c.png, where a.txt cannot be opened, b.jpg is the input file. If none can be opened,
// the first name that is not empty is kept as unopenedFile, so that the user learns why nothing
// opened.
Mediator::CommandLine Mediator::ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    std::vector<std::string> inputFiles;
    // Files already found to be mistaken for options stay in the result even when parsing fails
    // afterwards, so ProcessCommandLine still reports them.
    if (!MediatorDetail::ParseOptions(argc, argv, result, inputFiles))
        return result;

    for (const std::string& file : inputFiles) {
        const ioPath path(file);
        if (RudidUtil::FormatHelperQt::CanOpenFile(QString::fromStdString(path.utf8string()), true)) {
            result.inputFile = path;
            break;
        }
    }
    if (result.inputFile.empty()) {
        const auto named = std::find_if(inputFiles.begin(), inputFiles.end(),
                                        [](const std::string& file) { return !file.empty(); });
        if (named != inputFiles.end())
            result.unopenedFile = ioPath(*named);
    }
    return result;
}

// Asks whether the name is an existing file, not whether the editor can open it, so the answer may
// differ from ParseCommandLine: an existing a.txt before b.jpg is returned here even if it cannot
// be opened. Folders and empty names are passed over, and an empty path means that no file was
// found.
ioPath Mediator::FirstFileNamed(int argc, const char* const* argv)
{
    CommandLine ignored;
    std::vector<std::string> inputFiles;
    MediatorDetail::ParseOptions(argc, argv, ignored, inputFiles);
    for (const std::string& file : inputFiles) {
        const ioPath path(file);
        if (!file.empty() && QFileInfo(QString::fromStdString(path.utf8string())).isFile())
            return path;
    }
    return ioPath();
}

// Stores the parsed line in Data for the later steps: the help text for HandleApplicationStarted,
// the files for the first show, and the starting application for Initialize and OnFileSaved.
void Mediator::ProcessCommandLine(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    m_data->inputFile = line.inputFile;
    m_data->unopenedFile = line.unopenedFile;
    if (!line.filesTakenForOptions.empty())
        m_data->fileTakenForOption = line.filesTakenForOptions.front();
    // Names each such file on standard error, while the alert at the first show names the first
    // one only.
    for (const std::string& file : line.filesTakenForOptions) {
        std::cerr << "glimmora: \"" << file
                  << "\" was read as an option and is not opened; to open the file, "
                  << "write: glimmora -- " << file << std::endl;
    }
    m_data->helpText = line.helpText;
    m_data->startedFrom = line.startedFrom;
    // The file opens once the window shows; it is read meanwhile, while the window is being built.
    if (!m_data->inputFile.empty())
        m_data->workspaceHelper.ReadAhead(QString::fromStdString(m_data->inputFile.utf8string()));
    // The companion application that started the editor speaks to it over a link made here, owned by
    // the mediator; opening files is then disabled for the user at Initialize.
    if (!m_data->startedFrom.empty())
        new IPCController(QString::fromStdString(m_data->startedFrom), this);
}

// Turns the column layout of the console listing into plain lines for a message box. "-i [
// --input-file ] arg   input file" becomes "-i [ --input-file ] [filename] input file", with the
// word in brackets translated.
QString Mediator::HelpBoxText(const QString& helpText)
{
    // Only the value placeholder of an option is named, found while the columns still show it; the
    // words of a description stay as they are.
    const QChar marker(0xE000);
    QString text;
    int copied = 0;
    QRegularExpressionMatchIterator matches = MediatorDetail::ValuePlaceholder().globalMatch(helpText);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text since the last match up to the placeholder and puts the marker in its
        // place; copied then points just behind it. The text after the last match, or the whole
        // text when there was none, is added after the loop.
        text += helpText.midRef(copied, match.capturedStart(1) - copied);
        text += marker;
        copied = match.capturedEnd(1);
    }
    text += helpText.midRef(copied);

    // simplified() would turn line breaks into blanks as well, so they are held as dollar signs
    // while it closes up the columns. A dollar sign in an option's description would therefore
    // come out as a line break.
    text.replace(QLatin1Char('\n'), QLatin1Char('$'));
    text = text.simplified();
    text.replace(QLatin1Char('$'), QLatin1Char('\n'));
    // Replaced last, so that the translated word goes in as it is, untouched by the changes to
    // blanks and line breaks.
    text.replace(marker, QStringLiteral("[%1]").arg(tr("filename")));
    return text;
}

// The main window may not exist yet or any more; the box then has no parent.
void Mediator::ShowCommandLineHelp(const QString& helpText)
{
    Util::AlertBox box(Util::AlertBox::Information, QString(), HelpBoxText(helpText), QMessageBox::Ok,
                       m_data->mainWindow.data(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    StyleAlertBox(box, {}, QMessageBox::NoButton)();
}

}  // namespace Tirvane
}  // namespace Zelbor
