/*
 * Holds the main window's menu bar, menus, actions and central area as raw pointers, so that
 * MainWindow can reach them by name. MainWindow owns the struct through a unique_ptr and lends it
 * out const through Form(). The pointers start null and the struct declares no destructor, so
 * destroying it deletes no widget or action; their lifetime has to be managed elsewhere, as by
 * Qt's parent-child ownership.
 */
#pragma once

#include <Tirvane/TirvaneExport.h>

class QAction;
class QGridLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// Declared inside the namespace, unlike the Qt classes above: at global scope it would name a
// different class.
class WorkspaceWindow;

// The widgets, menus and actions of the main window.
struct TIRVANE_EXPORT Ui_MainWindow
{
    // Some commands have two separate pointers, such as action_About and actionAbout; assigning
    // one leaves the other alone, so a change to such a command may concern both.
    QAction* action_About = nullptr;
    QAction* action_Preferences = nullptr;
    QAction* action_Shortcuts = nullptr;
    QAction* action_Check_for_Updates = nullptr;
    QAction* action_Get_More_Albivo_Mac = nullptr;
    QAction* action_Albivo = nullptr;
    QAction* action_Get_More_Zelbor_Software = nullptr;
    QAction* action_Try_Zelbor_Glimmora = nullptr;
    QAction* action_Hide_Application = nullptr;
    QAction* action_Hide_Others = nullptr;
    QAction* action_Show_All = nullptr;
    QAction* action_Quit = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSave_as = nullptr;
    QAction* actionOpen_project = nullptr;
    QAction* actionRecent_projects = nullptr;
    QAction* actionSave_project = nullptr;
    QAction* actionSave_project_as = nullptr;
    QAction* actionOpen_selection = nullptr;
    QAction* actionSave_selection = nullptr;
    QAction* actionPrint = nullptr;
    QAction* actionFile_information = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionShortcuts = nullptr;
    QAction* actionFeedback = nullptr;
    QAction* actionCheck_For_Updates = nullptr;
    QAction* actionGet_More_Albivo = nullptr;
    QAction* actionAlbivo = nullptr;
    QAction* actionGet_More_Zelbor_Software = nullptr;
    QAction* actionTry_Zelbor_Glimmora = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionTutorial = nullptr;
    QAction* actionHelp_Topics = nullptr;
    QAction* actionVideo_lessons = nullptr;
    QAction* actionContact_Support = nullptr;
    QAction* actionLeave_feedback = nullptr;
    QAction* actionVkontakte = nullptr;
    QAction* actionOdnoklassniki = nullptr;
    QAction* actionFacebook = nullptr;
    QAction* actionInstagram = nullptr;
    QAction* actionYoutube = nullptr;
    QAction* actionPolygon = nullptr;
    QAction* actionTest = nullptr;
    QAction* actionZelbor_Forum = nullptr;
    QAction* actionGestures = nullptr;
    QWidget* centralwidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    // The class is only forward-declared here, so code that calls it or converts it to a base
    // class needs its full definition.
    WorkspaceWindow* workspaceWindow = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menuMac = nullptr;
    QMenu* menu_Language = nullptr;
    QMenu* menu_Theme = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuSettings = nullptr;
    QMenu* menuLanguage = nullptr;
    QMenu* menuTheme = nullptr;
    QMenu* menuAbout = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuFAQ = nullptr;
    QMenu* menuZelbor_social = nullptr;

    void setupUi(QMainWindow* window);
    // Separate from setupUi, so that texts can be set again after a language change without
    // building the widgets anew.
    void retranslateUi(QMainWindow* window);
};

}  // namespace Tirvane
}  // namespace Zelbor
