#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/CopyPasteActions.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>

#include <TirvaneUtil/UI/ExceptionUserDescription.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Application/Application.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

WorkspaceWindow::WorkspaceWindow(QWidget* parent, Qt::WindowFlags flags)
    : WorkspaceWidget(parent, flags), m_printer(std::make_unique<Platforms::ImagePrinter>())
{
    WorkspaceWidget::SetPanelsEnabled(false);
    emit hasUnsavedChanges(false);

    ConnectControlsToUiControlUsed();

    connect(this, &WorkspaceWidget::browseFile, this, &WorkspaceWindow::BrowseToOpenFile);
    connect(this, &WorkspaceWidget::activateDemoMode, this, [this] { OnDemoMode(true); });
    connect(this, &WorkspaceWindow::saveFileAfter, this, &WorkspaceWindow::OnFileSaved);

    RegisterOnBus();

    m_copyPasteActions = new CopyPasteActions(this, this);
    WorkspaceWidget::SetWorkspaceWindow(this);
    installEventFilter(&SpecialHotkeyHelper::Instance());

    const App::Application* app = FindApplication();
    if (app && app->GetLaunchType() == 1 && StyleProvider::Option(StyleProvider::DemoModeIsActive).toBool())
        OfferShowDemo();
}

WorkspaceWindow::~WorkspaceWindow()
{
    // A running demo goes with the window.
    OnDemoMode(false);
}

void WorkspaceWindow::ConnectControlsToUiControlUsed()
{
    // Controls marked as acting on the canvas do not interrupt drawing; panels built later are not wired.
    const QVariant interaction(true);
    const auto emitUsed = [this] { emit uiControlUsed(); };
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property(PropertyConstants::UI_INTERACTION) != interaction)
            connect(button, &QAbstractButton::clicked, this, emitUsed);
    }
    for (QAbstractSlider* slider : findChildren<QAbstractSlider*>()) {
        if (!qobject_cast<QScrollBar*>(slider) &&
            slider->property(PropertyConstants::UI_INTERACTION) != interaction)
            connect(slider, &QAbstractSlider::sliderPressed, this, emitUsed);
    }
}

void WorkspaceWindow::RegisterOnBus()
{
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Space = Workspace::IObjectsConnectorID;
    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::REMOVE_GPS_INFO, this,
                                      "2removeGPSInfo(const QString&)", false);
    ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::SEND_FILE, this,
                                      "2sendFile(const QString&, const QString&)", false);
    ObjectsConnector::registerEmitter(Int::OPEN_FILE, this, "2openFile(const QString&)", false);
    ObjectsConnector::registerEmitter(Int::SAVE_FILE_AFTER, this, "2saveFileAfter(const QString&)", false);
    ObjectsConnector::registerEmitter(Int::SAVE_FILE_BEFORE, this, "2saveFileBefore()", false);
    ObjectsConnector::registerEmitter(Int::UI_CONTROL_USED, this, "2uiControlUsed()", false);
    ObjectsConnector::registerEmitter(Space::GET_BAND_VISIBLE_CONTROLLER, this,
                                      "2getBandVisibleController(IBandVisibleController*&)", false);
    ObjectsConnector::registerEmitter(Space::POP_WORKSPACECONTROLLER, this, "2popWorkspaceController()",
                                      false);
    ObjectsConnector::registerEmitter(Space::PUSH_WORKSPACECONTROLLER, this, "2pushWorkspaceController()",
                                      false);
    ObjectsConnector::registerReceiver(Int::REQUEST_MENU_PROVIDER, this,
                                       "1OnRequestMenuProvider(IAppMenuProvider*&)", false);
    ObjectsConnector::registerReceiver(Int::COMPARE_IS_ACTIVE, this,
                                       "1OnCompareIsActivated(bool, Tirvane::CompareType)", false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::SHARE_FILE, this, "1OnShareFile()", false);
}

QAction* WorkspaceWindow::GetAction(int mask) const
{
    for (const auto& entry : m_menuActions) {
        if ((entry.first & mask) != 0 && entry.second)
            return entry.second.data();
    }
    return nullptr;
}

