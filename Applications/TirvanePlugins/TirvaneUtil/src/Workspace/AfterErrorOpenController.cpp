#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {

struct AfterErrorOpenController::Sequence
{
    std::vector<std::string> files;
    int index = -1;
    int startIndex = -1;
    int step = 1;
    bool openedAfterError = false;
    // The document open when the list came: a file that fails to open leaves it open, and it is handed
    // back without ending the sequence.
    std::weak_ptr<IWorkspaceController> origin;

    bool HoldsIndex() const { return index >= 0 && index < static_cast<int>(files.size()); }
    void Advance()
    {
        const int n = static_cast<int>(files.size());
        index = (index + step + n) % n;
    }
};

AfterErrorOpenController::AfterErrorOpenController(QObject* parent)
    : QObject(parent), m_sequence(std::make_unique<Sequence>())
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                            "2openFile(const QString&)", false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_FILE_AFTER_ERROR, this,
                                             "1OnAddFileToOpen(const std::vector<std::string>&, int, int)",
                                             false);
}

AfterErrorOpenController::~AfterErrorOpenController() = default;

void AfterErrorOpenController::OnAddFileToOpen(const std::vector<std::string>& files, int index, int step)
{
    if (&files != &m_sequence->files)
        m_sequence->files = files;
    m_sequence->index = index;
    m_sequence->startIndex = index;
    m_sequence->step = step;
    m_sequence->origin = GetWorkspaceController(false);
}

bool AfterErrorOpenController::NeedOpenFileAfterError() const
{
    return !m_sequence->files.empty() && m_sequence->index != -1;
}

bool AfterErrorOpenController::AlredyOpenedAfterError() const
{
    return m_sequence->openedAfterError;
}

const std::string& AfterErrorOpenController::GetPathToOpen() const
{
    static const std::string noPath;
    if (!m_sequence->HoldsIndex())
        return noPath;
    const std::string& path = m_sequence->files[static_cast<std::size_t>(m_sequence->index)];
    m_sequence->Advance();
    return path;
}

void AfterErrorOpenController::OpenFile()
{
    Sequence& sequence = *m_sequence;
    // A position outside the list (or an empty list) is never read: it ends the sequence.
    if (!sequence.HoldsIndex() || (sequence.openedAfterError && sequence.index == sequence.startIndex)) {
        Reset();
        return;
    }
    sequence.openedAfterError = true;
    std::string path;
    for (;;) {
        path = sequence.files[static_cast<std::size_t>(sequence.index)];
        sequence.Advance();
        if (QFile::exists(QString::fromStdString(path)) || sequence.index == sequence.startIndex)
            break;
    }
    // Round the list back to the file still open: every other one was tried, and the user stays on it.
    // (The strip lists it as the file it was opened from, or as the file it was saved as since.)
    if (const std::shared_ptr<IWorkspaceController> open = sequence.origin.lock()) {
        const QFileInfo candidate(QString::fromStdString(path));
        if (open == GetWorkspaceController(false) && (candidate == QFileInfo(open->GetOriginalFileName()) ||
                                                      candidate == QFileInfo(open->GetFileName()))) {
            Reset();
            return;
        }
    }
    // From the event loop, once the error handling that asked for it has returned.
    QTimer::singleShot(0, this, [this, path] { emit openFile(QString::fromStdString(path)); });
}

void AfterErrorOpenController::Reset()
{
    m_sequence->files.clear();
    m_sequence->index = -1;
    m_sequence->step = 1;
    m_sequence->openedAfterError = false;
    m_sequence->origin.reset();
}

void AfterErrorOpenController::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // Another document opened. The one open before the failed file, handed back, is no news.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (document && document != m_sequence->origin.lock())
        Reset();
}

}  // namespace Tirvane
}  // namespace Zelbor
