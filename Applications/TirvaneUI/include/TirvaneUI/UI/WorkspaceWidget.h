#pragma once

#include <TirvanePluginsInt/ResetMode.h>
#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>
#include <TirvaneUI/UI/Ui_WorkspaceWidget.h>

#include <TirvaneUtil/DrawingTools/CompareType.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/IWorkspaceWindowUser.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QGraphicsScene;

#include <memory>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;

namespace Zelbor {
namespace RudidUtil {
class ICache;
class IPreviewSimpleSource;
}  // namespace RudidUtil

namespace Tirvane {

class FileWatcherView;
class PluginsController;
class ProgressBarController;

// The central widget of the editing window: the top bar, the page stack of the drop page and the image
// view, the tool-panel dock, the bottom bar and the optional strips. It hands every new document to its
// users, follows the document's drawer events and runs Reset All. Interface thread only.
class TIRVANEUI_EXPORT WorkspaceWidget : public QWidget,
                                         public virtual DrawerEventHandlerUI,
                                         public virtual IWorkspaceUser,
                                         public virtual IWorkspaceWindowUser
{
    Q_OBJECT

public:
    // Where AddWidgetAtCustomPosition puts a widget.
    enum CustomControlPosition : int
    {
        BottomPanel = 0,
        TopPanel = 1,
    };

    static const int MEDIA_DOWNLOAD_DELAY_MS = 3000;
    // The size of the last-session thumbnail and of the drop page's preview card.
    static const QSize PREVIEW_SIZE;
    static const QString DEMO_PHOTO;

    // Loads the tool plug-ins; std::invalid_argument when a listed one is missing.
    explicit WorkspaceWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WorkspaceWidget() override;

    void AddWorkspaceUser(IWorkspaceUser* user);
    const std::vector<IWorkspaceUser*>& GetWorkspaceUsers() const { return m_users; }
    void AddWidgetAtCustomPosition(QWidget* widget, CustomControlPosition position);
    WorkspaceView* GetGraphicsView() const;
    const Ui_WorkspaceWidget& Form() const { return *m_ui; }
    ProgressBarController* GetProgressController() const;
    const PluginsController& GetPluginsController() const { return *m_plugins; }
    FileWatcherView* GetBandView() const { return m_bandView.get(); }

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void SetWorkspaceWindow(IWorkspaceWindow* window) override;
    // Work page (true) or drop page (false); the drop page chooses its preview anew.
    virtual void SetPanelsEnabled(bool enabled);
    // Offers the last session when the previous run left a usable one, the demo photo otherwise.
    void UpdateLastOpenedPreview();
    // Shows the first-start demo offer on top of the page stack until it is answered.
    void OfferShowDemo();

    void CompareIsActivated(bool active, CompareType type);
    void ResetAllChangesButtonClicked();
    // Runs the file-information dialog of the open document; std::logic_error without one.
    void OnFileInfo();
    void SetFileInfoUIAction(const QAction* action);
    void FileSaved(const QString& path);
    void ScaleImageToFitNoIncrease();
    bool CopyPasteEnabled() const;

signals:
    void browseFile();
    void restoreLastSession();
    void setWorkspaceFocus(bool focus);
    void setCoreDrawerLock(bool lock);
    void readyForDownloadingMedia();
    void activateDemoMode();
    void resetModeActivated(Tirvane::ResetMode mode, bool active);
    void beforeWorkspaceControllerReset();
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void openImage(const QPixmap& pixmap);
    void enableFileInfo(bool state);

public slots:
    // While another keeps the editing core busy (CORE_DRAWER_LOCK), Reset All is refused: it would wait
    // for that work with the window frozen.
    void OnCoreDrawerLock(bool locked);
    void OnCompareButtonsDisabled(bool value);
    void OnGetToolId(int& id);
    void OnShowBand(bool visible, Tirvane::BandPosition pos);
    // Shows the early picture of a file being opened on the work page.
    void OnOpeningPreview(const QImage& picture, const QSize& size);

protected:
    void HandleUndoInternal(const DrawerEventUndo& event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RegisterOnBus();
    void UnregisterFromBus();
    void UpdateEditingEnabled();
    void UnregisterFromDocument();
    void SetPreviewAction(void (WorkspaceWidget::*action)());
    void OpenDemoPhoto();
    // The folder of a previous run's session whose thumbnail and settings can be offered, empty when
    // none can; every refusal is logged.
    QString UsableLastSessionFolder(const std::string& sessionId) const;
    // Enables the open-file button, except at the program's first start (launch type 1).
    void UpdateOpenFileButton();
    void OnOfferClosed(bool showDemo);
    // Follows the picture's size in the document's scene: another size (a resize, a turn or its undo, a
    // collage left) is shown as a newly opened photo is.
    void FollowPictureSize(QGraphicsScene* scene);

    std::unique_ptr<Ui_WorkspaceWidget> m_ui;
    std::shared_ptr<PluginsController> m_plugins;
    std::vector<IWorkspaceUser*> m_users;
    QPointer<ProgressBarController> m_progress;
    std::unique_ptr<FileWatcherView> m_bandView;
    std::shared_ptr<RudidUtil::IPreviewSimpleSource> m_previewSource;
    std::unique_ptr<RudidUtil::ICache> m_previewManager;
    QMetaObject::Connection m_previewAction;
    QMetaObject::Connection m_pictureSizeWatch;
    QSizeF m_pictureSize;
    int m_pageBeforeOffer = 0;
    bool m_shownOnce = false;
    bool m_coreBusy = false;
    bool m_compareActive = false;
    std::shared_ptr<IWorkspaceController> m_registeredDocument;
};

}  // namespace Tirvane
}  // namespace Zelbor
