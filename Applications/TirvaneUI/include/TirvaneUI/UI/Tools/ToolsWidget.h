#pragma once

#include <TirvaneUI/Plugins/ITabPanelRegistrator.h>
#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QScopedPointer>
#include <QSizePolicy>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace Ui {
class ToolsWidget;
}  // namespace Ui

// The side panel that shows the settings panel of the current tool. Panels are built the first time
// their tool is shown and kept for the run; each switch is announced on ACTIVATE_TOOL_WIDGET and each
// new panel on WIDGET_CREATED. Requests come over the bus: START_ACTIVATE_TOOL_WIDGET shows a tool,
// CHANGE_TAB_PANEL_DEFAULT names the default tool, WORKSPACECONTROLLER_EMPTY shows the default panel.
class TIRVANEUI_EXPORT ToolsWidget : public QWidget,
                                     public virtual IWorkspaceUser,
                                     public virtual ITabPanelRegistrator
{
    Q_OBJECT

public:
    explicit ToolsWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolsWidget() override;

    // Also hands the document to every built panel that works on documents.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // Records the tool's panel factory (the first one of an id stays); builds nothing.
    void RegisterRudidPluginItem(const RudidPluginItem& item) override;
    // Fixes the default tool and shows its panel.
    void RegisterDefaultTabPanel(DovizIded::IToolsId::Value toolId) override;

    int GetDefaultTabPanelID() const;
    // Takes the document from every built panel; a panel that refuses with std::logic_error is skipped.
    void DisableTabPanels();

signals:
    void changeTool(int toolId);
    void widgetCreated(QWidget* panel);

public slots:
    // Shows the panel of the tool; an id without a panel changes nothing.
    void SetCurrentIndex(int toolId);
    // Makes the tool the default and shows its panel; a proposal (inner) is ignored once a default was
    // fixed from outside.
    void RegisterDefaultImpl(DovizIded::IToolsId::Value defaultTabId, bool inner);
    void RegisterDefaultImpl(DovizIded::IToolsId::Value defaultTabId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowPanel(int toolId);
    int CreateTabPanel(int toolId);
    // Lets the stack take the size of the page shown alone.
    void SizeStackToShownPage();

    QScopedPointer<Ui::ToolsWidget> m_ui;
    // Each tool's page index in the stack (-1 until its panel is built) and its item with the factories.
    std::map<DovizIded::IToolsId::Value, std::pair<int, RudidPluginItem>> m_panels;
    // Each built page's own size policy, by page index; hidden pages ignore theirs.
    std::map<int, QSizePolicy> m_pagePolicies;
    int m_defaultPanelId = -1;
    bool m_defaultFixed = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
