#include <TirvaneUI/UI/Dialogs/SaveDialog.h>

#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <QtBridge/Dialogs/StandardDialogs.h>

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace {

SaveDialog::Hook& SaveDialogHook()
{
    static SaveDialog::Hook hook;
    return hook;
}

RudidUtil::FormatHelper::FormatDescription SaveDialogFormatOf(const QString& path)
{
    return RudidUtil::FormatHelper::GetFormatDescriptionForExtension(QFileInfo(path).suffix().toStdString(),
                                                                     true);
}

bool SaveDialogIsProject(const QString& path)
{
    return SaveDialogFormatOf(path).first == RudidUtil::FormatHelper::FORMAT_PROJECT;
}

}  // namespace

void SaveDialog::SetHook(Hook hook)
{
    SaveDialogHook() = std::move(hook);
}

SaveDialog::SaveDialog(IWorkspaceController& document, const QString& lastImageFolder,
                       const QString& lastProjectFolder, QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_lastImageFolder(lastImageFolder),
      m_lastProjectFolder(lastProjectFolder)
{
    setObjectName(QStringLiteral("SaveDialog"));
    setWindowTitle(tr("Export"));
}

SaveDialog::~SaveDialog() = default;

int SaveDialog::exec()
{
    m_answer = Answer();
    if (const Hook& hook = SaveDialogHook())
        m_answer = hook(Request{&m_document, m_lastImageFolder, m_lastProjectFolder, parentWidget()});
    else
        m_answer = AskForFile();
    // Only images go to the companion application.
    if (!m_answer.encodeMode)
        m_answer.assistantProcess = false;
    setResult(m_answer.fileName.isEmpty() ? Rejected : Accepted);
    return result();
}

SaveDialog::Answer SaveDialog::AskForFile()
{
    Answer answer;
    QString path = Gui::StandardDialogs::getSaveFileName(
        parentWidget(), windowTitle(), StartPath(), RudidUtil::FormatHelperQt::GetExtFilterForSaveDialog());
    if (path.isEmpty())
        return answer;
    // A name typed without a known extension gets the one the chooser started with.
    if (SaveDialogFormatOf(path).first.empty())
        path += QStringLiteral(".") + QFileInfo(StartPath()).suffix();
    answer.fileName = QDir::toNativeSeparators(path);
    answer.encodeMode = !SaveDialogIsProject(path);
    return answer;
}

QString SaveDialog::StartPath() const
{
    const QFileInfo current(m_document.GetFileName());
    const bool project = SaveDialogIsProject(current.filePath());
    QString folder = project ? m_lastProjectFolder : m_lastImageFolder;
    if (folder.isEmpty())
        folder = GetDefaultSaveFolder(current.filePath());

    const RudidUtil::FormatHelper::FormatDescription format = SaveDialogFormatOf(current.filePath());
    QString suffix = current.suffix();
    if (format.first.empty() || format.second.cannotWrite || format.second.excludeFromSave)
        suffix = QString::fromStdString(
            RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_JPEG, true)
                .second.extensions.front());
    const QString name = current.completeBaseName().isEmpty() ? tr("Untitled") : current.completeBaseName();
    return QDir(folder).filePath(name + QStringLiteral(".") + suffix);
}

}  // namespace Tirvane
}  // namespace Zelbor
