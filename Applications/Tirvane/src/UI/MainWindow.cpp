/*
 * Builds the editor's main window and ties its menus, title, icon, saved layout and recent
 * projects to the editing window inside it. The constructor starts picture work on other threads,
 * then sets up the form, the connections, the bus and last the saved settings. Documents arrive
 * through SetWorkspaceController, which switches the actions and moves the core event handler to
 * the new document. Enabled states go through SetActionEnabled, because an overlay can hold the
 * menu off meanwhile. Closing runs through closeEvent and OnQuit, whose approval is remembered for
 * the whole process.
 */
#include <Tirvane/UI/MainWindow.h>

#include <Tirvane/Engine/Action.h>

#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/MenuParser.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/MenuHold.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/About/AboutWindow.h>
#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <FormatInfo/Format/FormatHelper.h>
#include <ImageQt/Format/FormatHelperQt.h>
#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Zelbor {
namespace Tirvane {

namespace MainWindowDetail {

// The Qt-resource folder of this program's help-menu configuration.
const std::string RESOURCE_SUBFOLDER = "Tirvane";

// The first show of the window has been handled; the user has agreed to quit. Both hold for the process.
bool wasShown = false;
// Lets OnQuit answer at once when closing the windows brings it a second close event.
bool quitApproved = false;

std::shared_ptr<App::ISettingsManager> MainStore()
{
    return GetApplication().GetSettingsManager();
}

// The conversion to unsigned char loses nothing: a char of -1 is stored as 255, and the cast in
// LoadSettings turns it back.
std::vector<unsigned char> ToBytes(const QByteArray& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The window's pictures are read through Qt's image-format plug-ins, which are looked up the first time
// one is asked for (every plug-in of the folder is opened for its description) and the vector one loaded.
// Done on another thread while the tool libraries load, once a process: the window's first picture
// finds them ready. Nothing else is loaded than the window loads itself.
std::future<void> PrepareImageFormats()
{
    // Static and atomic: exchange sets the flag and returns its old value in one step, so a single
    // caller starts the work. The others get a future that is not valid, which must be tested
    // before a wait.
    static std::atomic<bool> begun{false};
    if (begun.exchange(true))
        return {};
    // The caller has to keep the returned future: one from std::async waits in its destructor, so
    // dropping it would block right there until the work is done.
    return std::async(std::launch::async, [] {
        QByteArray picture(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)");
        // The buffer points at picture and the reader at the buffer, without copies; the order of
        // declaration keeps each alive until its user is gone.
        QBuffer buffer(&picture);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QByteArrayLiteral("svg"));
        // Only the vector plug-in is asked: with detection, every other plug-in would be loaded too.
        reader.setAutoDetectImageFormat(false);
        // The answer does not matter: asking is what makes Qt look up and load the plug-in.
        static_cast<void>(reader.canRead());
    });
}

// How long the title waits before it looks again for the icon's pictures made on another thread.
const int ICON_LOOK_AGAIN_MS = 10;

// The sides of the window icon's pictures, the sizes a desktop shows.
const int WINDOW_ICON_SIDES[] = {16, 24, 32, 48, 64, 128};

// The window icon's pictures read from the file and smoothly scaled to each side, in the form a pixmap
// of the picture has; none when the file does not read. Any thread.
std::vector<QImage> WindowIconPictures(const QString& file)
{
    QImage picture = RudidUtil::ImageUtils::LoadImageBySuffix(file);
    std::vector<QImage> pictures;
    if (picture.isNull())
        return pictures;
    // An opaque picture goes without an alpha channel, one with transparency in premultiplied
    // form.
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    // The side is a limit, not the exact size: a picture of 256 by 128 gives 16 by 8 for the side
    // 16. One smaller than a side is scaled up.
    for (const int side : WINDOW_ICON_SIDES)
        pictures.push_back(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return pictures;
}

// Pixmaps belong to the interface thread, so this half runs there, while the scaled QImages may
// come from another thread. An empty list gives a null icon, which UpdateWindowTitle tests for.
QIcon WindowIconOf(const std::vector<QImage>& pictures)
{
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

}  // namespace MainWindowDetail

const std::string MainWindow::KEY_LAUNCH_COUNT = "launchCount";

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      RestorableGeometry(QPointer<QWidget>(this)),
      m_ui(std::make_unique<Ui_MainWindow>())
{
    // Begun first, to run beside the rest of the construction; the destructor waits for it if need
    // be.
    m_imageFormatsReady = MainWindowDetail::PrepareImageFormats();
    // The edition's icon is read and scaled meanwhile, for the window's title.
    if (const auto customization = GetApplication().GetCustomizationManager()) {
        // The path is kept beside the future, because the prepared pictures are used only while
        // the edition still names this same file.
        m_iconPicturesFile = QString::fromUtf8(customization->GetApplicationIconFilename().c_str());
        if (!m_iconPicturesFile.isEmpty()) {
            m_iconPictures =
                std::async(std::launch::async, &MainWindowDetail::WindowIconPictures, m_iconPicturesFile);
        }
    }
    // The tool libraries' theme sheets join the application's style sheet before any child widget
    // exists: each widget is then styled once, as it is built.
    PluginsController::LoadToolLibrariesAhead();

    // Made before the core event handler, which is given a pointer to it; the destructor removes
    // the two in the reverse order.
    m_afterErrorOpenController = new AfterErrorOpenController(this);
    m_coreEventHandler = std::make_unique<CoreEventHandlerUI>(this, m_afterErrorOpenController.data());

    m_ui->setupUi(this);
    m_ui->menu_Theme->menuAction()->setVisible(false);
    m_ui->menuTheme->menuAction()->setVisible(false);
    UpdateMenuHeaders();
    m_menuParser = std::make_unique<MenuParser>(QPointer<QMenu>(m_ui->menuFAQ),
                                                MainWindowDetail::RESOURCE_SUBFOLDER, nullptr);

    Action::parse(m_ui->menubar);
    Action::parseButtons(this);

    Connect();

    // Type 0 shows action_Get_More_Albivo_Mac. Another type shows action_Albivo instead and,
    // further down, hides action_Check_for_Updates and the social menu.
    const int storeType = static_cast<int>(GetApplication().GetCustomizationManager()->GetStoreType());
    m_ui->actionTutorial->setVisible(StyleProvider::Option(StyleProvider::DemoModeIsActive).toBool());
    m_ui->action_Get_More_Zelbor_Software->setVisible(false);
    m_ui->action_Get_More_Albivo_Mac->setVisible(storeType == 0);
    m_ui->action_Albivo->setVisible(storeType != 0);

    // The application menu's commands.
    connect(m_ui->action_About, SIGNAL(triggered()), this, SLOT(OnAbout()));
    connect(m_ui->action_Preferences, SIGNAL(triggered()), this, SIGNAL(showPreferencesDialog()));
    connect(m_ui->action_Shortcuts, SIGNAL(triggered()), this, SIGNAL(showShortcutDialog()));
    connect(m_ui->action_Quit, SIGNAL(triggered()), this, SLOT(close()));
    connect(m_ui->action_Check_for_Updates, SIGNAL(triggered()), this, SIGNAL(checkForUpdateRequested()));
    // Their twins of the Settings and About menus, which this desktop shows in place of the application
    // menu, and the Exit entry of the File menu.
    connect(m_ui->actionPreferences, SIGNAL(triggered()), this, SIGNAL(showPreferencesDialog()));
    connect(m_ui->actionShortcuts, SIGNAL(triggered()), this, SIGNAL(showShortcutDialog()));
    connect(m_ui->actionCheck_For_Updates, SIGNAL(triggered()), this, SIGNAL(checkForUpdateRequested()));
    connect(m_ui->actionAbout, SIGNAL(triggered()), this, SLOT(OnAbout()));
    connect(m_ui->actionExit, SIGNAL(triggered()), this, SLOT(close()));
    connect(
        m_ui->actionFeedback, &QAction::triggered, m_ui->workspaceWindow,
        [this] { m_ui->workspaceWindow->ShowFeedbackDialog(FeedbackDialogModeDefault); },
        Qt::DirectConnection);

    m_ui->actionOpen_selection->setVisible(false);
    m_ui->actionSave_selection->setVisible(false);

    connect(
        m_ui->workspaceWindow, &WorkspaceWindow::hasUnsavedChanges, this,
        [this](bool changed) { OnUnsavedChanges(changed); }, Qt::DirectConnection);
    connect(m_ui->workspaceWindow, &WorkspaceWidget::restoreLastSession, this,
            [this] { OnRestoreLastSession(); });
    connect(m_ui->workspaceWindow, &WorkspaceWindow::saveFileAfter, this, &MainWindow::OnFileSaved);

    RegisterOnBus();

    m_ui->workspaceWindow->AddWorkspaceUser(this);
    m_ui->workspaceWindow->AddWorkspaceUser(m_afterErrorOpenController.data());
    m_ui->workspaceWindow->SetFileInfoUIAction(m_ui->actionFile_information);

    for (QAction* action : m_ui->workspaceWindow->GetActions(Undo | Redo))
        m_ui->menuEdit->addAction(action);
    m_ui->menuEdit->addSeparator();
    m_ui->workspaceWindow->EditMainMenuSetup(m_ui->menuEdit);

    if (storeType != 0) {
        m_ui->action_Check_for_Updates->setVisible(false);
        m_ui->menuZelbor_social->menuAction()->setVisible(false);
    }

    // Fills the recent projects now. Later the bus message rebuilds the list, while opening the
    // File menu merely drops the entries that can no longer be opened.
    OnRecentProjectsChanged();
    connect(
        m_ui->menuFile, &QMenu::aboutToShow, this, [this] { PruneRecentProjects(); }, Qt::DirectConnection);

    // The action standing for a menu is created by QMenu and has no name from the form; here the
    // one of menuFile becomes "menuFileAction".
    for (QMenu* menu : m_ui->menubar->findChildren<QMenu*>())
        menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Action"));

    // Comes last: restoreState finds tool bars and docks by their object names, so they must have
    // been built by then.
    LoadSettings();
}

// Saves while the document and the form are still there, then takes things down from the users to
// the used: handler registration, connections, handler, controller, form.
MainWindow::~MainWindow()
{
    // An exception leaving a destructor ends the program, so a failed save is logged and the
    // teardown below still takes place.
    try {
        SaveSettings();
        // Sent before SaveSession, so that receivers can still put their part into the session
        // that is about to be written.
        emit aboutToSaveSession();
        if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false)) {
            const std::string session = document->GetIOEngine().GetSessionId();
            VLOG(30) << "Trying to save current session \"" << session << "\"";
            document->SaveSession();
            VLOG(30) << "Current session \"" << session << "\" saved";
        }
    } catch (const Zelbor::Exception& exception) {
        LOG(ERROR) << boost::diagnostic_information(exception);
    } catch (const std::exception& exception) {
        LOG(ERROR) << exception.what();
    } catch (...) {
        LOG(ERROR) << "Unknown error";
    }

