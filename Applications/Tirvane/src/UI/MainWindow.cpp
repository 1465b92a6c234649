#include <Tirvane/UI/MainWindow.h>

#include <Tirvane/Engine/Action.h>

#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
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
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace MainWindowDetail {

// The Qt-resource folder of this program's help-menu configuration.
const std::string RESOURCE_SUBFOLDER = "Tirvane";

// The first show of the window has been handled; the user has agreed to quit. Both hold for the process.
bool wasShown = false;
bool quitApproved = false;

QString Translate(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QAction* NewAction(QMainWindow* window, const char* name)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* NewMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void Tag(QObject* object, const char* property, const char* value)
{
    object->setProperty(property, QVariant(QString::fromUtf8(value)));
}

std::shared_ptr<App::ISettingsManager> MainStore()
{
    return GetApplication().GetSettingsManager();
}

std::vector<unsigned char> ToBytes(const QByteArray& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace MainWindowDetail

const std::string MainWindow::KEY_LAUNCH_COUNT = "launchCount";

void Ui_MainWindow::setupUi(QMainWindow* window)
{
    using MainWindowDetail::NewAction;
    using MainWindowDetail::NewMenu;
    using MainWindowDetail::Tag;

    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1280, 685);
    window->setMinimumSize(QSize(1280, 685));
    window->setWindowTitle(QStringLiteral("Zelbor Glimmora"));

    action_About = NewAction(window, "action_About");
    action_About->setMenuRole(QAction::NoRole);
    action_Preferences = NewAction(window, "action_Preferences");
    Tag(action_Preferences, "hotkeyTag", "preferences");
    action_Preferences->setMenuRole(QAction::NoRole);
    action_Shortcuts = NewAction(window, "action_Shortcuts");
    action_Check_for_Updates = NewAction(window, "action_Check_for_Updates");
    action_Check_for_Updates->setMenuRole(QAction::NoRole);
    action_Get_More_Albivo_Mac = NewAction(window, "action_Get_More_Albivo_Mac");
    action_Albivo = NewAction(window, "action_Albivo");
    action_Get_More_Zelbor_Software = NewAction(window, "action_Get_More_Zelbor_Software");
    Tag(action_Get_More_Zelbor_Software, "linkTag", "GET_MORE_SOFTWARE_URL_menu");
    action_Get_More_Zelbor_Software->setMenuRole(QAction::NoRole);
    action_Try_Zelbor_Glimmora = NewAction(window, "action_Try_Zelbor_Glimmora");
    Tag(action_Try_Zelbor_Glimmora, "linkTag", "TRY_GLIMMORA_URL_menu");
    action_Try_Zelbor_Glimmora->setMenuRole(QAction::NoRole);
    action_Hide_Application = NewAction(window, "action_Hide_Application");
    Tag(action_Hide_Application, "hotkeyTag", "hide");
    Tag(action_Hide_Application, "macSpecificTag", "hide");
    action_Hide_Application->setMenuRole(QAction::NoRole);
    action_Hide_Others = NewAction(window, "action_Hide_Others");
    Tag(action_Hide_Others, "hotkeyTag", "hideOther");
    action_Hide_Others->setMenuRole(QAction::NoRole);
    action_Show_All = NewAction(window, "action_Show_All");
    action_Quit = NewAction(window, "action_Quit");
    Tag(action_Quit, "hotkeyTag", "quit");
    action_Quit->setMenuRole(QAction::NoRole);

    actionOpen = NewAction(window, "actionOpen");
    Tag(actionOpen, "hotkeyTag", "open");
    actionSave = NewAction(window, "actionSave");
    Tag(actionSave, "hotkeyTag", "save");
    actionSave->setEnabled(false);
    actionSave_as = NewAction(window, "actionSave_as");
    Tag(actionSave_as, "hotkeyTag", "saveAs");
    actionSave_as->setEnabled(false);
    actionOpen_project = NewAction(window, "actionOpen_project");
    actionRecent_projects = NewAction(window, "actionRecent_projects");
    actionRecent_projects->setEnabled(false);
    actionSave_project = NewAction(window, "actionSave_project");
    actionSave_project->setEnabled(false);
    actionSave_project_as = NewAction(window, "actionSave_project_as");
    actionSave_project_as->setEnabled(false);
    actionOpen_selection = NewAction(window, "actionOpen_selection");
    actionSave_selection = NewAction(window, "actionSave_selection");
    actionSave_selection->setEnabled(true);
    actionPrint = NewAction(window, "actionPrint");
    Tag(actionPrint, "hotkeyTag", "print");
    actionPrint->setEnabled(false);
    actionFile_information = NewAction(window, "actionFile_information");
    Tag(actionFile_information, "hotkeyTag", "fileInfo");
    actionFile_information->setEnabled(false);
    actionExit = NewAction(window, "actionExit");
    Tag(actionExit, "platformTag", "win");
    Tag(actionExit, "hotkeyTag", "quit");

    actionPreferences = NewAction(window, "actionPreferences");
    Tag(actionPreferences, "hotkeyTag", "preferences");
    actionShortcuts = NewAction(window, "actionShortcuts");
    Tag(actionShortcuts, "hotkeyTag", "Shortcuts");
    actionFeedback = NewAction(window, "actionFeedback");
    actionCheck_For_Updates = NewAction(window, "actionCheck_For_Updates");
    Tag(actionCheck_For_Updates, "platformTag", "win");
    actionCheck_For_Updates->setMenuRole(QAction::NoRole);
    actionGet_More_Albivo = NewAction(window, "actionGet_More_Albivo");
    actionAlbivo = NewAction(window, "actionAlbivo");
    actionGet_More_Zelbor_Software = NewAction(window, "actionGet_More_Zelbor_Software");
    Tag(actionGet_More_Zelbor_Software, "linkTag", "GET_MORE_SOFTWARE_URL_menu");
    actionTry_Zelbor_Glimmora = NewAction(window, "actionTry_Zelbor_Glimmora");
    actionAbout = NewAction(window, "actionAbout");

    actionTutorial = NewAction(window, "actionTutorial");
    actionHelp_Topics = NewAction(window, "actionHelp_Topics");
    Tag(actionHelp_Topics, "hotkeyTag", "help");
    Tag(actionHelp_Topics, "linkTag", "HELP_URL_menu");
    actionVideo_lessons = NewAction(window, "actionVideo_lessons");
    Tag(actionVideo_lessons, "hotkeyTag", "videoLessons");
    Tag(actionVideo_lessons, "linkTag", "VIDEO_LESSONS_URL_menu");
    actionContact_Support = NewAction(window, "actionContact_Support");
    Tag(actionContact_Support, "linkTag", "CONTACT_SUPPORT_menu");
    actionLeave_feedback = NewAction(window, "actionLeave_feedback");
    actionVkontakte = NewAction(window, "actionVkontakte");
    actionOdnoklassniki = NewAction(window, "actionOdnoklassniki");
    actionFacebook = NewAction(window, "actionFacebook");
    actionInstagram = NewAction(window, "actionInstagram");
    actionYoutube = NewAction(window, "actionYoutube");

    actionPolygon = NewAction(window, "actionPolygon");
    actionPolygon->setCheckable(true);
    actionPolygon->setEnabled(false);
    actionTest = NewAction(window, "actionTest");
    actionZelbor_Forum = NewAction(window, "actionZelbor_Forum");
    actionGestures = NewAction(window, "actionGestures");

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    workspaceWindow = new WorkspaceWindow(centralwidget, Qt::WindowFlags());
    workspaceWindow->setObjectName(QStringLiteral("workspaceWindow"));
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(workspaceWindow->sizePolicy().hasHeightForWidth());
    workspaceWindow->setSizePolicy(policy);
    gridLayout->addWidget(workspaceWindow, 0, 0, 1, 1);
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 1280, 21));
    menuMac = NewMenu(menubar, "menuMac");
    Tag(menuMac, "platformTag", "mac");
    menu_Language = NewMenu(menuMac, "menu_Language");
    Tag(menu_Language, "lafMenu", "locale");
    menu_Theme = NewMenu(menuMac, "menu_Theme");
    Tag(menu_Theme, "lafMenu", "theme");
    menuFile = NewMenu(menubar, "menuFile");
    menuEdit = NewMenu(menubar, "menuEdit");
    menuSettings = NewMenu(menubar, "menuSettings");
    Tag(menuSettings, "platformTag", "win");
    menuLanguage = NewMenu(menuSettings, "menuLanguage");
    Tag(menuLanguage, "lafMenu", "locale");
    menuTheme = NewMenu(menuSettings, "menuTheme");
    Tag(menuTheme, "lafMenu", "theme");
    menuAbout = NewMenu(menubar, "menuAbout");
    menuHelp = NewMenu(menubar, "menuHelp");
    menuFAQ = NewMenu(menuHelp, "menuFAQ");
    menuZelbor_social = NewMenu(menuHelp, "menuZelbor_social");
    window->setMenuBar(menubar);

    menubar->addAction(menuMac->menuAction());
    menubar->addAction(menuFile->menuAction());
    menubar->addAction(menuEdit->menuAction());
    menubar->addAction(menuSettings->menuAction());
    menubar->addAction(menuAbout->menuAction());
    menubar->addAction(menuHelp->menuAction());

    menuMac->addAction(action_About);
    menuMac->addSeparator();
    menuMac->addAction(menu_Language->menuAction());
    menuMac->addAction(menu_Theme->menuAction());
    menuMac->addAction(action_Preferences);
    menuMac->addAction(action_Shortcuts);
    menuMac->addSeparator();
    menuMac->addAction(action_Check_for_Updates);
    menuMac->addSeparator();
    menuMac->addAction(action_Get_More_Albivo_Mac);
    menuMac->addAction(action_Albivo);
    menuMac->addAction(action_Get_More_Zelbor_Software);
    menuMac->addAction(action_Try_Zelbor_Glimmora);
    menuMac->addSeparator();
    menuMac->addAction(action_Hide_Application);
    menuMac->addAction(action_Hide_Others);
    menuMac->addSeparator();
    menuMac->addAction(action_Quit);

    menuFile->addAction(actionOpen);
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSave_as);
    menuFile->addSeparator();
    menuFile->addAction(actionOpen_project);
    menuFile->addAction(actionRecent_projects);
    menuFile->addAction(actionSave_project);
    menuFile->addAction(actionSave_project_as);
    menuFile->addAction(actionOpen_selection);
    menuFile->addAction(actionSave_selection);
    menuFile->addSeparator();
    menuFile->addAction(actionPrint);
    menuFile->addSeparator();
    menuFile->addAction(actionFile_information);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);

    menuSettings->addAction(menuLanguage->menuAction());
    menuSettings->addAction(menuTheme->menuAction());
    menuSettings->addAction(actionPreferences);
    menuSettings->addAction(actionShortcuts);

    menuAbout->addAction(actionFeedback);
    menuAbout->addAction(actionCheck_For_Updates);
    menuAbout->addSeparator();
    menuAbout->addAction(actionGet_More_Albivo);
    menuAbout->addAction(actionAlbivo);
    menuAbout->addAction(actionGet_More_Zelbor_Software);
    menuAbout->addAction(actionTry_Zelbor_Glimmora);
    menuAbout->addSeparator();
    menuAbout->addAction(actionAbout);

    menuHelp->addAction(actionTutorial);
    menuHelp->addSeparator();
    menuHelp->addAction(actionHelp_Topics);
    menuHelp->addAction(menuFAQ->menuAction());
    menuHelp->addAction(actionVideo_lessons);
    menuHelp->addSeparator();
    menuHelp->addAction(actionContact_Support);
    menuHelp->addAction(actionLeave_feedback);
    menuHelp->addSeparator();
    menuHelp->addAction(menuZelbor_social->menuAction());

    menuZelbor_social->addAction(actionVkontakte);
    menuZelbor_social->addAction(actionOdnoklassniki);
    menuZelbor_social->addAction(actionFacebook);
    menuZelbor_social->addAction(actionInstagram);
    menuZelbor_social->addAction(actionYoutube);

    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void Ui_MainWindow::retranslateUi(QMainWindow* /*window*/)
{
    using MainWindowDetail::Translate;
    // The translatable properties go through the catalogue like the texts.
    const auto tag = [](QObject* object, const char* property, const char* value) {
        object->setProperty(property, QVariant(Translate(value)));
    };

    action_About->setText(Translate(" About product"));
    action_Preferences->setText(Translate(" Preferences..."));
    action_Shortcuts->setText(Translate(" Shortcuts"));
    action_Check_for_Updates->setText(Translate(" Check for Updates…"));
    action_Get_More_Albivo_Mac->setText(Translate("Get More Albivo Mac"));
    tag(action_Get_More_Albivo_Mac, "linkTag", "GET_MORE_ALBIVO_URL_menu");
    action_Albivo->setText(Translate("Albivo Mac"));
    tag(action_Albivo, "linkTag", "PROMO_ALBIVO_URL_ab_promo");
    action_Get_More_Zelbor_Software->setText(Translate(" Get More Zelbor Software"));
    action_Try_Zelbor_Glimmora->setText(Translate("Try Zelbor Glimmora Mac"));
    action_Hide_Application->setText(QString());
    tag(action_Hide_Application, "actionText", " Hide %1");
    action_Hide_Others->setText(Translate(" Hide Others"));
    tag(action_Hide_Others, "macSpecificTag", "hideOther");
    action_Show_All->setText(Translate(" Show All"));
    tag(action_Show_All, "macSpecificTag", "showAll");
    action_Quit->setText(Translate(" Quit"));
    tag(action_Quit, "platformTag", "mac");

    actionOpen->setText(Translate("Open..."));
    actionSave->setText(Translate("Save"));
    actionSave_as->setText(Translate("Save As…"));
    actionOpen_project->setText(Translate("Open project..."));
    actionOpen_project->setIconText(Translate("Open project..."));
    actionRecent_projects->setText(Translate("Recent projects"));
    actionSave_project->setText(Translate("Save project"));
    actionSave_project_as->setText(Translate("Save project as..."));
    actionSave_project_as->setIconText(Translate("Save project as..."));
    actionSave_project_as->setToolTip(Translate("Save project as"));
    actionOpen_selection->setText(Translate("Open Selection..."));
    actionSave_selection->setText(Translate("Save Selection..."));
    actionPrint->setText(Translate("Print..."));
    actionFile_information->setText(Translate("File Information"));
    actionExit->setText(Translate("Exit"));

    actionPreferences->setText(Translate("Preferences..."));
    actionShortcuts->setText(Translate("Shortcuts"));
    actionFeedback->setText(Translate("Feedback"));
    tag(actionFeedback, "platformTag", "win");
    actionCheck_For_Updates->setText(Translate("Check for Updates…"));
    actionGet_More_Albivo->setText(Translate("Get More Albivo"));
    tag(actionGet_More_Albivo, "linkTag", "GET_MORE_ALBIVO_URL_menu");
    tag(actionGet_More_Albivo, "platformTag", "win");
    actionAlbivo->setText(Translate("Albivo"));
    tag(actionAlbivo, "linkTag", "PROMO_ALBIVO_URL_ab_promo");
    actionGet_More_Zelbor_Software->setText(Translate("Get More Zelbor Software"));
    tag(actionGet_More_Zelbor_Software, "platformTag", "win");
    actionTry_Zelbor_Glimmora->setText(Translate("Try Zelbor Glimmora"));
    tag(actionTry_Zelbor_Glimmora, "linkTag", "TRY_GLIMMORA_URL_menu");
    actionAbout->setText(Translate("About Zelbor Glimmora"));

    actionTutorial->setText(Translate("Tutorial"));
    actionHelp_Topics->setText(Translate("Help Topics"));
    actionVideo_lessons->setText(Translate("Video lessons"));
    actionContact_Support->setText(Translate("Contact support"));
    actionLeave_feedback->setText(Translate("Leave feedback"));
    tag(actionLeave_feedback, "platformTag", "mac");
    actionVkontakte->setText(Translate("Vkontakte"));
    tag(actionVkontakte, "linkTag", "VKONTAKTE_URL_menu");
    actionOdnoklassniki->setText(Translate("Odnoklassniki"));
    tag(actionOdnoklassniki, "linkTag", "ODNOKLASSNIKI_URL_menu");
    actionFacebook->setText(Translate("Facebook"));
    tag(actionFacebook, "linkTag", "FACEBOOK_URL_menu");
    actionInstagram->setText(Translate("Instagram"));
    tag(actionInstagram, "linkTag", "INSTAGRAM_URL_menu");
    actionYoutube->setText(Translate("Youtube"));
    tag(actionYoutube, "linkTag", "YOU_TUBE_URL_menu");

    actionPolygon->setText(Translate("Polygonal Lasso"));
    actionTest->setText(Translate("test"));
    actionZelbor_Forum->setText(Translate("Zelbor Forum"));
    actionGestures->setText(Translate("Gestures"));

    tag(menubar, "platformTag", "");
    menuMac->setTitle(Translate("MacOSMenu"));
    menu_Language->setTitle(Translate(" Language"));
    menu_Theme->setTitle(Translate(" Theme"));
    menuFile->setTitle(Translate("File"));
    menuEdit->setTitle(Translate("Edit"));
    menuSettings->setTitle(Translate("Settings"));
    menuLanguage->setTitle(Translate("Language"));
    menuTheme->setTitle(Translate("Theme"));
    menuAbout->setTitle(Translate("About"));
    tag(menuAbout, "platformTag", "win");
    menuHelp->setTitle(Translate("Help"));
    menuFAQ->setTitle(Translate("FAQ"));
    menuZelbor_social->setTitle(Translate("Zelbor social"));
}

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      RestorableGeometry(QPointer<QWidget>(this)),
      m_ui(std::make_unique<Ui_MainWindow>())
{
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

    OnRecentProjectsChanged();
    connect(
        m_ui->menuFile, &QMenu::aboutToShow, this, [this] { PruneRecentProjects(); }, Qt::DirectConnection);

    for (QMenu* menu : m_ui->menubar->findChildren<QMenu*>())
        menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Action"));

    LoadSettings();
}

