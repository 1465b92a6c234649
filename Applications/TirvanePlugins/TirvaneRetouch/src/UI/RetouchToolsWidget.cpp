/*
 * Hosts the retouch tool as a stack of two pages, the item list at index 0 and the item settings
 * at index 1. Choosing an item in the list fills the settings page and shows it; hiding the
 * settings leads back to the list. The widget also listens to the current document's drawer, and
 * FollowFrame compares each reported state with the open item to decide which page and paint mode
 * fit. Bus events about tool changes let it ask about unsaved changes first and resume or close
 * the item afterwards. Most of this work runs inside Guarded.
 */
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <TirvaneRetouch/Settings/FacesCache.h>
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/UI/RetouchList.h>
#include <TirvaneRetouch/UI/RetouchSettingsWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Tools/IToolsId.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// The frame event's own value of an undone step.
constexpr int FRAME_UNDO = 3;

}  // namespace

RetouchToolsWidget::RetouchToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent)
    : QWidget(parent), ToolWidget(DovizIded::IToolsId::Retouch, paintTool)
{
    setObjectName(QStringLiteral("RetouchToolsWidget"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("RetouchToolsWidget", "Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack);

    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 6, 0);
    m_scrollArea = new QScrollArea(page);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contentWidget = new QWidget();
    m_contentWidget->setObjectName(QStringLiteral("contentWidget"));
    m_contentWidget->setGeometry(0, 0, 392, 298);
    auto* contentLayout = new QVBoxLayout(m_contentWidget);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 12, 0, 12);
    m_list = new RetouchList(m_contentWidget);
    m_list->setObjectName(QStringLiteral("retouchList"));
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setFrameShadow(QFrame::Raised);
    m_list->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_list);
    // In a tall window the room below the list stays empty, rather than spreading the list's rows apart.
    contentLayout->addStretch(1);
    m_scrollArea->setWidget(m_contentWidget);
    Util::ReserveScrollBarWidth(m_scrollArea);
    pageLayout->addWidget(m_scrollArea);
    m_stack->addWidget(page);

    m_settings = new RetouchSettingsWidget();
    m_settings->setObjectName(QStringLiteral("retouchSettings"));
    m_stack->addWidget(m_settings);
    m_stack->setCurrentIndex(0);

    m_list->Initialize(GetPaintTool());

    connect(m_list, &RetouchList::openRetouchSettings, this, [this](RetouchSettingPtr setting) {
        Guarded("Opening a retouch item", [this, &setting] {
            // An item that is missing or not available leaves the list in front. Setup runs before
            // the page switch, so the settings are already filled when they appear.
            if (!setting || !setting->GetIsAvailable())
                return;
            m_settings->Setup(setting);
            m_stack->setCurrentIndex(1);
        });
    });
    connect(m_settings, &RetouchSettingsWidget::hideRetouch, this, &RetouchToolsWidget::OnHideRetouch);
    // Returning to the list ends the item's paint mode, whichever path led there. A hidden widget
    // leaves the mode alone, as another tool may be in use; OnCurrentToolsChanged sets it when
    // this tool comes back.
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index != 0 || !isVisible())
            return;
        Guarded("Leaving the retouch item", [this] { GetPaintTool()->ActivateMode(PaintTools::EMPTY); });
    });
    connect(m_settings, &RetouchSettingsWidget::pipetteClicked, this,
            &RetouchToolsWidget::TrackPipetteClicked);

    // The response is passed by reference because the slot writes its answer into it for the
    // sender to read.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::REQUEST_TOOL_CHANGE, this,
                                             SLOT(OnRequestToolChange(RequestResponse&)), false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             SLOT(OnCurrentToolsChanged(int)), false);
    Util::ObjectsConnector::registerEmitter(
        TirvaneInt::IObjectsConnectorID::THROW, this,
        SIGNAL(throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)));
    m_scrollArea->verticalScrollBar()->installEventFilter(this);
}

// Logs an exception and forwards it through throwEvent, so that none escapes into Qt's event loop
// or the drawer's callback.
void RetouchToolsWidget::Guarded(const char* during, const std::function<void()>& work) const
{
    try {
        work();
    } catch (...) {
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    }
}

RetouchToolsWidget::~RetouchToolsWidget()
{
    m_scrollArea->verticalScrollBar()->removeEventFilter(this);
    // The document was given a raw pointer to this widget, so it has to be withdrawn before the
    // widget is gone.
    UnregisterFromDocument();
}

// Uses the remembered document, not the current controller, since registration and removal must
// hit the same object. If that document no longer exists the lock fails and there is nothing to
// remove. Repeated calls do no harm.
void RetouchToolsWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    m_listenedDocument.reset();
}

// Moves the widget to another document, or to none. The old one is unregistered before the
// controller changes, and the list page is shown before the new state is read, so no item from the
// former document stays open.
void RetouchToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    UnregisterFromDocument();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_list->SetWorkspaceController(controller);
    m_stack->setCurrentIndex(0);
    m_list->ActivateGroupForRetouch(std::string());
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    m_listenedDocument = document;
    // No frame has arrived yet, so an event is made up to read the document's present state. Its
    // kind of 0 differs from FRAME_UNDO and is not taken for an undo. FollowFrame is called
    // directly because HandleFrameInternal would ignore it while the widget is hidden.
    DrawerEventFrame event;
    event.line = -1;
    event.kind = 0;
    Guarded("Adopting the document's retouch", [this, &event] { FollowFrame(event); });
}

void RetouchToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (!isVisible())
        return;
    Guarded("Following the document's retouch", [this, &event] { FollowFrame(event); });
}

// Brings the pages in line with the drawer's current effects. A package that is not a retouch
// either empties the open item or closes it; a retouch package is passed to the list, after
// switching the paint mode if it names another item.
void RetouchToolsWidget::FollowFrame(const DrawerEventFrame& event)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // Kept as a local because the effects and package below are references obtained from it.
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettings& effects = current.GetEffectsSettings();
    const DovizIded::EffectsSettingsPackage& package = effects.GetPackage();
    const RetouchSettingPtr item = m_settings->GetRetouchSetting();

    if (package.GetName() != RetouchSetting::GetPackageName()) {
        // Tells a reset of the open item from a change to something else. The effects must be
        // reset and the settings page open, and the package must belong to the Retouch tool or the
        // event be an undo. So an undo with kind 3 that empties the effects keeps the page open
        // even if the package names another tool.
        const bool resetHere =
            effects.IsReset() &&
            (package.GetCurrentToolID() == DovizIded::IToolsId::Retouch || event.kind == FRAME_UNDO) &&
            m_stack->currentIndex() == 1;
        if (resetHere && item) {
            item->OnStateUpdate(IRetouchSetting::ChangesEmptied);
            // The item is the same, so Setup skips the rebuild and only reloads its emptied
            // values.
            m_settings->Setup(item);
            return;
        }
        if (item)
            item->OnStateUpdate(IRetouchSetting::FrameLeftItem);
        m_stack->setCurrentIndex(0);
        return;
    }

    // With "teeth" open and a package for "skin", the package's paint mode is activated. If both
    // names match, the mode stays and only the buttons and current control are refreshed, provided
    // the drawer has a settings painter.
    if (!item || item->GetName() != package.GetItemName()) {
        GetPaintTool()->ActivateMode(package.GetPaintModeName());
    } else {
        const SP<DovizIded::ISettingsPainter> painter = drawer->GetSettingsPainter();
        if (painter && painter->GetClassId() == DovizIded::SettingsPainter::CLASS_ID)
            m_settings->ActivateCurrentDrawingTool();
    }
    m_list->SetupRetouch(package.GetItemName(), effects);
}

// Asks about unsaved changes before another tool takes over. The answer is only ever set to false
// here, so a hidden widget, a missing document or a user who agrees leaves the sender's initial
// value standing.
void RetouchToolsWidget::OnRequestToolChange(RequestResponse& response)
{
    Guarded("Asking before the tool changes", [this, &response] {
        if (!GetWorkspaceController(false) || !isVisible())
            return;
        if (m_settings->ShowUnsavedChangesDialog(response.reason))
            response.accepted = false;
        FacesCache::Cleanup();
    });
}

void RetouchToolsWidget::OnCurrentToolsChanged(int index)
{
    Guarded("Following the tool change", [this, index] {
        if (index != GetId()) {
            m_settings->OnLeaveTool();
            return;
        }
        const RetouchSettingPtr item = m_settings->GetRetouchSetting();
        // Coming back with an available item still open resumes it with its control; otherwise the
        // list is shown.
        if (m_stack->currentIndex() == 1 && item && item->GetIsAvailable()) {
            m_settings->ActivateCurrentDrawingTool();
            return;
        }
        m_stack->setCurrentIndex(0);
        // Set explicitly, because the currentChanged handler does not run when the list page was
        // already in front and does nothing while the widget is hidden.
        GetPaintTool()->ActivateMode(PaintTools::EMPTY);
    });
}

void RetouchToolsWidget::OnHideRetouch(QString retouchName)
{
    // This page change also triggers the currentChanged handler, which ends the paint mode.
    m_stack->setCurrentIndex(0);
    m_list->ActivateGroupForRetouch(retouchName.toStdString());
}

void RetouchToolsWidget::TrackPipetteClicked() const
{
    Guarded("Reporting the pipette", [this] {
        using Statistics = DovizIded::IStatisticsEventHandler;
        GetWorkspaceController(true)->GetTrackerEngine().TrackEvent(
            Statistics::NAME_PIPETTE_TOOL_APPLIED,
            {{Statistics::KEY_TAB_NAME, DovizIded::IToolsId::GetToolName(DovizIded::IToolsId::Retouch)}});
    });
}

// Trades the left content margin against the scroll bar: 6 while the bar is shown, 12 while it is
// hidden. Returning true stops the handled Show or Hide event here; other events go on to the base
// class.
bool RetouchToolsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea->verticalScrollBar()) {
        if (event->type() == QEvent::Show) {
            m_contentWidget->setContentsMargins(6, 0, 0, 0);
            return true;
        }
        if (event->type() == QEvent::Hide) {
            m_contentWidget->setContentsMargins(12, 0, 0, 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
