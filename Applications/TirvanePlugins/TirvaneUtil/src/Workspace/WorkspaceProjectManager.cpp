/*
 * Opens and saves project files for the workspace and keeps track of which project the current
 * document belongs to. Requests arrive as slots registered with ObjectsConnector, and opening is
 * passed on through the openFile signal rather than done here. A requested path becomes the
 * project path only when SetOpenedFile has reported the same file before the new controller is
 * set. Saving goes through the workspace controller, and the project path changes only after the
 * file was written.
 */
#include <TirvaneUtil/Workspace/WorkspaceProjectManager.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <FormatInfo/Format/FormatHelper.h>
#include <ImageQt/Format/FormatHelperQt.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/DescribeException.h>

#include <glog/logging.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace Zelbor {
namespace Tirvane {

namespace ProjectManagerDetail {

// Two spellings of one file name the same file.
bool SameFile(const QString& a, const QString& b)
{
    // Two empty paths do not match: otherwise a document that arrives with neither an opened file
    // nor a requested project would pass for a project in SetWorkspaceController.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Compares absolute, cleaned paths, so "/work/a/../p" equals "/work/p". The comparison is on
    // text: symbolic links are not resolved and letter case counts.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The project file chosen in the project dialog; empty when the user cancels.
QString ShowDialog(const QString& caption, const QString& fileName, QFileDialog::AcceptMode mode)
{
    const QString folder = GetDefaultSaveProjectFolder();
    // The folder is created only for saving; opening leaves the disk as it is.
    if (mode == QFileDialog::AcceptSave && !QDir(folder).exists())
        QDir().mkpath(folder);
    const std::vector<std::string> extensions =
        RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_PROJECT, true)
            .second.extensions;
    const QString extension = extensions.empty() ? QString() : QString::fromStdString(extensions.front());
    // A save suggests the document's name with the project extension. Only the last suffix is
    // dropped: "trip.raw.jpg" gives "trip.raw" and then the extension.
    const QString selection =
        mode == QFileDialog::AcceptSave
            ? folder + QDir::separator() + QFileInfo(fileName).completeBaseName() + "." + extension
            : folder;
    const QString filter =
        QCoreApplication::translate("Zelbor::Tirvane::WorkspaceProjectManager", "Zelbor photo project (%1)")
            .arg(RudidUtil::FormatHelperQt::GetSupportedFormatExtensionsForGroup(
                RudidUtil::FormatHelper::FORMAT_PROJECT, ";"));
    QFileDialog dialog(GetApplication().GetMainWindow(), caption, QDir::fromNativeSeparators(selection),
                       filter);
    // Qt adds this suffix when the user types a name without one.
    dialog.setDefaultSuffix(extension);
    dialog.setOptions(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

}  // namespace ProjectManagerDetail

// The parent owns the new object and deletes it; with a null parent that is left to the caller.
IWorkspaceProjectManager* WorkspaceProjectManager::Create(QObject* parent)
{
    return new WorkspaceProjectManager(parent);
}

WorkspaceProjectManager::WorkspaceProjectManager(QObject* parent) : QObject(parent)
{
    using Util::ObjectsConnector;
    // A leading 1 marks a slot and a leading 2 a signal, as Qt's SLOT and SIGNAL macros do. These
    // are plain strings the compiler does not check against the class, so renaming a method or
    // changing its parameters means changing its string too.
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_PROJECT, this,
                                       "1OnOpenProject(const QString&)", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_PROJECT_AS, this,
                                       "1OnOpenProjectAs()", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::SAVE_PROJECT, this,
                                       "1OnSaveProject(const QString&)", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::SAVE_PROJECT_AS, this,
                                       "1OnSaveProjectAs()", false);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                      "2openFile(const QString&)", false);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SAVE_FILE_BEFORE, this,
                                      "2saveFileBefore()", false);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::RECENT_PROJECTS_CHANGED, this,
                                      "2recentProjectsChanged()", false);
}

WorkspaceProjectManager::~WorkspaceProjectManager() = default;