MainWindow::~MainWindow()
{
    try {
        SaveSettings();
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
    m_coreEventHandler.reset();
    delete m_afterErrorOpenController.data();
    m_menuParser.reset();
    m_ui.reset();
}

void MainWindow::ResetProcessFlags()
{
    MainWindowDetail::wasShown = false;
    MainWindowDetail::quitApproved = false;
}

void MainWindow::SetLinkStyle(const QString& style)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty("linkStyle", style);
}

void MainWindow::Connect()
{
    WorkspaceWindow* window = m_ui->workspaceWindow;
    connect(m_ui->actionTutorial, &QAction::triggered, window, &WorkspaceWidget::activateDemoMode);
    connect(m_ui->actionOpen, &QAction::triggered, window, &WorkspaceWindow::BrowseToOpenFile);
    connect(m_ui->actionPrint, &QAction::triggered, window, &WorkspaceWindow::OnPrintClicked);
    // The statistics of a save go out before the editing window saves.
    connect(m_ui->actionSave, &QAction::triggered, this, &MainWindow::OnSaveClicked);
    connect(m_ui->actionSave_as, &QAction::triggered, this, &MainWindow::OnSaveClicked);
    connect(m_ui->actionSave, &QAction::triggered, window, [window] { window->OnSave(); });
    connect(m_ui->actionSave_as, &QAction::triggered, window, [window] { window->OnSaveAs(); });
    connect(
        m_ui->actionLeave_feedback, &QAction::triggered, window,
        [window] { window->ShowFeedbackDialog(FeedbackDialogModeDefault); }, Qt::DirectConnection);
    connect(m_ui->actionOpen_project, &QAction::triggered, this, &MainWindow::openProjectAs);
    connect(m_ui->actionSave_project_as, &QAction::triggered, this, &MainWindow::saveProjectAs);
    connect(
        m_ui->actionSave_project, &QAction::triggered, this, [this] { emit saveProject(QString()); },
        Qt::DirectConnection);
}

