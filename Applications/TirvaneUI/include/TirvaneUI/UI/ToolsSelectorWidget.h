#pragma once

#include <TirvaneUI/Plugins/IPluginButtonRegistrator.h>
#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IRequestManager;
class MoreButtonsWidget;
class ToolSelectorButton;

namespace Ui {
class ToolsSelectorWidget;
}  // namespace Ui

// The editing window's tool bar: one checkable button per tool, placed in the order the user left
// behind, the centre row limited to the edition's count with the rest in the "More" drop-down. A click
// asks the shown panel (through the request manager) whether the tool may change, then tells the
// document's drawer and the panel stack. Buttons of the centre row can be reordered by dragging.
// The order is saved when the tool bar is destroyed. One tool bar per process.
class TIRVANEUI_EXPORT ToolsSelectorWidget : public QWidget,
                                             public virtual DrawerEventHandlerUI,
                                             public virtual IWorkspaceUser,
                                             public virtual IPluginButtonRegistrator,
                                             public virtual Restorable
{
    Q_OBJECT

public:
    // The middle part of the preferences key of the saved order.
    static const std::string SERIALIZE_BTNS_ORDER;

    struct ToolWidget
    {
        QPointer<QAbstractButton> button;
        int sortPosition = 0;
        int savedPosition = -1;
    };

    explicit ToolsSelectorWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolsSelectorWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // Queues the button of a tool; PlacePluginButons places the queue.
    void RegisterPluginButton(const QString& name, DovizIded::IToolsId::Value toolId,
                              HorizontalAlignment alignment) override;
    void RegisterDefaultPluginButton(DovizIded::IToolsId::Value toolId) override;
    void LoadSettings() override;
    void SaveSettings() const override;

    // Places every queued button; the first button of the centre row becomes the default tool.
    void PlacePluginButons();
    void SetRequestManager(const IRequestManager* manager);

    // Runs a switch to the tool (a click on its button).
    void PrepareToChangeTool(int id);
    // Brings the current tool's button into the row and has the panel stack show its panel.
    void ChangeToolToCurrent();

    QButtonGroup& ButtonGroup();
    MoreButtonsWidget* MoreButtons() const;
    int CurrentToolId() const;

    // The process-wide values of the tool bar (the saved order as read, the centre row's width on the
    // first show) are forgotten; for a new tool bar in the same process.
    static void ResetProcessState();

signals:
    void changeTool(int toolId);
    void setWorkspaceFocus(bool focus);
    void changeTabDefault(DovizIded::IToolsId::Value toolId, bool inner);

public slots:
    // Clicks the tool's button with the reason (0 a click, 2 pasting an image).
    void ClickButtonById(int id, int reason);
    void UpdateButtonText(ToolSelectorButton* button);
    void UpdateButtonToolTip(ToolSelectorButton* button);

protected:
    void HandleToolIdChangeInternal(const DrawerEventToolIdChange& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Sends trailing centre buttons to "More" while the row is wider than the space the side
    // containers leave, and brings them back when it widens.
    void FitCenterRow();
    void AppendWidgetToLayout(const QPointer<QWidget>& widget, HorizontalAlignment alignment);
    std::string OrderKey() const;
    void SetDropLineVisible(bool visible);
    void RefuseDrag(QDragMoveEvent* event);

    QScopedPointer<Ui::ToolsSelectorWidget> m_ui;
    QButtonGroup m_group;
    int m_currentToolId = -1;
    bool m_defaultFixed = false;
    bool m_coreChange = false;
    int m_clickReason = 0;
    int m_registered = 0;
    std::vector<std::pair<ToolWidget, HorizontalAlignment>> m_pending;
    const IRequestManager* m_requestManager = nullptr;
    std::weak_ptr<IWorkspaceController> m_registeredWith;
};

}  // namespace Tirvane
}  // namespace Zelbor
