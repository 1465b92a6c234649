/*
 * Builds the main window's form in code: setupUi creates the actions, the central widget and the
 * menu bar, files actions into menus, then lets retranslateUi supply the menu and action texts.
 * The objects are parented to the window or to something below it, so Qt deletes them with the
 * window. Shortcuts, links and platform differences aren't settled here; they are left as string
 * properties such as hotkeyTag, linkTag and platformTag for other code to read. Some of those are
 * set in setupUi and some in retranslateUi, so a reader has to run after both.
 */
#include <Tirvane/UI/Ui_MainWindow.h>

#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace Zelbor {
namespace Tirvane {

namespace MainWindowFormDetail {

// The context "MainWindow" is part of the lookup key, so it must match the context in the
// translation files or no text is found. A text without an entry comes back as given, so the
// English source doubles as the fallback.
QString Translate(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The window owns the action, so it survives removal from a menu and dies with the window. The
// object name has a function: connectSlotsByName matches slots against it, so renaming
// "actionOpen" would cut off a slot called on_actionOpen_triggered.
QAction* NewAction(QMainWindow* window, const char* name)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The parent settles who deletes the menu, not where it shows. A menu gets its place in the bar or
// in another menu through a later addAction with its menuAction.
QMenu* NewMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Stores a fixed string that bypasses the catalogue, unlike the lambda of nearly the same name in
// retranslateUi. The property is dynamic: Qt accepts any name, so a misspelt one raises no error
// and simply isn't found by code that asks for the right one.
void Tag(QObject* object, const char* property, const char* value)
{
    object->setProperty(property, QVariant(QString::fromUtf8(value)));
}

}  // namespace MainWindowFormDetail

// The order matters: actions first, since the menus take pointers to them, then the central
// widget, the bar and its menus, then the texts, and last the slots by name. Call it once per
// window and before using the members, because a second call would create a second set of objects
// and point the members at that.
void Ui_MainWindow::setupUi(QMainWindow* window)
{
    using MainWindowFormDetail::NewAction;
    using MainWindowFormDetail::NewMenu;
    using MainWindowFormDetail::Tag;

    // A name the caller has already given is kept, so style sheets or lookups that use it go on
    // working.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    // Start size and minimum size are equal, so the window opens at its smallest. Change them
    // together: asking for 1000 x 600 here would still give 1280 x 685, because the minimum wins.
    window->resize(1280, 685);
    window->setMinimumSize(QSize(1280, 685));
    // The title is a plain literal, and retranslateUi doesn't set it, so a change of language
    // leaves it as it is.
    window->setWindowTitle(QStringLiteral("Zelbor Glimmora"));

    action_About = NewAction(window, "action_About");
    // On macOS Qt guesses a role from an action's text, such as About, Preferences or Quit, and
    // moves a match into the application menu. NoRole turns the guess off, so the action stays in
    // menuMac where it is added below.
    action_About->setMenuRole(QAction::NoRole);
    action_Preferences = NewAction(window, "action_Preferences");
    // The tag takes the place of a setShortcut call. ActionTest shows the route: the value is a
    // key in the HotkeyManager map, and the mapped sequence ends up on the action.
    // actionPreferences carries the same key, so both depend on one map entry.
    Tag(action_Preferences, "hotkeyTag", "preferences");
    action_Preferences->setMenuRole(QAction::NoRole);
    action_Shortcuts = NewAction(window, "action_Shortcuts");
    action_Check_for_Updates = NewAction(window, "action_Check_for_Updates");
    action_Check_for_Updates->setMenuRole(QAction::NoRole);
    action_Get_More_Albivo_Mac = NewAction(window, "action_Get_More_Albivo_Mac");
    action_Albivo = NewAction(window, "action_Albivo");
    action_Get_More_Zelbor_Software = NewAction(window, "action_Get_More_Zelbor_Software");
    // linkTag names a link by key and holds no address. actionGet_More_Zelbor_Software repeats
    // this value, so a renamed key has to change in both places.
    Tag(action_Get_More_Zelbor_Software, "linkTag", "GET_MORE_SOFTWARE_URL_menu");
    action_Get_More_Zelbor_Software->setMenuRole(QAction::NoRole);
    action_Try_Zelbor_Glimmora = NewAction(window, "action_Try_Zelbor_Glimmora");
    Tag(action_Try_Zelbor_Glimmora, "linkTag", "TRY_GLIMMORA_URL_menu");
    action_Try_Zelbor_Glimmora->setMenuRole(QAction::NoRole);
    action_Hide_Application = NewAction(window, "action_Hide_Application");
    Tag(action_Hide_Application, "hotkeyTag", "hide");
    // This macSpecificTag is fixed here, while those of Hide Others and Show All are set in
    // retranslateUi and don't exist until it has run.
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
    // Save starts disabled, as do Save As, recent projects, both project saves, printing and file
    // information. Neither setupUi nor retranslateUi enables them again; that is left to the code
    // that uses the form.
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
    // Exit shares the key "quit" with action_Quit. This one is marked for Windows, while
    // action_Quit gets its "mac" mark in retranslateUi. They are separate actions, so a slot
    // connected to one doesn't hear the other.
    Tag(actionExit, "hotkeyTag", "quit");

    // From here on come counterparts of the menuMac actions. The names differ by one underscore,
    // action_Preferences against actionPreferences, so a mix-up still compiles and acts on the
    // wrong menu's entry.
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
    // Without spacing and margins the workspace reaches the edges of the central area; the
    // layout's default margins would leave a border around it.
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    workspaceWindow = new WorkspaceWindow(centralwidget, Qt::WindowFlags());
    workspaceWindow->setObjectName(QStringLiteral("workspaceWindow"));
    // MinimumExpanding takes the size hint as the least size and claims extra room, so the
    // workspace grows with the window.
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // The new policy replaces the widget's whole policy, so this flag is copied from the old one
    // first; otherwise it would fall back to false.
    policy.setHeightForWidth(workspaceWindow->sizePolicy().hasHeightForWidth());
    workspaceWindow->setSizePolicy(policy);
    gridLayout->addWidget(workspaceWindow, 0, 0, 1, 1);
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    // Just a starting geometry: once setMenuBar hands the bar over, the window's own layout places
    // it.
    menubar->setGeometry(QRect(0, 0, 1280, 21));
    // Platform-specific menus are told apart by platformTag: menuMac is "mac", while menuSettings
    // here and menuAbout in retranslateUi are "win". The form just marks them, so both kinds sit
    // in the bar until something acts on the tags.
    menuMac = NewMenu(menubar, "menuMac");
    Tag(menuMac, "platformTag", "mac");
    menu_Language = NewMenu(menuMac, "menu_Language");
    // The lafMenu value separates language from theme and is the same on both copies, so
    // menu_Language and menuLanguage can be treated alike. No entries are added to these four
    // submenus here.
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

    // The order of these calls is the order in the bar. A menu hidden through its action still
    // counts in menubar->actions(), so menuFile is at index 1 whether or not menuMac shows.
    menubar->addAction(menuMac->menuAction());
    menubar->addAction(menuFile->menuAction());
    menubar->addAction(menuEdit->menuAction());
    menubar->addAction(menuSettings->menuAction());
    menubar->addAction(menuAbout->menuAction());
    menubar->addAction(menuHelp->menuAction());

    menuMac->addAction(action_About);
    menuMac->addSeparator();
    // A submenu is added through its menuAction, which lets it stand between plain actions; hiding
    // the submenu's entry goes through that same action.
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
    // If Exit is hidden on account of its "win" tag, this separator becomes the last entry. QMenu
    // hides separators at the end by default, so no stray line remains.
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
    // Feedback has two entries: this one is tagged "mac", while actionFeedback in menuAbout is
    // tagged "win".
    menuHelp->addAction(actionLeave_feedback);
    menuHelp->addSeparator();
    menuHelp->addAction(menuZelbor_social->menuAction());

    menuZelbor_social->addAction(actionVkontakte);
    menuZelbor_social->addAction(actionOdnoklassniki);
    menuZelbor_social->addAction(actionFacebook);
    menuZelbor_social->addAction(actionInstagram);
    menuZelbor_social->addAction(actionYoutube);

    // Has to follow the building above, since it dereferences the actions and menus. Before this
    // call they have no texts and some tags are missing.
    retranslateUi(window);
    // Looks through the window's children for object names that match its slots, as in
    // on_actionOpen_triggered, so it must come after the last setObjectName. A child created later
    // isn't connected by this call.
    QMetaObject::connectSlotsByName(window);
}

// Sets texts and properties without creating or connecting anything, so it can run again after a
// new translator is installed. setupUi must have filled the members first.
void Ui_MainWindow::retranslateUi(QMainWindow* /*window*/)
{
    using MainWindowFormDetail::Translate;
    // The translatable properties go through the catalogue like the texts.
    const auto tag = [](QObject* object, const char* property, const char* value) {
        // The value is itself the source text for the lookup, so a catalogue entry for "hideOther"
        // or for a link key would replace the stored tag. With no entry the key is stored as
        // written.
        object->setProperty(property, QVariant(Translate(value)));
    };

    // The leading space belongs to the source text, so " Preferences..." here and "Preferences..."
    // further down are two catalogue entries. Dropping the space would switch the lookup to the
    // other one.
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
    // The text stays empty and the pattern goes into actionText, where %1 is a place for an
    // argument: filled with "X" it gives " Hide X". Each run clears the text again, so it has to
    // be filled anew after every call.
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
    // Unless it is set, Qt derives the icon text from the text and drops the "...", which would
    // give "Open project".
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
    // The same key that action_Try_Zelbor_Glimmora gets in setupUi, but this copy passes through
    // the catalogue.
    tag(actionTry_Zelbor_Glimmora, "linkTag", "TRY_GLIMMORA_URL_menu");
    actionAbout->setText(Translate("About Zelbor Glimmora"));

    actionTutorial->setText(Translate("Tutorial"));
    actionHelp_Topics->setText(Translate("Help Topics"));
    actionVideo_lessons->setText(Translate("Video lessons"));
    actionContact_Support->setText(Translate("Contact support"));
    actionLeave_feedback->setText(Translate("Leave feedback"));
    tag(actionLeave_feedback, "platformTag", "mac");
    actionVkontakte->setText(Translate("Vkontakte"));
    // A further social entry needs three things: its creation in setupUi, a place in
    // menuZelbor_social, and a text with a link key here.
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
    // This mark is set here and not in setupUi with that of menuSettings, so sorting menus by
    // platformTag has to wait for retranslateUi.
    tag(menuAbout, "platformTag", "win");
    menuHelp->setTitle(Translate("Help"));
    menuFAQ->setTitle(Translate("FAQ"));
    menuZelbor_social->setTitle(Translate("Zelbor social"));
}

}  // namespace Tirvane
}  // namespace Zelbor