void MainWindow::RegisterOnBus()
{
    using Util::ObjectsConnector;
    namespace Channel = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Channel::THROW, this,
                                       SLOT(OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)), false);
    ObjectsConnector::registerReceiver(Channel::SAVE_FILE, m_ui->actionSave_as, SLOT(trigger()), false);
    ObjectsConnector::registerReceiver(Channel::ENABLE_MENU, this, SLOT(OnWindowEnabled(bool)), false);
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

QMenu* MainWindow::GetLocaleMenu() const
{
    return m_ui->menuLanguage;
}

void MainWindow::UpdateMenuHeaders()
{
    App::Application& application = GetApplication();
    const auto customization = application.GetCustomizationManager();
    const bool storeEdition = customization && customization->GetStoreType() == 1;
    const QString organization =
        customization ? QString::fromUtf8(customization->GetOrganizationName().c_str()) : QString();
    const QString pattern = storeEdition ? QStringLiteral("%2 %1") : QStringLiteral("%1 %2");
    const QString names = pattern.arg(organization, application.ApplicationName());
    const QString text = m_ui->action_Hide_Application->property("actionText").toString().arg(names);
    m_ui->action_Hide_Application->setText(text);
    m_ui->action_Hide_Application->setIconText(text);
    m_ui->action_Hide_Application->setToolTip(text);
}