    // Documents outlive the window (cached, or kept by the document owner): none may keep calling the
    // handler once it is gone.
    RegisterCoreEventHandlerWith(nullptr);
    // The editing window goes with the child widgets, after the form: nothing it still sends may reach
    // the window's handlers.
    if (m_ui->workspaceWindow)
        disconnect(m_ui->workspaceWindow, nullptr, this, nullptr);
    m_currentScreen.clear();
    // Must follow RegisterCoreEventHandlerWith(nullptr), which needs this pointer to unregister
    // the handler from its document.
    m_coreEventHandler.reset();
    // As a child of the window it would go only with the base class; here it goes right after the
    // handler that points to it.
    delete m_afterErrorOpenController.data();
    m_menuParser.reset();
    // Frees the form's structure, not the widgets, which the base class deletes as children. From
    // here on GetWorkspaceWindow returns null.
    m_ui.reset();
    // Not valid when an earlier window already did the one-time preparation, and waiting on such a
    // future is undefined. The future of the icon pictures waits in its own destructor.
    if (m_imageFormatsReady.valid())
        m_imageFormatsReady.wait();
}

// Makes a further window in the same process behave like the first: its show counts as a launch
// and its close asks again. The preparation of the image formats is not repeated.
void MainWindow::ResetProcessFlags()
{
    MainWindowDetail::wasShown = false;
    MainWindowDetail::quitApproved = false;
}

// Kept as a dynamic property of the application object, so code without access to the window can
// read it; without an application object nothing is stored.
void MainWindow::SetLinkStyle(const QString& style)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty("linkStyle", style);
}