std::vector<QAction*> WorkspaceWindow::GetActions(int mask) const
{
    std::vector<QAction*> actions;
    for (const auto& entry : m_menuActions) {
        if ((entry.first & mask) != 0 && entry.second)
            actions.push_back(entry.second.data());
    }
    return actions;
}

void WorkspaceWindow::AddAction(MenuActionType type, QAction* action)
{
    m_menuActions.emplace_back(type, QPointer<QAction>(action));
}

void WorkspaceWindow::AddWorkspaceUser(IWorkspaceUser* user)
{
    WorkspaceWidget::AddWorkspaceUser(user);
}

void WorkspaceWindow::EditMainMenuSetup(QMenu* menu)
{
    if (CopyPasteEnabled() && m_copyPasteActions)
        m_copyPasteActions->EditMainMenuSetup(menu);
}

void WorkspaceWindow::EditContextMenuSetup(QMenu* menu)
{
    if (CopyPasteEnabled() && m_copyPasteActions)
        m_copyPasteActions->EditContextMenuSetup(menu);
}

std::vector<std::string> WorkspaceWindow::GetLoadedPlugins() const
{
    return {};
}

void WorkspaceWindow::SetPanelsEnabled(bool enabled)
{
    WorkspaceWidget::SetPanelsEnabled(enabled);
    if (!enabled)
        emit hasUnsavedChanges(false);
}

void WorkspaceWindow::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    WorkspaceWidget::SetWorkspaceController(controller);
}

void WorkspaceWindow::SetUnsavedChanges(bool changed)
{
    m_unsavedChanges = changed;
    emit hasUnsavedChanges(changed);
}

void WorkspaceWindow::HandleChangeToSaveInternal(const DrawerEventChangeToSave&) {}

void WorkspaceWindow::ShowFeedbackDialog(FeedbackDialogMode) {}

std::string WorkspaceWindow::LastErrorText() const
{
    std::lock_guard<std::mutex> lock(m_lastErrorMutex);
    return m_lastErrorText;
}

void WorkspaceWindow::SetLastErrorText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_lastErrorMutex);
    m_lastErrorText = text;
}

void WorkspaceWindow::Throw(const ThrowEvent&) {}

void WorkspaceWindow::Wait(bool) {}

void WorkspaceWindow::Saved(const SavedEvent&) {}

void WorkspaceWindow::SendStatisticPrintResult(bool) {}

void WorkspaceWindow::SetPrintDialogStep(Platforms::ImagePrinter::DialogStep step)
{
    m_printer->SetDialogStep(std::move(step));
}

void WorkspaceWindow::OnIncreaseSelection() const {}

void WorkspaceWindow::OnDecreaseSelection() const {}

void WorkspaceWindow::OnRequestMenuProvider(IAppMenuProvider*& provider)
{
    provider = this;
}

void WorkspaceWindow::OnPrintClicked() {}

void WorkspaceWindow::OnShareFile() {}

void WorkspaceWindow::OnCompareIsActivated(bool active, Tirvane::CompareType type)
{
    CompareIsActivated(active, type);
}

void WorkspaceWindow::OnFileSaved(const QString& path)
{
    FileSaved(path);
}

void WorkspaceWindow::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (!event->isAccepted() && !event->isAutoRepeat())
        SpecialHotkeyHelper::HandlePressEvent(event);
}

void WorkspaceWindow::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    if (!event->isAccepted() && !event->isAutoRepeat())
        SpecialHotkeyHelper::HandleReleaseEvent(event);
}

// Open, discard, demo, save and temporary-folder flows

bool WorkspaceWindow::DiscardUnsavedChanges()
{
    return true;
}

void WorkspaceWindow::BrowseToOpenFile() {}

void WorkspaceWindow::OnDemoMode(bool) {}

void WorkspaceWindow::OnSave()
{
    SaveImpl(Overwrite);
}

void WorkspaceWindow::OnSaveAs()
{
    SaveImpl(SaveAs);
}

bool WorkspaceWindow::SaveImpl(SaveType)
{
    return false;
}

int WorkspaceWindow::SaveOverwrite()
{
    return 1;
}

int WorkspaceWindow::BrowseToSaveFile()
{
    return 1;
}

void WorkspaceWindow::ExecDialogWithError() {}

void WorkspaceWindow::ChangeTempDir(QString, QString) {}

}  // namespace Tirvane
}  // namespace Zelbor