void MainWindow::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    try {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const bool open = document != nullptr;
        m_ui->actionSave_as->setEnabled(open);
        m_ui->actionPrint->setEnabled(open);
        m_ui->actionFile_information->setEnabled(open);
        UpdateWindowTitle();
        m_ui->actionSave_project->setEnabled(open);
        m_ui->actionSave_project_as->setEnabled(open);
        if (m_afterErrorOpenController)
            m_afterErrorOpenController->SetWorkspaceController(controller);
        RegisterCoreEventHandlerWith(document);
        if (document) {
            if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
                RegisterEventHandler(statistics);
        }
    } catch (const std::logic_error&) {
        m_ui->actionSave_as->setEnabled(false);
        m_ui->actionPrint->setEnabled(false);
        m_ui->actionFile_information->setEnabled(false);
        UpdateWindowTitle();
    }
}

void MainWindow::RegisterCoreEventHandlerWith(const std::shared_ptr<IWorkspaceController>& document)
{
    const std::shared_ptr<IWorkspaceController> previous = m_handlerDocument.lock();
    if (previous == document)
        return;
    if (previous)
        previous->UnregisterCoreEventHandler(m_coreEventHandler.get());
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

void MainWindow::OnFileSaved()
{
    UpdateWindowTitle();
}

void MainWindow::OnFileInfoEnabled(bool enabled)
{
    m_ui->actionFile_information->setEnabled(enabled);
}

void MainWindow::OnAddHelpAction(QAction* action)
{
    if (!action)
        return;
    const char* const priorityName = PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY;
    const QVariant priority = action->property(priorityName);
    QAction* before = nullptr;
    for (QAction* entry : m_ui->menuHelp->actions()) {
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
    m_ui->menuHelp->insertAction(before, action);
}

void MainWindow::OnRemoveHelpAction(QAction* action)
{
    m_ui->menuHelp->removeAction(action);
}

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
    if (!state.empty())
        restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())),
                     0);
}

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