// Called once, after setupUi has made the actions. A second call would add each connection again,
// and one click would then save twice.
void MainWindow::Connect()
{
    WorkspaceWindow* window = m_ui->workspaceWindow;
    connect(m_ui->actionTutorial, &QAction::triggered, window, &WorkspaceWidget::activateDemoMode);
    connect(m_ui->actionOpen, &QAction::triggered, window, &WorkspaceWindow::BrowseToOpenFile);
    connect(m_ui->actionPrint, &QAction::triggered, window, &WorkspaceWindow::OnPrintClicked);
    // The statistics of a save go out before the editing window saves.
    connect(m_ui->actionSave, &QAction::triggered, this, &MainWindow::OnSaveClicked);
    connect(m_ui->actionSave_as, &QAction::triggered, this, &MainWindow::OnSaveClicked);
    // Qt calls the slots of a signal in the order of their connection, so this line and the next
    // must stay below the two for OnSaveClicked.
    connect(m_ui->actionSave, &QAction::triggered, window, [window] { window->OnSave(); });
    connect(m_ui->actionSave_as, &QAction::triggered, window, [window] { window->OnSaveAs(); });
    connect(
        m_ui->actionLeave_feedback, &QAction::triggered, window,
        [window] { window->ShowFeedbackDialog(FeedbackDialogModeDefault); }, Qt::DirectConnection);
    connect(m_ui->actionOpen_project, &QAction::triggered, this, &MainWindow::openProjectAs);
    connect(m_ui->actionSave_project_as, &QAction::triggered, this, &MainWindow::saveProjectAs);
    // The signal carries a path, which a click cannot supply; an empty one goes out in its place.
    connect(
        m_ui->actionSave_project, &QAction::triggered, this, [this] { emit saveProject(QString()); },
        Qt::DirectConnection);
}

