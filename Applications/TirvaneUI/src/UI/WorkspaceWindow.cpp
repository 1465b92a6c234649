#include <TirvaneUI/UI/WorkspaceWindow.h>

#include "TempDirPaths.h"

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/CopyPasteActions.h>
#include <TirvaneUI/UI/Demo/DemoModeFlow.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>
#include <TirvaneUI/UI/Dialogs/SaveDialog.h>
#include <TirvaneUI/UI/Dialogs/ShareDialog.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <TirvaneUtil/UI/ExceptionUserDescription.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/ArrowCursor.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/ShowInFolder.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Files/FileOperations.h>
#include <BaseRuntime/Progress/NotifyEvent.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <ImageQt/ImageTools/ImageUtils.h>
#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Files/FileHelpers.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace WorkspaceWindowDetail {

// What "%1" of an error's user text stands for: the folder of the file a save could not write ("Unknown
// folder" when the error names none), otherwise the name of the file the error is about.
QString ErrorTextValue(const Exception& error)
{
    const std::string* file = boost::get_error_info<TagFilename>(error);
    const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error);
    const bool folder = code && *code == DovizIded::CannotSaveFile;
    if (!file || file->empty())
        return folder ? QCoreApplication::translate("Exception", "Unknown folder") : QString();
    const QFileInfo info(QString::fromStdString(*file));
    return folder ? QDir::toNativeSeparators(info.absolutePath()) : info.fileName();
}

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
    // What is asked for while a tool's work runs waits for its end, in the order asked.
    m_afterWork = new ActionsAfterWork(this);
    // Its line lies over the bottom of the canvas.
    m_afterWork->SetSignArea(GetGraphicsView());
    m_demoMode = new DemoModeFlow(this, m_afterWork);
    ConnectDemoMode();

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

