/*
 * Shows one tool panel at a time in a stack and builds each panel the first time its tool is asked
 * for. Plugins register an item per tool id; m_panels pairs it with the panel's stack index, which
 * is -1 until the panel exists. Requests from the connector and from direct calls end in
 * ShowPanel, which builds if needed, switches the stack, resizes it and emits changeTool. The
 * workspace controller is passed on to the panels already built, and a panel built later gets it
 * on creation.
 */
#include <TirvaneUI/UI/Tools/ToolsWidget.h>

#include <TirvaneUI/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Threading/LambdaQt4.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <glog/logging.h>

#include <QGridLayout>
#include <QStackedWidget>
#include <QStyle>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

namespace Ui {

// Holds plain pointers without a destructor: the widgets and layouts are parented under the widget
// given to setupUi, and Qt deletes them with it.
class ToolsWidget
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* content = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QStackedWidget* toolsTabs = nullptr;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("ToolsWidget"));
        widget->resize(255, 666);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget->setMaximumSize(16777215, 16777215);
        gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        content = new QWidget(widget);
        content->setObjectName(QStringLiteral("content"));
        content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        content->setMaximumSize(16777215, 16777215);
        gridLayout_2 = new QGridLayout(content);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(0);
        gridLayout_2->setContentsMargins(0, 0, 0, 0);
        toolsTabs = new QStackedWidget(content);
        toolsTabs->setObjectName(QStringLiteral("toolsTabs"));
        toolsTabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        toolsTabs->setLineWidth(0);
        gridLayout_2->addWidget(toolsTabs, 1, 0);
        gridLayout->addWidget(content, 0, 0);
    }
};

}  // namespace Ui

ToolsWidget::ToolsWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(new Ui::ToolsWidget)
{
    // The stack has to exist before the receivers below are registered, since their slots end in
    // ShowPanel, which uses it.
    m_ui->setupUi(this);
    using Util::ObjectsConnector;
    // The leading 2 marks a signal and the leading 1 a slot, as Qt's SIGNAL and SLOT macros write
    // them. The text must match the declared signature, because the compiler does not check it.
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                      "2changeTool(int)");
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::WIDGET_CREATED, this,
                                      "2widgetCreated(QWidget*)");
    ObjectsConnector::registerReceiver(IObjectsConnectorID::START_ACTIVATE_TOOL_WIDGET, this,
                                       "1SetCurrentIndex(int)");
    // The default id is read when the message arrives, not captured here, so a default registered
    // later is the one shown.
    auto* empty = new Util::LambdaQt4([this] { ShowPanel(m_defaultPanelId); }, this);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::WORKSPACECONTROLLER_EMPTY, empty,
                                       "1execute()");
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CHANGE_TAB_PANEL_DEFAULT, this,
                                       "1RegisterDefaultImpl(DovizIded::IToolsId::Value, bool)");
}

ToolsWidget::~ToolsWidget() = default;

void ToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    VLOG(30) << "Trying to set workspace";
    IWorkspaceUser::SetWorkspaceController(controller);
    // Covers the pages built so far; pages that are not an IWorkspaceUser are passed over.
    for (int index = 0; index < m_ui->toolsTabs->count(); ++index) {
        QWidget* page = m_ui->toolsTabs->widget(index);
        if (auto* user = dynamic_cast<IWorkspaceUser*>(page)) {
            VLOG(30) << "Trying to set workspace for " << page->objectName().toStdString();
            user->SetWorkspaceController(controller);
        }
    }
    VLOG(30) << "Workspace set successful";
}

void ToolsWidget::RegisterRudidPluginItem(const RudidPluginItem& item)
{
    // emplace keeps the first item registered for a tool id; a second one with the same id changes
    // nothing.
    m_panels.emplace(item.toolId, std::make_pair(-1, item));
}

void ToolsWidget::RegisterDefaultTabPanel(DovizIded::IToolsId::Value toolId)
{
    // Pins the default: later inner requests in RegisterDefaultImpl are then ignored. The id is
    // kept even if no item is registered for it yet, in which case ShowPanel shows nothing.
    m_defaultFixed = true;
    m_defaultPanelId = toolId;
    ShowPanel(toolId);
}

int ToolsWidget::GetDefaultTabPanelID() const
{
    return m_defaultPanelId;
}