// Signals and slots are given as text and matched at run time: after a rename or a changed
// parameter this still compiles, but the channel no longer connects.
void MainWindow::RegisterOnBus()
{
    using Util::ObjectsConnector;
    namespace Channel = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Channel::THROW, this,
                                       SLOT(OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)), false);
    // Goes through the action rather than the editing window, so the request reports statistics
    // and saves like a click on Save as.
    ObjectsConnector::registerReceiver(Channel::SAVE_FILE, m_ui->actionSave_as, SLOT(trigger()), false);
    ObjectsConnector::registerReceiver(Channel::ENABLE_MENU, this, SLOT(OnWindowEnabled(bool)), false);
    ObjectsConnector::registerReceiver(Channel::DOCUMENT_WORK_BUSY, this, SLOT(OnDocumentWorkBusy(bool)),
                                       false);
    ObjectsConnector::registerReceiver(Channel::ADD_HELP_ACTION, this, SLOT(OnAddHelpAction(QAction*)),
                                       false);
    ObjectsConnector::registerReceiver(Channel::REMOVE_HELP_ACTION, this, SLOT(OnRemoveHelpAction(QAction*)),
                                       false);
    ObjectsConnector::registerReceiver(Channel::LOCALE_CHANGE_REQUEST, this,
                                       SLOT(OnLocaleChangeRequest(const QString&)), false);
    ObjectsConnector::registerReceiver(Channel::RECENT_PROJECTS_CHANGED, this,
                                       SLOT(OnRecentProjectsChanged()), false);
    ObjectsConnector::registerReceiver(Channel::ENABLE_OPEN_FILES, this, SLOT(OnSetOpenFilesEnabled(bool)),
                                       true);
    ObjectsConnector::registerReceiver(Channel::ENABLE_FILE_INFO_BUTTON, this, SLOT(OnFileInfoEnabled(bool)),
                                       false);
    ObjectsConnector::registerEmitter(Channel::ABOUT_TO_SAVE_SESSION, this, SIGNAL(aboutToSaveSession()),
                                      false);
    ObjectsConnector::registerEmitter(Channel::HIDE_CUSTOM_TOOLTIPS, this, SIGNAL(hideTooltips()), false);
    ObjectsConnector::registerEmitter(Channel::LOCALE_CHANGED, this, SIGNAL(localeChanged()), false);
    ObjectsConnector::registerEmitter(Channel::SCREEN_DPI_CHANGED, this, SIGNAL(screenDpiChanged()), true);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPEN_PROJECT, this,
                                      SIGNAL(openProject(const QString&)), false);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPEN_PROJECT_AS, this,
                                      SIGNAL(openProjectAs()), false);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::SAVE_PROJECT, this,
                                      SIGNAL(saveProject(const QString&)), false);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::SAVE_PROJECT_AS, this,
                                      SIGNAL(saveProjectAs()), false);
}

CoreEventHandlerUI* MainWindow::GetCoreEventHandler() const
{
    return m_coreEventHandler.get();
}

// Null once the destructor has released the form; a caller such as OnQuit tests the result.
IWorkspaceWindow* MainWindow::GetWorkspaceWindow() const
{
    return m_ui ? m_ui->workspaceWindow : nullptr;
}

void MainWindow::SetHasMinorUpdate(bool hasMinorUpdate)
{
    m_coreEventHandler->SetHasMinorUpdate(hasMinorUpdate);
}

void MainWindow::ChangeTempDir(const QString& previous, const QString& current)
{
    m_ui->workspaceWindow->ChangeTempDir(previous, current);
}

// OnLocaleChangeRequest finds a language by the data of this menu's entries, so each entry has to
// carry its locale there.
QMenu* MainWindow::GetLocaleMenu() const
{
    return m_ui->menuLanguage;
}

// Writes the organization and application names into the Hide entry. The names Org and App read
// "Org App", or "App Org" when the store type is 1. A language change calls this again.
void MainWindow::UpdateMenuHeaders()
{
    App::Application& application = GetApplication();
    const auto customization = application.GetCustomizationManager();
    const bool storeEdition = customization && customization->GetStoreType() == 1;
    const QString organization =
        customization ? QString::fromUtf8(customization->GetOrganizationName().c_str()) : QString();
    const QString pattern = storeEdition ? QStringLiteral("%2 %1") : QStringLiteral("%1 %2");
    // The form of arg with two arguments fills both places in one pass, so a "%2" inside the
    // organization's name is not replaced in turn.
    const QString names = pattern.arg(organization, application.ApplicationName());
    // The pattern comes from a property of the action, not from its text, which the line below
    // overwrites: the method can thus run any number of times.
    const QString text = m_ui->action_Hide_Application->property("actionText").toString().arg(names);
    m_ui->action_Hide_Application->setText(text);
    m_ui->action_Hide_Application->setIconText(text);
    m_ui->action_Hide_Application->setToolTip(text);
}

// Called with a new document or with none; what depends on a document follows. The Save action is
// not touched here, since OnUnsavedChanges decides on it.
void MainWindow::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // Has to come first: GetWorkspaceController below returns what this call has stored.
    IWorkspaceUser::SetWorkspaceController(controller);
    try {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const bool open = document != nullptr;
        SetActionEnabled(m_ui->actionSave_as, open);
        SetActionEnabled(m_ui->actionPrint, open);
        SetActionEnabled(m_ui->actionFile_information, open);
        UpdateWindowTitle();
        SetActionEnabled(m_ui->actionSave_project, open);
        SetActionEnabled(m_ui->actionSave_project_as, open);
        if (m_afterErrorOpenController)
            m_afterErrorOpenController->SetWorkspaceController(controller);
        // Also called for an empty document, which detaches the handler from the one before.
        RegisterCoreEventHandlerWith(document);
        if (document) {
            if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
                RegisterEventHandler(statistics);
        }
    } catch (const std::logic_error&) {
        // A logic error on the way leaves these actions off, as without a document.
        SetActionEnabled(m_ui->actionSave_as, false);
        SetActionEnabled(m_ui->actionPrint, false);
        SetActionEnabled(m_ui->actionFile_information, false);
        UpdateWindowTitle();
    }
}

// Keeps the handler registered with one document at most. The document is held weakly, so the
// window does not keep it alive; one already destroyed locks to null and needs no unregistering.
// Passing null only detaches.
void MainWindow::RegisterCoreEventHandlerWith(const std::shared_ptr<IWorkspaceController>& document)
{
    const std::shared_ptr<IWorkspaceController> previous = m_handlerDocument.lock();
    // The same document again, or none after none, changes nothing.
    if (previous == document)
        return;
    if (previous)
        previous->UnregisterCoreEventHandler(m_coreEventHandler.get());
    // Cleared before the new registration: should that throw, the window does not count itself as
    // registered with either document.
    m_handlerDocument.reset();
    if (document) {
        document->RegisterCoreEventHandler(m_coreEventHandler.get());
        m_handlerDocument = document;
    }
}

