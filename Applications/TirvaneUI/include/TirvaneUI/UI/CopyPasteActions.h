#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <ImageQt/Clipboard/IClipboardUser.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QMenu;

namespace Zelbor {
namespace Tirvane {

class ClipboardController;
class IWorkspaceWindow;

// The editing window's Cut, Copy, Paste and Delete actions. Cut, Copy and Delete go to the active tool;
// Paste hands the clipboard's picture to the copy-and-paste tool, or opens it when no document is open.
// The actions belong to the parent widget; this hidden widget only drives their state. Interface thread
// only.
class TIRVANEUI_EXPORT CopyPasteActions : public QWidget,
                                          public virtual IWorkspaceUser,
                                          public virtual RudidUtil::IClipboardUser
{
    Q_OBJECT

public:
    CopyPasteActions(QWidget* parent, IWorkspaceWindow* window);
    ~CopyPasteActions() override;

    // Adds the four actions to the menu; while it shows, Cut, Copy and Delete follow the tool's mask.
    void EditMainMenuSetup(QMenu* menu);
    // As above, further limited to what applies inside the clicked selection while the menu is open.
    void EditContextMenuSetup(QMenu* menu);

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void ClipboardHasData(RudidUtil::ClipboardDataType type) override;
    void SetImage(const QPixmap& image) override;
    void SetSceneItems(const std::string& items) override;
    QString GetProductVersion() const override;
    QString GetProductId() const override;

signals:
    void editMenuActionTriggered(MenuActionType type);
    void emulateUserClick(int toolId, int reason);
    void openImage(const QPixmap& image);
    void pasteImage(const QPixmap& image, const QPointF& position);
    void pasteSceneItems(const std::string& items, const QPointF& position);

public slots:
    void OnCopyEnable(MenuActionType isCopyEnabled);
    void OnSelectedAreaClickedInside(MenuActionType isInside);
    void OnCopyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);
    void OnCopySceneItemsToClipboard(const std::string& items);

protected:
    void changeEvent(QEvent* event) override;

private:
    using ActionPair = QPair<MenuActionType, QPointer<QAction>>;

    void RegisterOnBus();
    void EditMenuSetup(QMenu* menu, const int& mask);
    void EnableSelectionActions(int mask);
    void OnPasteMenuActionTriggered();
    void Retranslate();

    std::unique_ptr<ClipboardController> m_clipboard;
    QList<ActionPair> m_actions;
    QList<ActionPair> m_selectionActions;
    QPointer<QAction> m_pasteAction;
    int m_copyEnableMask = 0;
    int m_insideMask = 0;
    QList<QPointer<QMenu>> m_menus;
    QPointF m_pastePosition;
};

}  // namespace Tirvane
}  // namespace Zelbor