void ToolsWidget::DisableTabPanels()
{
    for (int index = 0; index < m_ui->toolsTabs->count(); ++index) {
        if (auto* user = dynamic_cast<IWorkspaceUser*>(m_ui->toolsTabs->widget(index))) {
            // Caught per panel, so one that throws std::logic_error on losing its controller does
            // not keep the following panels from being told.
            try {
                user->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
            } catch (const std::logic_error& error) {
                LOG(WARNING) << error.what();
            }
        }
    }
}

void ToolsWidget::SetCurrentIndex(int toolId)
{
    ShowPanel(toolId);
}

void ToolsWidget::RegisterDefaultImpl(DovizIded::IToolsId::Value defaultTabId, bool inner)
{
    // An inner request sets the default as long as none is pinned; an outer one replaces it and
    // pins it. Inner 1, outer 2, inner 3 leaves 2 as the default.
    if (m_defaultFixed && inner)
        return;
    if (!inner)
        m_defaultFixed = true;
    m_defaultPanelId = defaultTabId;
    ShowPanel(defaultTabId);
}

void ToolsWidget::RegisterDefaultImpl(DovizIded::IToolsId::Value defaultTabId)
{
    RegisterDefaultImpl(defaultTabId, true);
}

void ToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void ToolsWidget::ShowPanel(int toolId)
{
    const auto entry = m_panels.find(static_cast<DovizIded::IToolsId::Value>(toolId));
    if (entry == m_panels.end())
        return;
    // A failed build leaves -1 in the entry, so the next request for this tool calls the factory
    // again.
    if (entry->second.first < 0)
        entry->second.first = CreateTabPanel(toolId);
    if (entry->second.first < 0)
        return;
    m_ui->toolsTabs->setCurrentIndex(entry->second.first);
    SizeStackToShownPage();
    // Emitted after the switch, and also when the panel was already the current one.
    emit changeTool(toolId);
}

void ToolsWidget::SizeStackToShownPage()
{
    // A stack asks for the room of its largest page, shown or not: once a wide panel has been built, the
    // column would stay that wide for every other panel and squeeze the picture. Hidden pages ignore
    // their size wishes; the shown page gets its own policy back.
    QStackedWidget* stack = m_ui->toolsTabs;
    for (int index = 0; index < stack->count(); ++index) {
        QWidget* page = stack->widget(index);
        // emplace stores the policy the first time a page is seen, before it is overwritten with
        // Ignored, and returns that stored one on later calls. The key is the stack index, which
        // holds because pages are appended and not removed here.
        const auto own = m_pagePolicies.emplace(index, page->sizePolicy()).first->second;
        page->setSizePolicy(
            index == stack->currentIndex() ? own : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    stack->updateGeometry();
}

int ToolsWidget::CreateTabPanel(int toolId)
{
    // at would throw for an unknown id; ShowPanel has already found the entry.
    const RudidPluginItem& item = m_panels.at(static_cast<DovizIded::IToolsId::Value>(toolId)).second;
    // Built inside the stack, the panel is styled once, as it is built; a panel built alone is styled
    // all over again, widget by widget, when the stack takes it. Some of its widgets were measured while
    // it was built, before all of their style applied; taken into the stack they were measured again:
    // built in place, they forget those sizes instead.
    QWidget* panel =
        item.panelFactoryInParent ? item.panelFactoryInParent(m_ui->toolsTabs) : item.panelFactory();
    if (panel && item.panelFactoryInParent)
        Util::ForgetMeasuredSizes(panel);
    if (!panel) {
        LOG(ERROR) << "The panel factory of tool " << toolId << " made no panel";
        return -1;
    }
    // The controller is set before widgetCreated goes out, so its receivers get a panel that
    // already had it. Without a controller the panel receives an empty weak pointer.
    if (auto* user = dynamic_cast<IWorkspaceUser*>(panel)) {
        VLOG(30) << "Trying to set workspace for " << panel->objectName().toStdString();
        user->SetWorkspaceController(std::weak_ptr<IWorkspaceController>(GetWorkspaceController(false)));
    }
    const int index = m_ui->toolsTabs->addWidget(panel);
    style()->unpolish(panel);
    style()->polish(panel);
    emit widgetCreated(panel);
    return index;
}

}  // namespace Tirvane
}  // namespace Zelbor