void MainWindow::UpdateWindowTitle()
{
    const auto customization = GetApplication().GetCustomizationManager();
    if (!customization)
        return;
    setWindowIcon(QIcon(QString::fromUtf8(customization->GetApplicationIconFilename().c_str())));
    QString title = QString::fromUtf8(customization->GetApplicationTitle().c_str());
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
        title += QStringLiteral(" \u2013 ") + QFileInfo(document->GetFileName()).fileName();
    if (title != windowTitle())
        setWindowTitle(title);
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::Move:
            CheckScreenChanged();
            emit hideTooltips();
            break;
        case QEvent::ShowToParent:
            ShowMaximized();
            emit showToParent();
            break;
        case QEvent::WindowTitleChange:
            if (m_ui)
                UpdateWindowTitle();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void MainWindow::ShowMaximized()
{
    if (m_maximized)
        showMaximized();
    else if (m_fullScreen)
        showFullScreen();
}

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

void MainWindow::CheckScreenChanged()
{
    QScreen* screen = GetCurrentScreen(nullptr);
    if (screen == m_currentScreen.data() && !m_currentScreen.isNull())
        return;
    if (m_currentScreen)
        disconnect(m_currentScreen.data(), &QScreen::geometryChanged, this, &MainWindow::screenDpiChanged);
    m_currentScreen = screen;
    if (screen)
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::screenDpiChanged, Qt::QueuedConnection);
    emit screenDpiChanged();
}