void WorkspaceWindow::ConnectDemoMode()
{
    // The tour's requests go out as the window's own, on the channels the window is known by.
    connect(m_demoMode, &DemoModeFlow::documentLeaves, this, [this] { SetUnsavedChanges(false); });
    connect(m_demoMode, &DemoModeFlow::pushWorkspaceController, this,
            &WorkspaceWindow::pushWorkspaceController);
    connect(m_demoMode, &DemoModeFlow::popWorkspaceController, this,
            &WorkspaceWindow::popWorkspaceController);
    connect(m_demoMode, &DemoModeFlow::openImage, this, &WorkspaceWidget::openImage);
    connect(m_demoMode, &DemoModeFlow::getBandVisibleController, this,
            &WorkspaceWindow::getBandVisibleController);
    connect(m_demoMode, &DemoModeFlow::trackEventString, this, &WorkspaceWidget::trackEventString);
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
    const std::shared_ptr<IWorkspaceController> previous = m_coreEventDocument.lock();
    IWorkspaceUser::SetWorkspaceController(controller);
    UnregisterCoreEventHandler();
    try {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        // What was kept for the work's end was asked for the document shown then.
        if (document != previous && m_afterWork)
            m_afterWork->Drop();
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
    // The tour's changes to its demo photo are no changes of the user's, however late their news lands.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    SetUnsavedChanges(document && document->HasChanged() && !m_demoMode->IsDemoDocument(document));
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

void WorkspaceWindow::SetLastErrorText(const std::string& text, const QString& value)
{
    std::lock_guard<std::mutex> lock(m_lastErrorMutex);
    m_lastErrorText = text;
    m_lastErrorValue = value;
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
        const std::string text = RememberError(error);
        LOG(WARNING) << text << "\n" << boost::diagnostic_information(error);
    } catch (...) {
    }
}

std::string WorkspaceWindow::RememberError(const Exception& error)
{
    bool unknown = false;
    const std::string text = GetExceptionUserDescription(error, unknown);
    // The core's own words are shown as they are; a fixed text gets the folder or file it names.
    SetLastErrorText(text, IsExceptionOwnDescription(error, text)
                               ? QString()
                               : WorkspaceWindowDetail::ErrorTextValue(error));
    return text;
}

int WorkspaceWindow::GuardedSave(const std::function<int()>& save)
{
    // A save that throws wrote nothing it can vouch for: it fails as one the core reported, with the
    // core's error if it gave one, else with this one.
    try {
        return save();
    } catch (const Exception& error) {
        LOG(ERROR) << "The save failed: " << boost::diagnostic_information(error);
        if (LastErrorText().empty())
            RememberError(error);
    } catch (...) {
        LOG(ERROR) << "The save failed: " << boost::current_exception_diagnostic_information();
        if (LastErrorText().empty())
            SetLastErrorText(GetUnknownErrorUserDescription());
    }
    return IWorkspaceController::SAVE_CORE_FAILURE;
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
    // The picture printed is the one the work makes.
    if (m_afterWork->Keep(
            tr("The photo will be printed when the current work ends"), [this] { OnPrintClicked(); },
            ActionsAfterWork::Work::Wait, ActionsAfterWork::PRINT_KEY))
        return;
    const ArrowCursor cursor;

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
    if (m_afterWork->Keep(
            tr("The photo will be shared when the current work ends"), [this] { OnShareFile(); },
            ActionsAfterWork::Work::Wait, ActionsAfterWork::SHARE_KEY))
        return;
    ShareDialog dialog(GetWorkspaceController(true), this);
    dialog.Exec();
}

void WorkspaceWindow::OnCompareIsActivated(bool active, Tirvane::CompareType type)
{
    CompareIsActivated(active, type);
    // The two kinds of comparison may overlap: the actions come back when the last one ends, with the
    // states they had before the first one started.
    const unsigned kind = 1u << (static_cast<unsigned>(type) & 31u);
    if (active) {
        const bool first = m_activeCompares == 0;
        m_activeCompares |= kind;
        if (!first)
            return;
        // Editing through the menu stops while the comparison shows; the states come back afterwards.
        m_actionsBeforeCompare.clear();
        for (QAction* action : GetActions(Paste | Copy | Cut | Remove | Undo | Redo)) {
            m_actionsBeforeCompare.emplace_back(QPointer<QAction>(action), action->isEnabled());
            action->setEnabled(false);
        }
        return;
    }
    m_activeCompares &= ~kind;
    if (m_activeCompares != 0)
        return;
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

namespace WorkspaceWindowFlows {

// A save that wrote nothing, as the statistics count it (1 cancelled, 3 failed).
void SendSaveResult(IWorkspaceController& document, int result)
{
    IWorkspaceController::SaveSettings::StatisticsSettings statistics;
    statistics.result = result;
    statistics.fromSaveWindow = false;
    document.SendSaveStatistics(statistics);
}

// Whether two platform file names name one file for the companion application: the same path, the
// extension in any letter case.
bool IsSameCompanionFile(const QString& first, const QString& second)
{
    const QString firstSuffix = QFileInfo(first).suffix();
    const QString secondSuffix = QFileInfo(second).suffix();
    return firstSuffix.compare(secondSuffix, Qt::CaseInsensitive) == 0 &&
           first.left(first.size() - firstSuffix.size()) == second.left(second.size() - secondSuffix.size());
}

}  // namespace WorkspaceWindowFlows

// What the end of a temporary-folder move needs to know of its start.
struct WorkspaceWindow::TempDirMove
{
    // The session folders, with a trailing separator, and the working folders, without one.
    QString oldSession;
    QString newSession;
    QString oldWorking;
    // The copied items that did not exist at the new place before, and the folders the move created
    // there, outermost first: a roll-back removes only these.
    std::vector<QString> newItems;
    std::vector<QString> createdFolders;
    bool parked = false;
};

bool WorkspaceWindow::DiscardUnsavedChanges()
{
    activateWindow();
    raise();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return true;
    // A quit (or the next document) during a save waits for its file to be written: once it has written
    // everything there is nothing to ask about.
    if (document->IsSaving()) {
        document->WaitForSave();
        SetUnsavedChanges(document->HasChanged());
    }
    // The tour's demo photo, and the document the tour puts aside in its session, go without the question.
    if (m_demoMode->IsDemoDocument(document) || m_demoMode->IsPuttingDocumentAside())
        return true;
    // The news of a step just made (a tool's work that has just ended) is heard before the question.
    Util::FunctorExecutionForwarder::RunQueuedCalls();
    // While a tool's work runs, the step it makes may not even be in the document yet, and the news of the
    // change comes after the work's end: a quit meanwhile must not lose the step without the question.
    // Otherwise the document has the last word: the news of an undo back to the saved step may still be on
    // its way, and an undo's own processing is no change to ask about. (The document is not asked while
    // the work runs: the answer would wait for the work's render.)
    const bool busy = m_afterWork->IsWorkBusy();
    if (!busy && !(m_unsavedChanges && document->HasChanged()))
        return true;

    Util::AlertBox box(Util::AlertBox::Question, tr("Attention"),
                       tr("<b>Would you like to save changes?</b><br>All unsaved changes will be lost."),
                       QMessageBox::NoButton, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto run = StyleAlertBox(box, {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel},
                                   QMessageBox::NoButton);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    {
        const ArrowCursor arrow;
        answer = run();
    }
    switch (answer) {
        case QMessageBox::Save:
            // The work still runs: the save writes its step once it has ended, and the window stays.
            if (busy || m_afterWork->IsWorkBusy()) {
                OnSave();
                return false;
            }
            SaveImpl(Overwrite);
            return !m_unsavedChanges;
        case QMessageBox::Discard:
            return true;
        default:
            // The window stays: the keyboard comes back to it, also where no window manager hands it back
            // when the question closes (the next Ctrl+Q would reach no window).
            activateWindow();
            return false;
    }
}

void WorkspaceWindow::BrowseToOpenFile()
{
    const QString path = ChooseFileFromFilesystem(QPointer<QWidget>(this), DovizIded::Settings::OPEN, false);
    LOG(INFO) << "Open file: " << path.toStdString();
    if (!path.isEmpty())
        emit openFile(path);
}

void WorkspaceWindow::OnDemoMode(bool activate)
{
    if (activate)
        m_demoMode->Start();
    else
        m_demoMode->Stop();
}

bool WorkspaceWindow::IsWritingASave() const
{
    // The window answers while a save writes its file: Save or Save As pressed meanwhile is ignored.
    const std::shared_ptr<IWorkspaceController> current = GetWorkspaceController(false);
    if (!current || !current->IsSaving())
        return false;
    LOG(INFO) << "A save is being written: the new one is ignored";
    return true;
}

void WorkspaceWindow::OnSave()
{
    if (IsWritingASave())
        return;
    // Each save asked for while a tool's work runs is written once the work has ended, in the order asked;
    // Export opens its dialog then.
    if (!m_afterWork->Keep(
            ActionsAfterWork::SaveWaitingText(), [this] { SaveImpl(Overwrite); },
            ActionsAfterWork::Work::Wait, Overwrite))
        SaveImpl(Overwrite);
}

void WorkspaceWindow::OnSaveAs()
{
    if (IsWritingASave())
        return;
    if (!m_afterWork->Keep(
            tr("The Export dialog will open when the current work ends"), [this] { SaveImpl(SaveAs); },
            ActionsAfterWork::Work::Wait, SaveAs))
        SaveImpl(SaveAs);
}

bool WorkspaceWindow::SaveImpl(SaveType type)
{
    emit uiControlUsed();
    if (IsWritingASave())
        return false;
    const bool saved = (type == SaveAs ? BrowseToSaveFile() : SaveOverwrite()) == 0;
    // The save's question boxes may leave no window active (a display without a window manager gives
    // the focus back to none): the program's window takes the keyboard again, so that the shortcut
    // pressed next (Ctrl+Z after Ctrl+S) reaches it.
    QWidget* main = window();
    if (main && main->isVisible() && !QApplication::activeWindow())
        main->activateWindow();
    return saved;
}

int WorkspaceWindow::SaveOverwrite()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    if (!QFileInfo(document->GetFileName()).isWritable())
        return BrowseToSaveFile();

    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    {
        const ArrowCursor arrow;
        answer = ShowOverwriteFileDialog(this);
    }
    switch (answer) {
        case QMessageBox::SaveAll:
            return BrowseToSaveFile();
        case QMessageBox::Yes:
            emit saveFileBefore();
            // An error of an earlier operation must not be taken for this save's.
            SetLastErrorText(std::string());
            if (GuardedSave([&] { return document->SaveOverwrite(); }) !=
                IWorkspaceController::SAVE_WRITTEN) {
                ExecDialogWithError();
                return BrowseToSaveFile();
            }
            SetUnsavedChanges(false);
            emit saveFileAfter(document->GetFileName());
            return 0;
        default:
            WorkspaceWindowFlows::SendSaveResult(*document, 1);
            return 1;
    }
}

int WorkspaceWindow::BrowseToSaveFile()
{
    int result = 1;
    bool firstPass = true;
    bool written = false;
    QString path;
    bool companionMode = false;
    bool removeLocation = false;
    bool image = false;
    std::shared_ptr<IWorkspaceController> document;
    for (;;) {
        const ArrowCursor arrow;

        bool openInFolder = false;
        try {
            document = GetWorkspaceController(true);
            SaveDialog::Request request;
            request.document = document.get();
            request.lastImageFolder = m_lastImageFolder;
            request.lastProjectFolder = m_lastProjectFolder;
            request.parent = this;
            const SaveDialog::Answer answer = SaveDialog::Run(request);
            path = answer.fileName;
            openInFolder = answer.openInFolder;
            removeLocation = answer.removeGPSInfo;
            companionMode = answer.assistantProcess;
            image = answer.encodeMode;
        } catch (...) {
            LOG(ERROR) << "The export dialog failed: " << boost::current_exception_diagnostic_information();
            if (document)
                WorkspaceWindowFlows::SendSaveResult(*document, 3);
            return result;
        }
        if (path.isEmpty()) {
            WorkspaceWindowFlows::SendSaveResult(*document, 1);
            return 1;
        }

        LOG(INFO) << "Save file: " << path.toStdString();
        if (firstPass) {
            emit saveFileBefore();
            firstPass = false;
            QCoreApplication::processEvents();
        }
        SetLastErrorText(std::string());

        IWorkspaceController::SaveSettings settings;
        settings.path = path;
        settings.statistics.result = 0;
        settings.statistics.fromSaveWindow = true;
        result = GuardedSave([&] { return document->Save(settings); });
        written = result == IWorkspaceController::SAVE_WRITTEN;
        if (result == IWorkspaceController::SAVE_CORE_FAILURE) {
            ExecDialogWithError();
            continue;
        }
        if (written && openInFolder)
            ShowInFolder(path, this);
        break;
    }
    if (!written)
        return result;

    SetUnsavedChanges(document->HasChanged());
    emit saveFileAfter(path);
    if (companionMode)
        OfferToCompanion(*document, path, removeLocation);
    (image ? m_lastImageFolder : m_lastProjectFolder) = QFileInfo(path).dir().path();
    return image ? 0 : 1;
}

void WorkspaceWindow::OfferToCompanion(IWorkspaceController& document, const QString& path,
                                       bool removeLocation)
{
    const std::string saved = GetPlatformFileName(path.toStdString());
    const bool known =
        std::any_of(m_companionFiles.begin(), m_companionFiles.end(), [&](const std::string& file) {
            return WorkspaceWindowFlows::IsSameCompanionFile(
                QString::fromStdString(GetPlatformFileName(file)), QString::fromStdString(saved));
        });
    if (known) {
        if (removeLocation)
            emit removeGPSInfo(path);
        return;
    }

    Util::AlertBox box(
        Util::AlertBox::Question, tr("Attention"), tr("Would you like to add this image to Zelbor Albivo?"),
        QMessageBox::Yes | QMessageBox::No, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    {
        const ArrowCursor arrow;
        answer = box.Exec();
    }
    if (answer != QMessageBox::Yes)
        return;
    emit sendFile(document.GetOriginalFileName(), path);
    m_companionFiles.push_back(saved);
}

void WorkspaceWindow::ExecDialogWithError()
{
    // Taken and forgotten at once: an error that arrives while the box shows is kept for the next one.
    std::string text;
    QString value;
    {
        std::lock_guard<std::mutex> lock(m_lastErrorMutex);
        text = std::exchange(m_lastErrorText, std::string());
        value = std::exchange(m_lastErrorValue, QString());
    }
    if (text.empty())
        return;
    // The text may carry outside words (a file name, the core's own description): shown as written.
    QString shown = QCoreApplication::translate("Exception", text.c_str());
    if (!value.isEmpty())
        shown.replace(QStringLiteral("%1"), value);
    Util::AlertBox box(Util::AlertBox::Error, QString(), Util::EscapeForRichText(shown), QMessageBox::Ok,
                       this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    {
        const ArrowCursor arrow;
        StyleAlertBox(box, {}, QMessageBox::NoButton)();
    }
}

void WorkspaceWindow::ChangeTempDir(QString last, QString current)
{
    App::ISettingsManager& settings = *GetApplication().GetSettingsManager();
    const std::string sessionId = settings.GetString(
        RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string()),
        std::string());
    // The id becomes part of the paths: one that could leave the working folder counts as none.
    if (!WorkspaceControllerProvider::Cache::IsUsableSessionId(sessionId)) {
        if (!sessionId.empty())
            LOG(WARNING) << "Temporary files are not moved: unusable session id \"" << sessionId << "\"";
        return;
    }

    TempDirMove move;
    const QString id = QString::fromStdString(sessionId);
    move.oldSession = QDir::toNativeSeparators(AddLastSeparator(last) + id + QDir::separator());
    move.newSession = QDir::toNativeSeparators(AddLastSeparator(current) + id + QDir::separator());
    move.oldWorking = TempDirPaths::WithoutLastSeparator(last);

    // The stored id is the last session of any instance: one that another program holds is not ours to
    // take away from it.
    if (!TempDirPaths::IsOwnOrFreeSession(move.oldSession)) {
        LOG(WARNING) << "Temporary files are not moved: " << move.oldSession.toStdString()
                     << " belongs to another program";
        return;
    }

    move.parked = GetWorkspaceController(false) != nullptr;
    if (move.parked) {
        SetUnsavedChanges(false);
        emit pushWorkspaceController();
    }
    const auto refuse = [this, &move] {
        RollBackTempDirMove(move);
        if (move.parked) {
            SetUnsavedChanges(false);
            emit popWorkspaceController();
        }
        ShowTempDirMoveError();
    };
    // A session moved onto or into itself would be removed with its old copy.
    if (TempDirPaths::IsSameOrInside(TempDirPaths::ResolvedPath(move.newSession),
                                     TempDirPaths::ResolvedPath(move.oldSession))) {
        LOG(WARNING) << "Temporary files cannot move from " << move.oldSession.toStdString() << " to "
                     << move.newSession.toStdString();
        refuse();
        return;
    }

    // Hidden files and links that lead nowhere move too: the old copy of the session is removed at the end.
    Core::CopyPairs pairs;
    const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(move.oldSession).entryList(everything, QDir::NoSort))
        pairs.emplace_back(ioPath((move.oldSession + name).toStdString()),
                           ioPath((move.newSession + name).toStdString()));

    const std::int64_t available =
        GetAvailableDiskSpace(ioPath(TempDirPaths::WithoutLastSeparator(current).toStdString()));
    if (available >= 0) {
        std::uint64_t needed = TempDirPaths::RESERVE;
        for (const auto& pair : pairs)
            needed += pair.first.file_size();
        if (needed > static_cast<std::uint64_t>(available)) {
            refuse();
            return;
        }
    }

    // What the move adds at the new place, so that a roll-back removes that and nothing else.
    for (QString folder = TempDirPaths::WithoutLastSeparator(move.newSession);
         !folder.isEmpty() && !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
        move.createdFolders.insert(move.createdFolders.begin(), folder);
    QDir().mkpath(move.newSession);
    for (const auto& pair : pairs) {
        const QString target = QString::fromStdString(pair.second.utf8string());
        if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink())
            move.newItems.push_back(target);
    }

    auto* progress = new ProgressBar(this, Qt::WindowFlags());
    const SP<Core::IProgressController> controller = progress->GetProgressController();
    progress->setWindowTitle(tr("Files are moving..."));
    connect(progress, &ProgressBar::progressFinished, this, [this, progress, move](Core::NotifyEvent event) {
        const TempDirMove finished = move;
        disconnect(progress, nullptr, this, nullptr);
        progress->deleteLater();
        EndTempDirMove(finished, event);
    });
    Core::CopyFiles(pairs, controller, false);
}

void WorkspaceWindow::EndTempDirMove(const TempDirMove& move, int event)
{
    LOG(INFO) << "Moving the temporary files to " << move.newSession.toStdString() << " ended with " << event;
    switch (event) {
        case Core::NotifyFailed:
            RollBackTempDirMove(move);
            ShowTempDirMoveError();
            break;
        case Core::NotifyStopped:
            RollBackTempDirMove(move);
            break;
        case Core::NotifyFinished:
            // The old copy of the session goes; its working folder only when nothing else is left in it
            // (other documents' caches, another instance's session).
            Core::RemoveDir(ioPath(TempDirPaths::WithoutLastSeparator(move.oldSession).toStdString()));
            QDir().rmdir(move.oldWorking);
            break;
        default:
            break;
    }
    if (move.parked) {
        SetUnsavedChanges(false);
        emit popWorkspaceController();
    }
}

void WorkspaceWindow::RollBackTempDirMove(const TempDirMove& move)
{
    // The folder the user had chosen: the default folder itself, else the one above the product folder.
    QString folder = AddLastSeparator(move.oldWorking);
    if (!IsDefaultTempDirPath(folder.toStdString()))
        folder = AddLastSeparator(QFileInfo(move.oldWorking).path());
    GetApplication().GetSettingsManager()->SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                                     folder.toStdString());

    // Only what the move added goes; a folder that was there before stays with everything in it.
    for (const QString& item : move.newItems) {
        const QFileInfo info(item);
        if (info.isDir() && !info.isSymLink())
            Core::RemoveDir(ioPath(item.toStdString()));
        else
            QFile::remove(item);
    }
    for (auto folder = move.createdFolders.rbegin(); folder != move.createdFolders.rend(); ++folder)
        QDir().rmdir(*folder);
}

void WorkspaceWindow::ShowTempDirMoveError()
{
    Util::AlertBox box(Util::AlertBox::Error, tr("Unable to move temp dir"),
                       tr("Unable to move temp dir, files are at the same place"), QMessageBox::Ok, this,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const ArrowCursor arrow;
    box.Exec();
}

}  // namespace Tirvane
}  // namespace Zelbor
