#pragma once

#include <Tirvane/TirvaneExport.h>
#include <Tirvane/UI/Ui_MainWindow.h>

#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <BaseRuntime/Events/EventHandlerList.h>
#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <future>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QScreen;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class AfterErrorOpenController;
class CoreEventHandlerUI;
class IWorkspaceController;
class IWorkspaceWindow;
class MenuParser;

// The program's one top-level window: it hosts the editing window and owns the menu bar (File, Edit,
// Settings, About and Help here; the application menu belongs to macOS). Menu commands become calls on
// the editing window, the window's own signals (the mediator answers them) and bus signals; bus requests
// enable or disable menus, add help entries, report errors and rebuild the recent projects. It keeps its
// state in the preferences, asks before closing over unsaved changes and saves the document's session
// when it goes. Interface thread only; needs the running application object.
class TIRVANE_EXPORT MainWindow
    : public QMainWindow,
      public RestorableGeometry,
      public virtual Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>,
      public virtual IWorkspaceUser
{
    Q_OBJECT
    Q_PROPERTY(QString linkStyle READ GetLinkStyle WRITE SetLinkStyle)

public:
    // The preferences key (main store) of the number of program starts.
    static const std::string KEY_LAUNCH_COUNT;  // "launchCount"
    // The start at whose first show the rating prompt may come.
    static const int NPS_LAUNCH = 5;

    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void LoadSettings() override;
    void SaveSettings() const override;

    virtual CoreEventHandlerUI* GetCoreEventHandler() const;
    // The editing window, null when there is none.
    virtual IWorkspaceWindow* GetWorkspaceWindow() const;
    void SetHasMinorUpdate(bool hasMinorUpdate);
    void ChangeTempDir(const QString& previous, const QString& current);
    QMenu* GetLocaleMenu() const;
    void UpdateMenuHeaders();
    void UpdateWindowTitle();
    // The window icon made of a picture file, in the sizes a desktop shows; null when unreadable.
    static QIcon WindowIcon(const QString& file);

    const Ui_MainWindow& Form() const { return *m_ui; }

    // The process-wide flags of the first show and of the approved quit, which otherwise hold until the
    // process ends: for a window made again in the same process (tests).
    static void ResetProcessFlags();

    QString GetLinkStyle() const { return QString(); }
    void SetLinkStyle(const QString& style);

signals:
    void restoreLastSession();
    void showPreferencesDialog();
    void showShortcutDialog();
    void checkForUpdateRequested();
    void showToParent();
    void localeChanged();
    void aboutToSaveSession();
    void screenDpiChanged();
    void hideTooltips();
    void showNPSDialog();
    void saveProject(const QString& path);
    void saveProjectAs();
    void openProject(const QString& path);
    void openProjectAs();

public slots:
    void OnAbout();
    bool OnQuit();
    void OnSaveClicked();
    void OnFileSaved();
    void BrowseToOpenSelection();
    void BrowseToSaveSelection();
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event);
    void OnWindowEnabled(bool enabled);
    void OnAddHelpAction(QAction* action);
    void OnRemoveHelpAction(QAction* action);
    void OnSetOpenFilesEnabled(bool isEnabled);
    void OnLocaleChangeRequest(QString locale);
    void OnRecentProjectsChanged();
    void OnFileInfoEnabled(bool enabled);
    void OnDocumentWorkBusy(bool busy);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The picture file of the window's icon, once set.
    QString m_iconFile;

    void Connect();
    void RegisterOnBus();
    void ShowMaximized();
    void HideAllActiveWindows();
    void CheckScreenChanged();
    void SetRecentProjectEnabled();
    // Enables or disables one of the window's own actions, also while the menu is off.
    void SetActionEnabled(QAction* action, bool enabled);
    // Whether the action is enabled, or will be once the menu is back on.
    bool IsActionEnabled(const QAction* action) const;
    void PruneRecentProjects();
    void OnUnsavedChanges(bool changed);
    void OnRestoreLastSession();
    // Moves the core-event handler from the document it was registered with to this one (or none).
    void RegisterCoreEventHandlerWith(const std::shared_ptr<IWorkspaceController>& document);

    std::unique_ptr<Ui_MainWindow> m_ui;
    bool m_maximized = false;
    bool m_fullScreen = false;
    // An overlay has switched the menu off.
    bool m_menuOff = false;
    std::unique_ptr<MenuParser> m_menuParser;
    QPointer<AfterErrorOpenController> m_afterErrorOpenController;
    std::unique_ptr<CoreEventHandlerUI> m_coreEventHandler;
    QPointer<QScreen> m_currentScreen;
    // The document the core-event handler is registered with.
    std::weak_ptr<IWorkspaceController> m_handlerDocument;
    // Qt's image-format plug-ins made ready on another thread while the window is built (the first
    // window of the process only).
    std::future<void> m_imageFormatsReady;
    // The pictures of the edition's icon file, read and scaled on another thread while the window is
    // built, until the window takes them; and that file. The title does not wait for them: until they are
    // made, it looks again a little later (once at a time).
    std::future<std::vector<QImage>> m_iconPictures;
    QString m_iconPicturesFile;
    bool m_iconLookAgain = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