void MainWindow::showEvent(QShowEvent* event)
{
    App::Application& application = GetApplication();
    if (!application.IsStarted()) {
        VLOG(30) << "Trying to start zelborApp...";
        application.Start();
        VLOG(30) << "zelborApp started";
    }
    QMainWindow::showEvent(event);
    if (const auto customization = application.GetCustomizationManager()) {
        customization->UpdateControls(window());
        customization->UpdateControls(m_ui->menubar);
    }
    if (MainWindowDetail::wasShown)
        return;
    MainWindowDetail::wasShown = true;

    const auto store = application.GetSettingsManager();
    int launchCount = 1;
    if (store) {
        launchCount = store->GetInt(KEY_LAUNCH_COUNT, 0) + 1;
        store->SetInt(KEY_LAUNCH_COUNT, launchCount);
    }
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
        m_ui->retranslateUi(this);
        UpdateWindowTitle();
        if (m_menuParser)
            m_menuParser->UpdateMenuHeaders();
        UpdateMenuHeaders();
        if (const auto customization = GetApplication().GetCustomizationManager()) {
            customization->UpdateControls(window());
            customization->UpdateControls(m_ui->menubar);
        }
        emit localeChanged();
        Action::updateButtons();
        activateWindow();
        if (isFullScreen())
            QTimer::singleShot(0, this, [this] { repaint(); });
    }
}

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