void MainWindow::OnSaveClicked()
{
    PerformForEachEventHandler([](DovizIded::IStatisticsEventHandler* handler) {
        handler->TrackEventString(DovizIded::IStatisticsEventHandler::NAME_SAVE_CLICK,
                                  DovizIded::ParamListString());
    });
}

// Saving under another name changes the file name that the title shows.
void MainWindow::OnFileSaved()
{
    UpdateWindowTitle();
}

void MainWindow::OnFileInfoEnabled(bool enabled)
{
    SetActionEnabled(m_ui->actionFile_information, enabled);
}

// Keeps entries with a priority on top, highest first, and those without one below. In a menu of
// 30, 10 and a plain entry, 20 lands between 30 and 10, a second 10 ahead of the first, and a new
// plain entry ahead of the old one.
void MainWindow::OnAddHelpAction(QAction* action)
{
    if (!action)
        return;
    const char* const priorityName = PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY;
    const QVariant priority = action->property(priorityName);
    QAction* before = nullptr;
    for (QAction* entry : m_ui->menuHelp->actions()) {
        // An action already in the menu is moved, so it cannot serve as its own insertion point.
        if (entry == action)
            continue;
        const QVariant entryPriority = entry->property(priorityName);
        if (!priority.isValid()) {
            if (!entryPriority.isValid()) {
                before = entry;
                break;
            }
        } else if (!entryPriority.isValid() || entryPriority.toInt() <= priority.toInt()) {
            before = entry;
            break;
        }
    }
    // With no place found before is null, and insertAction appends at the end.
    m_ui->menuHelp->insertAction(before, action);
}

void MainWindow::OnRemoveHelpAction(QAction* action)
{
    m_ui->menuHelp->removeAction(action);
}

// The maximized and full-screen flags are only remembered here; ShowMaximized applies them at the
// show. Where nothing is stored, the window's present state is the default.
void MainWindow::LoadSettings()
{
    RestorableGeometry::LoadSettings();
    const std::string name = objectName().toStdString();
    m_maximized = m_settingsManager->GetBool(
        RudidUtil::Settings::Name(name, DovizIded::Settings::MAXIMIZED, ""), isMaximized());
    m_fullScreen = m_settingsManager->GetBool(
        RudidUtil::Settings::Name(name, DovizIded::Settings::FULLSCREEN, ""), isFullScreen());
    const std::vector<unsigned char> state =
        m_settingsManager->GetBytes(RudidUtil::Settings::Name(name, DovizIded::Settings::STATE, ""), {});
    // Nothing stored leaves the layout as the form built it. The 0 is a version number that must
    // equal the one SaveSettings gives saveState, or restoreState refuses the data.
    if (!state.empty())
        restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())),
                     0);
}

// Uses the same names as LoadSettings. The flags are taken from the window as it stands, not from
// the members, which hold what was loaded.
void MainWindow::SaveSettings() const
{
    RestorableGeometry::SaveSettings();
    const std::string name = objectName().toStdString();
    m_settingsManager->SetBytes(RudidUtil::Settings::Name(name, DovizIded::Settings::STATE, ""),
                                MainWindowDetail::ToBytes(saveState(0)));
    m_settingsManager->SetBool(RudidUtil::Settings::Name(name, DovizIded::Settings::MAXIMIZED, ""),
                               isMaximized());
    m_settingsManager->SetBool(RudidUtil::Settings::Name(name, DovizIded::Settings::FULLSCREEN, ""),
                               isFullScreen());
}

// The icon of a picture file in the sizes a desktop shows. The X server takes a window's icons in one
// request of bounded length, and a large picture alone overflows it: the window would show no icon.
QIcon MainWindow::WindowIcon(const QString& file)
{
    return MainWindowDetail::WindowIconOf(MainWindowDetail::WindowIconPictures(file));
}

// Brings icon and title up to date in one go. It is called often, for a new document, a save, a
// language change and a title change, so both parts do their work only when something differs.
void MainWindow::UpdateWindowTitle()
{
    const auto customization = GetApplication().GetCustomizationManager();
    if (!customization)
        return;
    // An edition's own icon replaces the program's, when it is there to be read; read once.
    const QString iconFile = QString::fromUtf8(customization->GetApplicationIconFilename().c_str());
    // Once get has taken the pictures the future is no longer valid, so this holds at most until
    // the first use.
    const bool picturesComing = m_iconPictures.valid() && iconFile == m_iconPicturesFile;
    // Waiting for 0 seconds merely asks whether the pictures are there, without stopping the
    // interface thread. The title below is set in either case.
    if (picturesComing && m_iconPictures.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // However often the title is updated meanwhile, one timer at a time is pending.
        if (!m_iconLookAgain) {
            m_iconLookAgain = true;
            QTimer::singleShot(MainWindowDetail::ICON_LOOK_AGAIN_MS, this, [this] {
                m_iconLookAgain = false;
                UpdateWindowTitle();
            });
        }
    } else if (!iconFile.isEmpty() && iconFile != m_iconFile && QFile::exists(iconFile)) {
        // Remembered before the picture is read, so that a file that does not decode is not tried
        // again at each update.
        m_iconFile = iconFile;
        const QIcon icon =
            picturesComing ? MainWindowDetail::WindowIconOf(m_iconPictures.get()) : WindowIcon(iconFile);
        // An unreadable picture keeps the icon shown so far.
        if (!icon.isNull())
            setWindowIcon(icon);
    }
    QString title = QString::fromUtf8(customization->GetApplicationTitle().c_str());
    // Just the file's name is added, not its folder: with the title App and the file /pics/a.jpg
    // this gives "App – a.jpg".
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
        title += QStringLiteral(" \u2013 ") + QFileInfo(document->GetFileName()).fileName();
    // A new title sends WindowTitleChange, whose handling calls this method again; the comparison
    // ends that round.
    if (title != windowTitle())
        setWindowTitle(title);
}

