#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/CopyPasteActions.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>
#include <TirvaneUI/UI/Dialogs/ShareDialog.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>

#include <TirvaneUtil/UI/ExceptionUserDescription.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Application/Application.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

namespace WorkspaceWindowDetail {

// The arrow cursor over everything while a modal step of the window runs.
class ArrowCursor
{
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace WorkspaceWindowDetail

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
    // A running demo goes with the window, and a document that outlives it must not call it.
    OnDemoMode(false);
    UnregisterCoreEventHandler();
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
    return GetPluginsController().GetLoadedPlugins();
}

void WorkspaceWindow::SetPanelsEnabled(bool enabled)
{
    WorkspaceWidget::SetPanelsEnabled(enabled);
    if (!enabled)
        emit hasUnsavedChanges(false);
}

void WorkspaceWindow::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    UnregisterCoreEventHandler();
    try {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        WorkspaceWidget::SetPanelsEnabled(document != nullptr);
        if (!document) {
            m_unsavedChanges = false;
            emit hasUnsavedChanges(false);
        }
        // The widget also registers the window for the document's drawer events.
        WorkspaceWidget::SetWorkspaceController(controller);
        m_companionFiles.clear();
        if (document) {
            document->RegisterCoreEventHandler(this);
            m_coreEventDocument = document;
            SetUnsavedChanges(document->HasChanged());
            m_companionFiles.push_back(GetPlatformFileName(document->GetFileName().toUtf8().toStdString()));
        }
    } catch (const std::logic_error& error) {
        LOG(WARNING) << "Cannot bind the document: " << error.what();
        WorkspaceWidget::SetPanelsEnabled(false);
        m_unsavedChanges = false;
        emit hasUnsavedChanges(false);
    }
}

void WorkspaceWindow::UnregisterCoreEventHandler()
{
    if (const std::shared_ptr<IWorkspaceController> previous = m_coreEventDocument.lock())
        previous->UnregisterCoreEventHandler(this);
    m_coreEventDocument.reset();
}

void WorkspaceWindow::SetUnsavedChanges(bool changed)
{
    m_unsavedChanges = changed;
    emit hasUnsavedChanges(changed);
}

void WorkspaceWindow::HandleChangeToSaveInternal(const DrawerEventChangeToSave&)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    SetUnsavedChanges(document && document->HasChanged());
}

void WorkspaceWindow::ShowFeedbackDialog(FeedbackDialogMode mode)
{
    FeedbackDialog dialog(this);
    dialog.Exec(mode);
}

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

void WorkspaceWindow::Throw(const ThrowEvent& event)
{
    if (!event.exception)
        return;
    try {
        boost::rethrow_exception(event.exception);
    } catch (const DovizIded::IOExceptionTirvane& error) {
        // The save flow shows the text; every other error reaches the user through the main window's
        // own handler.
        bool unknown = false;
        const std::string text = GetExceptionUserDescription(error, unknown);
        SetLastErrorText(text);
        LOG(WARNING) << text << "\n" << boost::diagnostic_information(error);
    } catch (...) {
    }
}

void WorkspaceWindow::Wait(bool) {}

void WorkspaceWindow::Saved(const SavedEvent&) {}

void WorkspaceWindow::SendStatisticPrintResult(bool printed)
{
    if (printed)
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_FILE_PRINTED, {});
}

void WorkspaceWindow::SetPrintDialogStep(Platforms::ImagePrinter::DialogStep step)
{
    m_printer->SetDialogStep(std::move(step));
}

void WorkspaceWindow::ChangeSelection(int direction) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer())
        drawer->ChangeSelection(direction);
}

void WorkspaceWindow::OnIncreaseSelection() const
{
    ChangeSelection(1);
}

void WorkspaceWindow::OnDecreaseSelection() const
{
    ChangeSelection(-1);
}

void WorkspaceWindow::OnRequestMenuProvider(IAppMenuProvider*& provider)
{
    provider = this;
}

double WorkspaceWindow::PrintScale(double resolution)
{
    if (!(resolution > 0.0))
        return 1.0;
    return std::min(1.0, DovizIded::IDovizIdedDrawer::RESOLUTION_DEFAULT / resolution);
}

void WorkspaceWindow::OnPrintClicked()
{
    emit uiControlUsed();
    const WorkspaceWindowDetail::ArrowCursor cursor;

    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (!drawer)
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("The document has no drawer.")));
    const QImage image = Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame());
    const double scale = PrintScale(drawer->GetFrameInfo(-1).resolution);
    const QString title =
        QFileInfo(QString::fromStdString(document->GetIOEngine().GetFileName().utf8string())).fileName();
    SendStatisticPrintResult(m_printer->Print(image, title, scale, this));
}

void WorkspaceWindow::OnShareFile()
{
    ShareDialog dialog(GetWorkspaceController(true), this);
    dialog.Exec();
}

void WorkspaceWindow::OnCompareIsActivated(bool active, Tirvane::CompareType type)
{
    CompareIsActivated(active, type);
    if (active) {
        // Editing through the menu stops while the comparison shows; the states come back afterwards.
        m_actionsBeforeCompare.clear();
        for (QAction* action : GetActions(Paste | Copy | Cut | Remove | Undo | Redo)) {
            m_actionsBeforeCompare.emplace_back(QPointer<QAction>(action), action->isEnabled());
            action->setEnabled(false);
        }
        return;
    }
    for (const auto& entry : m_actionsBeforeCompare) {
        if (entry.first && entry.second)
            entry.first->setEnabled(true);
    }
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