bool MainWindow::OnQuit()
{
    if (MainWindowDetail::quitApproved)
        return true;
    if (IWorkspaceWindow* window = GetWorkspaceWindow()) {
        if (!window->DiscardUnsavedChanges())
            return false;
    }
    MainWindowDetail::quitApproved = true;
    QCoreApplication::processEvents();
    QApplication::closeAllWindows();
    return true;
}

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
        m_ui->actionSave->setEnabled(false);
        return;
    }
    const QFileInfo file(document->GetFileName());
    m_ui->actionSave->setEnabled(file.isWritable() || !file.exists());
}

void MainWindow::OnRestoreLastSession()
{
    emit restoreLastSession();
    // The editing core gives the document's input-output engine no notification after an open yet.
}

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
    const QStringList paths = QString::fromUtf8(stored.c_str()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& path : paths) {
        if (!RudidUtil::FormatHelperQt::CanOpenFile(path, true))
            continue;
        QAction* action = menu->addAction(path);
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, [this, path] { emit openProject(path); });
    }
    SetRecentProjectEnabled();
}

void MainWindow::PruneRecentProjects()
{
    if (QMenu* menu = m_ui->actionRecent_projects->menu()) {
        for (QAction* action : menu->actions()) {
            if (!RudidUtil::FormatHelperQt::CanOpenFile(action->text(), true)) {
                menu->removeAction(action);
                action->deleteLater();
            }
        }
    }
    SetRecentProjectEnabled();
}

void MainWindow::SetRecentProjectEnabled()
{
    QMenu* menu = m_ui->actionRecent_projects->menu();
    const bool enabled = m_ui->actionOpen->isEnabled() && menu && !menu->actions().isEmpty();
    m_ui->actionRecent_projects->setEnabled(enabled);
    if (menu)
        menu->setEnabled(enabled);
}

void MainWindow::OnSetOpenFilesEnabled(bool isEnabled)
{
    m_ui->actionOpen->setEnabled(isEnabled);
    m_ui->actionOpen_project->setEnabled(isEnabled);
    SetRecentProjectEnabled();
}

void MainWindow::OnWindowEnabled(bool enabled)
{
    static const char* const mark = "TemporarilyDisabled";
    m_ui->menubar->setEnabled(enabled);
    for (QAction* action : findChildren<QAction*>()) {
        if (!enabled) {
            if (action->isEnabled()) {
                action->setProperty(mark, true);
                action->setEnabled(false);
            }
        } else if (action->property(mark).toBool()) {
            action->setEnabled(true);
            action->setProperty(mark, QString());
        }
    }
}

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
    const std::string folder = MainWindowDetail::MainStore()->GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::OPEN_MASK, DovizIded::Settings::PATH, ""),
        GetStandardWritablePath(QStandardPaths::PicturesLocation).toUtf8().toStdString());
    const QString path =
        Gui::StandardDialogs::getOpenFileName(this, tr("Open File"), QString::fromUtf8(folder.c_str()),
                                              filter, &filter, QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return;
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
    const std::string folder = MainWindowDetail::MainStore()->GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::SAVE_MASK, DovizIded::Settings::PATH, ""),
        file.absolutePath().toUtf8().toStdString());
    const QString proposal = QString::fromUtf8(folder.c_str()) + QDir::separator() + file.completeBaseName();
    const QString path = Gui::StandardDialogs::getSaveFileName(this, tr("Save File"), proposal, filter,
                                                               &filter, QFileDialog::Options());
    if (path.isEmpty())
        return;
    SaveDirPath(QFileInfo(path).absolutePath(), DovizIded::Settings::SAVE_MASK);
    document->SaveSelection(path.toUtf8().toStdString(), nullptr);
}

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