// The cases add to the default handling, which runs afterwards for each event type.
bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
        // A move can take the window to another screen, hence the check.
        case QEvent::Move:
            CheckScreenChanged();
            emit hideTooltips();
            break;
        case QEvent::ShowToParent:
            ShowMaximized();
            emit showToParent();
            break;
        case QEvent::WindowTitleChange:
            // A title set elsewhere, for instance by retranslateUi, is replaced by the composed
            // one.
            if (m_ui)
                UpdateWindowTitle();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

// Maximized wins when both flags are stored. This waits for the show because showMaximized and
// showFullScreen themselves make the window visible, too early for the constructor.
void MainWindow::ShowMaximized()
{
    if (m_maximized)
        showMaximized();
    else if (m_fullScreen)
        showFullScreen();
}

// Hides two windows at most: the active popup, and the active window when it is neither this one
// nor modal. Runs when the window is resized or hidden.
void MainWindow::HideAllActiveWindows()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup->isVisible())
            popup->hide();
    }
    // A modal dialog waits for the user's answer: hiding it would answer for them (the window is resized
    // by the desktop at its first show, while the statistics prompt may already be up).
    if (QWidget* active = QApplication::activeWindow()) {
        if (active->isVisible() && active != this && !active->isModal())
            active->hide();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    HideAllActiveWindows();
    QMainWindow::resizeEvent(event);
}

void MainWindow::hideEvent(QHideEvent* event)
{
    HideAllActiveWindows();
    QMainWindow::hideEvent(event);
}

// Follows the window's screen with one connection, dropping the old before making the new. The
// null test sends the signal also when no screen has been remembered yet or the remembered one was
// destroyed, since its pointer then turns null.
void MainWindow::CheckScreenChanged()
{
    QScreen* screen = GetCurrentScreen(nullptr);
    if (screen == m_currentScreen.data() && !m_currentScreen.isNull())
        return;
    if (m_currentScreen)
        disconnect(m_currentScreen.data(), &QScreen::geometryChanged, this, &MainWindow::screenDpiChanged);
    m_currentScreen = screen;
    // Queued, so the signal goes out from the event loop and not in the middle of the screen's own
    // change.
    if (screen)
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::screenDpiChanged, Qt::QueuedConnection);
    emit screenDpiChanged();
}

void MainWindow::showEvent(QShowEvent* event)
{
    App::Application& application = GetApplication();
    // The first show starts the application object, before the base class handles the event; the
    // test keeps a later show from starting it again.
    if (!application.IsStarted()) {
        VLOG(30) << "Trying to start zelborApp...";
        application.Start();
        VLOG(30) << "zelborApp started";
    }
    QMainWindow::showEvent(event);
    // Done at each show, unlike the part after the wasShown test.
    if (const auto customization = application.GetCustomizationManager()) {
        customization->UpdateControls(window());
        customization->UpdateControls(m_ui->menubar);
    }
    if (MainWindowDetail::wasShown)
        return;
    // Set before the steps below, so that another show coming in while they run does not count a
    // second launch.
    MainWindowDetail::wasShown = true;

    const auto store = application.GetSettingsManager();
    // Without a settings store the launch counts as the first; otherwise a stored 4 becomes 5.
    int launchCount = 1;
    if (store) {
        launchCount = store->GetInt(KEY_LAUNCH_COUNT, 0) + 1;
        store->SetInt(KEY_LAUNCH_COUNT, launchCount);
    }
    // Tested for equality, so the question comes at exactly that launch. If a crash is unreported
    // or the option is off then, it is not made up for later.
    if (StyleProvider::Option(StyleProvider::NPSDialogIsActive).toBool() &&
        !application.HasUnreportedCrash() && launchCount == NPS_LAUNCH)
        emit showNPSDialog();

    m_ui->workspaceWindow->ScaleImageToFitNoIncrease();
    RegisterScreenChangeObserver();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow())
            emit hideTooltips();
    } else if (event->type() == QEvent::LanguageChange && m_ui) {
        // Puts the form's own texts back, so what is composed at run time has to follow: the
        // title, the menu headers and the customized controls.
        m_ui->retranslateUi(this);
        UpdateWindowTitle();
        if (m_menuParser)
            m_menuParser->UpdateMenuHeaders();
        UpdateMenuHeaders();
        if (const auto customization = GetApplication().GetCustomizationManager()) {
            customization->UpdateControls(window());
            customization->UpdateControls(m_ui->menubar);
        }
        // Sent after the window's own texts are done, so receivers find them in the new language.
        emit localeChanged();
        Action::updateButtons();
        activateWindow();
        if (isFullScreen())
            QTimer::singleShot(0, this, [this] { repaint(); });
    }
}