// Has to be called before SetWorkspaceController, which uses the path for one change of document
// and then forgets it.
void WorkspaceProjectManager::SetOpenedFile(const QString& path)
{
    m_openedFile = path;
}

void WorkspaceProjectManager::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // Cleared first, so a new document starts without a project and cannot be saved over the
    // previous one's file.
    m_projectPath.clear();
    const QString opened = std::exchange(m_openedFile, QString());
    // The project belongs to the document only when the document really came from it: a failed open, or
    // another document that arrives meanwhile, leaves the project unlisted.
    if (!GetWorkspaceController(false) || !ProjectManagerDetail::SameFile(opened, m_requestedProject))
        return;
    // The request is used up here. When the check above fails it stays, and a later document
    // opened from that file can still claim it.
    m_projectPath = std::exchange(m_requestedProject, QString());
    AddSaveProjectFileName(m_projectPath);
    emit recentProjectsChanged();
}

const QString& WorkspaceProjectManager::GetProjectPath() const
{
    return m_projectPath;
}

void WorkspaceProjectManager::OnOpenProject(const QString& path)
{
    if (path.isEmpty())
        return;
    // Stored before the signal: a receiver connected directly may open the file and set the new
    // controller before emit returns.
    m_requestedProject = path;
    emit openFile(path);
}

void WorkspaceProjectManager::OnOpenProjectAs()
{
    const QString path =
        ProjectManagerDetail::ShowDialog(tr("Open project"), QString(), QFileDialog::AcceptOpen);
    if (!path.isEmpty())
        OnOpenProject(path);
}

void WorkspaceProjectManager::OnSaveProject(const QString& path)
{
    // An empty path means the document's own project; when it has none either, the user is asked
    // for a file.
    const QString target = path.isEmpty() ? m_projectPath : path;
    if (target.isEmpty()) {
        OnSaveProjectAs();
        return;
    }
    switch (ShowOverwriteFileDialog(GetApplication().GetMainWindow())) {
        case QMessageBox::Yes:
            try {
                SaveProjectImpl(target);
            } catch (...) {
                LOG(ERROR) << "The project is not saved: " << DescribeCurrentException();
            }
            break;
        // This button stands for saving under another name, so it leads to the file dialog. Any
        // answer other than this and Yes, such as closing the question, saves nothing.
        case QMessageBox::SaveAll:
            OnSaveProjectAs();
            break;
        default:
            break;
    }
}

void WorkspaceProjectManager::OnSaveProjectAs()
{
    // Failures end here in the log, as Qt does not support exceptions leaving a slot.
    // OnSaveProject can therefore call this method outside its own try block.
    try {
        SaveProjectAsImpl();
    } catch (...) {
        LOG(ERROR) << "The project is not saved: " << DescribeCurrentException();
    }
}

void WorkspaceProjectManager::SaveProjectAsImpl()
{
    const std::shared_ptr<IWorkspaceController> controller = GetWorkspaceController(true);
    const QString path = ProjectManagerDetail::ShowDialog(tr("Save project"), controller->GetFileName(),
                                                          QFileDialog::AcceptSave);
    // SaveProjectImpl asks for the controller again, because the document may have changed while
    // the dialog ran its event loop. A cancelled dialog gives an empty path and nothing is saved.
    if (!path.isEmpty())
        SaveProjectImpl(path);
}

void WorkspaceProjectManager::SaveProjectImpl(const QString& path)
{
    // Without a document nothing is announced either.
    GetWorkspaceController(true);
    emit saveFileBefore();
    // Lets queued reactions to saveFileBefore run before the document is written. Other events run
    // too and may replace the document, so the controller is fetched anew for the save instead of
    // being kept from the check above.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    IWorkspaceController::SaveSettings settings;
    settings.path = path;
    // A project that was not written is not the document's project.
    if (GetWorkspaceController(true)->Save(settings) != IWorkspaceController::SAVE_WRITTEN)
        return;
    // Reached only after a written save; when Save fails or throws, the document keeps its former
    // project path and no change is announced.
    m_projectPath = path;
    emit recentProjectsChanged();
}

}  // namespace Tirvane
}  // namespace Zelbor