// Triggers the matching entry of the language menu, so a request takes the same path as a click.
// The language already checked is not triggered again, and an unknown one does nothing.
void MainWindow::OnLocaleChangeRequest(QString locale)
{
    for (QAction* action : m_ui->menuLanguage->actions()) {
        if (action->data().toString() != locale)
            continue;
        if (!action->isChecked())
            action->activate(QAction::Trigger);
        return;
    }
}

// Says whether the window may close. Running work can put the close off and the user can refuse to
// drop unsaved changes; both give false and leave the approval unset.
bool MainWindow::OnQuit()
{
    if (MainWindowDetail::quitApproved)
        return true;
    // While a tool's work runs the window closes once it has ended (what is kept before the quit goes on
    // first), or stopped: its step is not worth waiting for when nothing kept before wants it.
    if (ActionsAfterWork* queue = ActionsAfterWork::Current()) {
        // The kept action may run when the window is already gone; the pointer is null then and
        // nothing is closed.
        const QPointer<MainWindow> self(this);
        // True means the close is kept for later. It then comes back through close and passes all
        // of these checks anew, unsaved changes included.
        if (queue->Keep(
                ActionsAfterWork::Texts{tr("The current work stops; the editor closes"),
                                        tr("The editor will close when the current work ends")},
                [self] {
                    if (self)
                        self->close();
                },
                ActionsAfterWork::QUIT_KEY))
            return false;
    }
    if (IWorkspaceWindow* window = GetWorkspaceWindow()) {
        if (!window->DiscardUnsavedChanges())
            return false;
    }
    // Must be set before closeAllWindows, which sends this window another close event: OnQuit then
    // returns at once instead of asking again.
    MainWindowDetail::quitApproved = true;
    QCoreApplication::processEvents();
    QApplication::closeAllWindows();
    return true;
}

// The Quit and Exit entries call close, so they end up here just like the window's own close
// button.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (OnQuit())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void MainWindow::OnUnsavedChanges(bool changed)
{
    // Only an open document can be saved; the editing window may report a change while none is open.
    const std::shared_ptr<IWorkspaceController> document = changed ? GetWorkspaceController(false) : nullptr;
    if (!document) {
        SetActionEnabled(m_ui->actionSave, false);
        return;
    }
    const QFileInfo file(document->GetFileName());
    // A file that exists but is read-only leaves only Save as. One that does not exist counts as
    // not writable too, hence the second test, which lets Save create it.
    SetActionEnabled(m_ui->actionSave, file.isWritable() || !file.exists());
}

void MainWindow::OnDocumentWorkBusy(bool busy)
{
    // A tool's work makes a step the window hears of only once it has ended: Save answers meanwhile (the
    // save is written after the work), also on a photo without changes before it.
    OnUnsavedChanges(busy || m_ui->workspaceWindow->HasUnsavedChanges());
}

void MainWindow::OnRestoreLastSession()
{
    emit restoreLastSession();
    // The editing core gives the document's input-output engine no notification after an open yet.
}

// Rebuilds the submenu from the stored list, keeping the same menu object after the first call;
// clear deletes the old entries along with their connections.
void MainWindow::OnRecentProjectsChanged()
{
    QMenu* menu = m_ui->actionRecent_projects->menu();
    if (!menu) {
        menu = new QMenu(this);
        m_ui->actionRecent_projects->setMenu(menu);
    } else {
        menu->clear();
    }
    const std::string stored = MainWindowDetail::MainStore()->GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::RECENT_PROJECTS, DovizIded::Settings::FILES, ""),
        std::string());
    // The paths are stored as one text separated by semicolons: "/a;;/b" gives two paths, as empty
    // pieces are dropped.
    const QStringList paths = QString::fromUtf8(stored.c_str()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& path : paths) {
        // A file that cannot be opened now is left out of the menu but stays in the stored list.
        if (!RudidUtil::FormatHelperQt::CanOpenFile(path, true))
            continue;
        // The entry's text is the path itself, which PruneRecentProjects reads back.
        QAction* action = menu->addAction(path);
        action->setShortcut(QKeySequence());
        // The path is captured by value, since the loop's variable is gone by the time of the
        // click.
        connect(action, &QAction::triggered, this, [this, path] { emit openProject(path); });
    }
    SetRecentProjectEnabled();
}

// Files can vanish after the list was built, so this runs as the File menu is about to show. It
// takes entries out of the menu and leaves the setting alone.
void MainWindow::PruneRecentProjects()
{
    if (QMenu* menu = m_ui->actionRecent_projects->menu()) {
        // The list of actions is returned by value, so entries can be removed from the menu while
        // going through it.
        for (QAction* action : menu->actions()) {
            if (!RudidUtil::FormatHelperQt::CanOpenFile(action->text(), true)) {
                menu->removeAction(action);
                action->deleteLater();
            }
        }
    }
    SetRecentProjectEnabled();
}

// On when opening files is allowed and the submenu has entries. The Open action is asked through
// IsActionEnabled, which also gives the right answer while the menu is held off.
void MainWindow::SetRecentProjectEnabled()
{
    QMenu* menu = m_ui->actionRecent_projects->menu();
    const bool enabled = IsActionEnabled(m_ui->actionOpen) && menu && !menu->actions().isEmpty();
    SetActionEnabled(m_ui->actionRecent_projects, enabled);
    if (menu)
        menu->setEnabled(enabled);
}

void MainWindow::OnSetOpenFilesEnabled(bool isEnabled)
{
    SetActionEnabled(m_ui->actionOpen, isEnabled);
    SetActionEnabled(m_ui->actionOpen_project, isEnabled);
    // Comes after the Open action is switched, because it reads that state.
    SetRecentProjectEnabled();
}

void MainWindow::SetActionEnabled(QAction* action, bool enabled)
{
    // While an overlay keeps the menu off, the window's own change waits for the menu to come back:
    // an action the current document no longer allows must not return with the menu.
    if (m_menuOff) {
        // Enabling is just noted in the property for the menu's return, while disabling is noted
        // and also takes effect now.
        action->setProperty(PropertyConstants::TEMPORARILY_DISABLED, enabled);
        if (enabled)
            return;
    }
    action->setEnabled(enabled);
}

// While the menu is off an action's own state tells of the hold, so the noted one is returned; an
// action without the property counts as disabled.
bool MainWindow::IsActionEnabled(const QAction* action) const
{
    return m_menuOff ? action->property(PropertyConstants::TEMPORARILY_DISABLED).toBool()
                     : action->isEnabled();
}

void MainWindow::OnWindowEnabled(bool enabled)
{
    // Set ahead of the switching below, so that SetActionEnabled and IsActionEnabled already go by
    // the new state.
    m_menuOff = !enabled;
    m_ui->menubar->setEnabled(enabled);
    // Searches all levels below the window, so actions of the child widgets are held and returned
    // as well.
    const QList<QAction*> actions = findChildren<QAction*>();
    if (enabled)
        MenuHold::On(actions);
    else
        MenuHold::Off(actions);
}

// Adds the open document's tracker parameters to a copy, as the event itself is const, and passes
// the copy to the core event handler. A file open error goes on without them.
void MainWindow::OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event)
{
    DovizIded::ICoreEventHandler::ThrowEvent copy = event;
    if (copy.eventName != DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR) {
        if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false)) {
            DovizIded::ParamListString parameters;
            document->GetTrackerEngine().UpdateParameters(parameters);
            for (const auto& parameter : parameters)
                copy.params.insert(parameter);
        }
    }
    m_coreEventHandler->Throw(copy);
}

void MainWindow::BrowseToOpenSelection()
{
    // The selection goes into the open document; without one there is nothing to load it into.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    QString filter = RudidUtil::FormatHelperQt::GetExtFilterForExtension(
        RudidUtil::FormatHelper::SELECTION_EXTENTION, false);
    // Starts in the folder last used for opening a selection, or in the pictures folder when none
    // is stored.
    const std::string folder = MainWindowDetail::MainStore()->GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::OPEN_MASK, DovizIded::Settings::PATH, ""),
        GetStandardWritablePath(QStandardPaths::PicturesLocation).toUtf8().toStdString());
    const QString path =
        Gui::StandardDialogs::getOpenFileName(this, tr("Open File"), QString::fromUtf8(folder.c_str()),
                                              filter, &filter, QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return;
    // Stored only after a file was chosen, so a cancelled dialog does not change where the next
    // one starts.
    SaveDirPath(QFileInfo(path).absolutePath(), DovizIded::Settings::OPEN_MASK);
    document->LoadSelection(path.toUtf8().toStdString(), true);
}

void MainWindow::BrowseToSaveSelection()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const QFileInfo file(document->GetFileName());
    QString filter = RudidUtil::FormatHelperQt::GetExtFilterForExtension(
        RudidUtil::FormatHelper::SELECTION_EXTENTION, true);
    // Selections have a folder of their own for saving, apart from the one for opening; until it
    // is stored, the photo's folder is used.
    const std::string folder = MainWindowDetail::MainStore()->GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::SAVE_MASK, DovizIded::Settings::PATH, ""),
        file.absolutePath().toUtf8().toStdString());
    // Proposes the photo's name without its last extension: for /pics/a.b.jpg and the folder /pics
    // this is "/pics/a.b".
    const QString proposal = QString::fromUtf8(folder.c_str()) + QDir::separator() + file.completeBaseName();
    const QString path = Gui::StandardDialogs::getSaveFileName(this, tr("Save File"), proposal, filter,
                                                               &filter, QFileDialog::Options());
    if (path.isEmpty())
        return;
    SaveDirPath(QFileInfo(path).absolutePath(), DovizIded::Settings::SAVE_MASK);
    document->SaveSelection(path.toUtf8().toStdString(), nullptr);
}

// Serves the About entries of both the application menu and the About menu.
void MainWindow::OnAbout()
{
    App::Application& application = GetApplication();
    App::AboutWindow::ShowAbout(application.GetProductNameAbout(),
                                application.GetUrl("HOMEPAGE_URL_menuabout"),
                                application.GetCustomizationManager(), application.GetLinksManager(),
                                application.GetLookAndFeel(), this);
}

}  // namespace Tirvane
}  // namespace Zelbor
