/*
 * Keeps opened documents by path, with their session ids and measured sizes, and looks after their
 * session folders. The current, pushed and returning paths are held and survive a cleanup; a lock
 * file marks a folder in use. If edited documents are kept, the end of a run saves their sessions
 * and stores an index that the next run reads. The documents mutex is taken before the mutex for
 * ids or sizes, never after, and methods with Locked in their name expect it to be held.
 */
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <TirvanePluginsInt/WorkspaceControllerFileNames.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Files/FileOperations.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <thread>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string ROOT = "cache";
// The next run reads the stored index by these names, so changing one loses the sessions stored so
// far.
const std::string ITEMS = "items";
const std::string NAME = "name";
const std::string SID = "sid";
// RemoveUnused pauses after each failed try, so a folder that cannot be deleted costs 20 pauses of
// 50 microseconds, at least one millisecond in all.
constexpr int REMOVE_ATTEMPTS = 20;
constexpr std::chrono::microseconds REMOVE_PAUSE(50);

std::string SessionIndexKey()
{
    return RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID_LIST,
                                     std::string());
}

std::string CurrentSessionKey()
{
    return RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string());
}

// The temporary documents folder, ending with a separator; empty when it is not an absolute folder, so
// that nothing is ever deleted relative to the working folder.
QString DocumentsFolder()
{
    // The path is asked for anew on each call, since the folder may change during a run; Pop
    // allows for a session folder left at the old place.
    const QString folder = QString::fromStdString(GetTempDirPath(true));
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return QString();
    return AddLastSeparator(folder);
}

// A step that was undone still counts as an edit, because it can be redone.
bool IsEdited(const SP<DovizIded::IDovizIded>& document)
{
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    return undo->CanUndo() || undo->CanRedo();
}

std::uint64_t MemorySizeOf(const SP<DovizIded::IDovizIded>& document)
{
    return document->GetUndoEngine()->MemorySize();
}

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A failed save is logged and reported through saved instead of being thrown, so it does not stop
// a push or the removal of the other documents.
void SaveSessionOf(const std::string& path, const SP<DovizIded::IDovizIded>& document, bool& saved)
{
    saved = false;
    try {
        document->GetIOEngine().SaveSession();
        saved = true;
    } catch (...) {
        LOG(ERROR) << "The session of " << path << " was not saved: " << DescribeCurrentException();
    }
}

}  // namespace

const std::string WorkspaceControllerProvider::Cache::CLASS_ID = "WorkspaceControllerProviderCache";

WorkspaceControllerProvider::Cache::Cache(bool keepEditedDocuments)
    : m_keepEditedDocuments(keepEditedDocuments)
{
    if (!m_keepEditedDocuments)
        return;
    try {
        const std::string index =
            GetApplication().GetSettingsManager()->GetString(SessionIndexKey(), std::string());
        if (index.empty())
            return;
        Core::DataInputString input(index);
        Core::Property root;
        Core::PropertySerializer::Deserialize(input, root, true);
        // Deserialize locks both mutexes itself. When it throws, they are released before the
        // handler below takes them again to clear a half-read index.
        Deserialize(RudidUtil::SerializerProperty::Create(root));
    } catch (...) {
        // A session index that cannot be read leaves the cache empty.
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        m_rememberedPaths.clear();
        m_sessionIds.clear();
    }
}

// The steps build on each other: the locks of pushed documents are freed, edited sessions are
// saved and remembered, folders without a use are deleted, and only then are the current lock
// released and the settings written. The provider has joined its thread by then.
WorkspaceControllerProvider::Cache::~Cache()
{
    std::string currentPath;
    {
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        // Pushed documents were kept locked while they were aside; the run's end frees their folders
        // like any other.
        for (auto& entry : m_pushedLocks)
            ReleaseLock(entry.second);
        m_pushedLocks.clear();
        currentPath = m_currentPath;
    }

    // Stays false when the removal below was cut short, so an incomplete list does not replace the
    // index already in the settings.
    bool indexReady = false;
    if (m_keepEditedDocuments) {
        // Edited documents save their sessions and are remembered before unused folders are deleted, so
        // that their folders are spared.
        try {
            std::lock_guard<std::mutex> lock(m_documentsMutex);
            // Goes through all documents, the current one included. Remove returns the entry after
            // the erased one, so the loop never steps on from an invalid iterator.
            for (auto entry = m_documents.begin(); entry != m_documents.end();)
                entry = Remove(entry, false);
            indexReady = true;
        } catch (...) {
            LOG(WARNING) << "The cached documents were not all kept";
        }
    }

    try {
        // With no document open, neither the deletion of unused folders nor the change of the
        // current-session setting takes place.
        if (!currentPath.empty()) {
            std::string sessionId;
            {
                // The id is read before RemoveUnused runs, because that may release the lock whose
                // path is the second source. The lock file lies directly in the session folder, so
                // the name of its parent folder is the id.
                std::lock_guard<std::mutex> lock(m_documentsMutex);
                sessionId = SessionIdOf(currentPath);
                // A reset of the open file forgets its session id (so that opening it again reads the
                // file), but the document goes on in its folder: the lock names that folder.
                if (sessionId.empty() && m_lockFile)
                    sessionId = QFileInfo(m_lockFile->fileName()).dir().dirName().toStdString();
            }
            // The lock is still held here, which spares the folder of the current session.
            // Releasing it first would let an unedited document's folder be deleted although its
            // id is stored below.
            RemoveUnused();
            {
                std::lock_guard<std::mutex> lock(m_documentsMutex);
                ReleaseLock(m_lockFile);
            }
            GetApplication().GetSettingsManager()->SetString(CurrentSessionKey(), sessionId);
        }
    } catch (const std::exception& e) {
        LOG(WARNING) << "The document cache did not end cleanly: " << e.what();
    }

    if (indexReady) {
        try {
            Core::Property root(ROOT);
            root.MakeContainer();
            Serialize(RudidUtil::SerializerProperty::Create(root));
            Core::DataOutputString output;
            Core::PropertySerializer::Serialize(root, output, true);
            GetApplication().GetSettingsManager()->SetString(SessionIndexKey(), output.GetString());
        } catch (...) {
            LOG(WARNING) << "The session index was not stored";
        }
    }

    // Catches the cases in which the block above was skipped or threw. With the lock already
    // released this does nothing.
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    ReleaseLock(m_lockFile);
}

const std::string& WorkspaceControllerProvider::Cache::GetClassId() const
{
    return CLASS_ID;
}

// Writes one item for each remembered path that has a usable session id. A path is remembered each
// time its edited document is removed, so the list can hold duplicates, which sorting and unique
// take out.
void WorkspaceControllerProvider::Cache::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        paths = m_rememberedPaths;
    }
    if (paths.empty())
        return;
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

    const SP<RudidUtil::ISerializerCollection> items = serializer->CreateCollection(ITEMS);
    std::lock_guard<std::mutex> lock(m_sessionIdsMutex);
    for (const std::string& path : paths) {
        const auto sessionId = m_sessionIds.find(path);
        if (sessionId == m_sessionIds.end() || !IsUsableSessionId(sessionId->second))
            continue;
        const SP<RudidUtil::ISerializer> item = items->AddElement();
        item->WriteString(NAME, path);
        item->WriteString(SID, sessionId->second);
    }
}

// Takes over the stored sessions whose folder still exists; the other entries are passed over.
// Without an absolute documents folder no entry can be checked, so none is read.
void WorkspaceControllerProvider::Cache::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializerCollection> items = serializer->GetCollection(ITEMS);
    if (!items)
        return;
    const QString folder = DocumentsFolder();
    if (folder.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
    for (std::size_t i = 0; i < items->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> item = items->At(i);
        const std::string sessionId = item->ReadString(SID, std::string());
        // An id that cannot name a folder of its own is no session of ours.
        if (!IsUsableSessionId(sessionId))
            continue;
        if (!QFileInfo(folder + QString::fromStdString(sessionId)).isDir())
            continue;
        const std::string path = item->ReadString(NAME, std::string());
        if (path.empty())
            continue;
        // The path counts as remembered from the start, so its folder is spared and the entry
        // stored again at the end of this run, unless Forget drops its id. emplace keeps the first
        // id of a path that is listed twice.
        m_rememberedPaths.push_back(path);
        m_sessionIds.emplace(path, sessionId);
    }
}

// Stores a document with its session id and size. A held path accepts only the current document,
// so a late preload cannot take the place of the user's document. An open that meets a held path
// is refused here too, and the two-argument SetCurrentPath then enters its document.
bool WorkspaceControllerProvider::Cache::Set(const std::string& path,
                                             const SP<DovizIded::IDovizIded>& document)
{
    const std::string sessionId = document->GetIOEngine().GetSessionId();
    // Let go outside the lock.
    SP<DovizIded::IDovizIded> previous;
    {
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        if (IsHeldLocked(path) && document != m_currentDocument) {
            VLOG(30) << path << " is held: another load of it is not cached";
            return false;
        }
        SP<DovizIded::IDovizIded>& entry = m_documents[path];
        // previous was declared outside the block, so if this is the last reference, the replaced
        // document is destroyed after the mutexes are free and its teardown holds up no other
        // thread.
        previous = entry;
        entry = document;
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        m_sessionIds[path] = sessionId;
    }
    const std::uint64_t size = MemorySizeOf(document);
    std::lock_guard<std::mutex> lock(m_recordedSizesMutex);
    m_recordedSizes[path] = size;
    return true;
}

bool WorkspaceControllerProvider::Cache::IsHeld(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return IsHeldLocked(path);
}

// Needs m_documentsMutex. Between Pop and the next SetCurrentPath a path may be neither current
// nor in the pushed list, which is why the restoring path is tested as well. An empty path is
// never held, although m_currentPath is empty when nothing is open.
bool WorkspaceControllerProvider::Cache::IsHeldLocked(const std::string& path) const
{
    return !path.empty() && (path == m_currentPath || Contains(m_pushedPaths, path) ||
                             (m_restoringPushed && path == m_restoringPath));
}

// Takes one document out and returns the next entry; the caller holds m_documentsMutex. Normally
// an edited document saves its session and is remembered, and its id stays known. With force, or
// when edited documents are not kept, nothing is saved and the next open of the path starts a new
// session.
WorkspaceControllerProvider::Cache::Documents::iterator WorkspaceControllerProvider::Cache::Remove(
    Documents::iterator entry, bool force)
{
    // A reference to the key inside the map, valid only until the erase at the end.
    const std::string& path = entry->first;
    VLOG(30) << path << " removing from cache";
    if (!m_keepEditedDocuments || force) {
        Forget(path);
    } else {
        const SP<DovizIded::IDovizIded>& document = entry->second;
        if (IsEdited(document)) {
            bool saved = false;
            SaveSessionOf(path, document, saved);
            if (saved)
                m_rememberedPaths.push_back(path);
        }
        // The size outlives the document, so that PreloadQueue can judge whether the file would
        // fit before loading it again.
        const std::uint64_t size = MemorySizeOf(document);
        std::lock_guard<std::mutex> lock(m_recordedSizesMutex);
        m_recordedSizes[path] = size;
    }
    return m_documents.erase(entry);
}

// The path itself stays in m_rememberedPaths if it was there. Without an id, Serialize and
// RemoveUnused pass it over.
void WorkspaceControllerProvider::Cache::Forget(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_sessionIdsMutex);
        m_sessionIds.erase(path);
    }
    std::lock_guard<std::mutex> lock(m_recordedSizesMutex);
    m_recordedSizes.erase(path);
}

// Works in two passes. First everything that is neither in keep nor held goes; then, while the
// total is over the budget, kept documents go from the back of keep, which in the provider's queue
// is the file farthest ahead. Returns the remaining total with startSize in it, or 0 when nothing
// is cached.
std::uint64_t WorkspaceControllerProvider::Cache::Cleanup(std::uint64_t startSize,
                                                          const std::vector<std::string>& keep)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    for (auto entry = m_documents.begin(); entry != m_documents.end();) {
        // A pushed document, and the one being brought back, stay cached: they come back as they were.
        if (Contains(keep, entry->first) || IsHeldLocked(entry->first))
            ++entry;
        else
            entry = Remove(entry, false);
    }
    if (m_documents.empty())
        return 0;

    std::uint64_t total = GetSizeLocked(startSize);
    for (auto path = keep.rbegin(); path != keep.rend() && total > CACHE_BUDGET; ++path) {
        if (IsHeldLocked(*path))
            continue;
        const auto entry = m_documents.find(*path);
        if (entry == m_documents.end())
            continue;
        // Measured before Remove, which invalidates the entry. If the total were 300 and this size
        // 350, the subtraction below would give 0 instead of wrapping round to a huge unsigned
        // number.
        const std::uint64_t size = MemorySizeOf(entry->second);
        Remove(entry, false);
        // The live size may exceed the size recorded (and counted) earlier.
        total -= std::min(total, size);
    }
    return total;
}

std::uint64_t WorkspaceControllerProvider::Cache::GetSize(std::uint64_t start) const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return GetSizeLocked(start);
}

// Needs m_documentsMutex. The current document is left out because the caller passes its size in
// start. A document without a recorded size adds nothing.
std::uint64_t WorkspaceControllerProvider::Cache::GetSizeLocked(std::uint64_t start) const
{
    std::lock_guard<std::mutex> lock(m_recordedSizesMutex);
    std::uint64_t total = start;
    for (const auto& entry : m_documents) {
        if (entry.first == m_currentPath)
            continue;
        const auto size = m_recordedSizes.find(entry.first);
        if (size != m_recordedSizes.end())
            total += size->second;
    }
    return total;
}

void WorkspaceControllerProvider::Cache::SetCurrentPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    const auto found = m_documents.find(path);
    // The document is taken from the table, so a path that is not cached becomes current with no
    // document.
    m_currentDocument = found != m_documents.end() ? found->second : nullptr;
    SetCurrentPathLocked(path);
}

void WorkspaceControllerProvider::Cache::SetCurrentPath(const std::string& path,
                                                        const SP<DovizIded::IDovizIded>& document)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    // The document handed out is the path's document, whatever the preload thread did to the table
    // meanwhile (dropped it, or loaded the file again in another session): its folder is the one to lock.
    if (!path.empty() && document) {
        const auto found = m_documents.find(path);
        // Only a missing or different entry is replaced and measured. When the table already holds
        // this document, its recorded size stays and just the session id below is written again.
        if (found == m_documents.end() || found->second != document) {
            m_documents[path] = document;
            const std::uint64_t size = MemorySizeOf(document);
            std::lock_guard<std::mutex> sizes(m_recordedSizesMutex);
            m_recordedSizes[path] = size;
        }
        // Stored before SetCurrentPathLocked runs, since that looks the id up to decide which
        // folder to lock.
        const std::string sessionId = document->GetIOEngine().GetSessionId();
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        m_sessionIds[path] = sessionId;
    }
    m_currentDocument = path.empty() ? nullptr : document;
    SetCurrentPathLocked(path);
}

// Makes the path current and moves the lock file from the old session folder to the new one. Needs
// m_documentsMutex and must not be called with the session id mutex held, because it looks ids up.
// An empty path leaves nothing current and nothing locked.
void WorkspaceControllerProvider::Cache::SetCurrentPathLocked(const std::string& path)
{
    // Whichever path becomes current, a restore that was under way is over, and the special
    // treatment of the returning path ends with it.
    m_restoringPushed = false;
    m_restoringPath.clear();
    if (path == m_currentPath) {
        // The document of the path may have been made anew in a new session: the lock follows it, so
        // that the folder in use is the one spared.
        const std::string sessionId = SessionIdOf(path);
        if (!path.empty() && !sessionId.empty() &&
            (!m_lockFile || m_lockFile->fileName() != GetLockFileName(QString::fromStdString(sessionId)))) {
            ReleaseLock(m_lockFile);
            TakeLock(path, sessionId);
        }
        return;
    }

    if (!m_currentPath.empty()) {
        if (Contains(m_pushedPaths, m_currentPath)) {
            // Still pushed: its folder stays locked until it comes back.
            KeepPushedLock(m_currentPath);
        } else {
            // The lock file lies in the folder that may be deleted below, so it is closed and
            // removed first; on Windows an open file would keep the folder from being deleted.
            ReleaseLock(m_lockFile);
            // Read before Remove or Forget erases it, as the folder to delete is named after it.
            const std::string sessionId = SessionIdOf(m_currentPath);
            // When edited documents are not kept, a document lasts only while it is current or
            // pushed: leaving it drops the document, its id and its folder. In the other mode all
            // three stay for a later return.
            if (!sessionId.empty() && !m_keepEditedDocuments) {
                const auto entry = m_documents.find(m_currentPath);
                if (entry != m_documents.end())
                    Remove(entry, false);
                else
                    Forget(m_currentPath);
                // A folder that the new current document works in too is not the old one's to delete.
                const QString folder = DocumentsFolder();
                if (!folder.isEmpty() && sessionId != SessionIdOf(path))
                    Core::RemoveDir(ioPath((folder + QString::fromStdString(sessionId)).toStdString()));
            }
        }
    }

    m_currentPath = path;
    // Does nothing when the lock was released above or set aside for a pushed document.
    ReleaseLock(m_lockFile);
    if (path.empty())
        return;
    const std::string sessionId = SessionIdOf(path);
    if (sessionId.empty())
        return;
    TakeLock(path, sessionId);
}

// Locks the session folder for the current document. A lock kept since the path was pushed is
// taken back when it is open and names the same file, else it is released and a new one made.
// Callers have released m_lockFile before; it stays null when no lock file can be written.
void WorkspaceControllerProvider::Cache::TakeLock(const std::string& path, const std::string& sessionId)
{
    const QString name = GetLockFileName(QString::fromStdString(sessionId));
    const auto pushed = m_pushedLocks.find(path);
    if (pushed != m_pushedLocks.end()) {
        std::unique_ptr<QFile> lock = std::move(pushed->second);
        m_pushedLocks.erase(pushed);
        if (lock && lock->fileName() == name && lock->isOpen()) {
            m_lockFile = std::move(lock);
            return;
        }
        ReleaseLock(lock);
    }
    if (name.isEmpty())
        return;
    // The session folder may not exist yet, and opening a file does not create its folder.
    QDir().mkpath(QFileInfo(name).absolutePath());
    auto lock = std::make_unique<QFile>(name);
    if (!lock->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG(WARNING) << "The lock file " << name.toStdString() << " cannot be written";
        return;
    }
    // Flushed at once, because the file stays open until the lock is released and the process id
    // would otherwise remain in the buffer.
    lock->write(QByteArray::number(QCoreApplication::applicationPid()));
    lock->flush();
    m_lockFile = std::move(lock);
}

// Moves the current lock aside under the path and leaves m_lockFile null, so a later ReleaseLock
// of it does not free the folder of the pushed document.
void WorkspaceControllerProvider::Cache::KeepPushedLock(const std::string& path)
{
    if (!m_lockFile)
        return;
    std::unique_ptr<QFile>& kept = m_pushedLocks[path];
    // A kept lock on the same file is not released, since that would delete the file which the
    // current lock stands for. The assignment below just closes it.
    if (kept && kept->fileName() != m_lockFile->fileName())
        ReleaseLock(kept);
    kept = std::move(m_lockFile);
}

// Deleting the file is what frees the folder, as RemoveUnused goes by the file's existence. A null
// lock is accepted, so callers need not test first.
void WorkspaceControllerProvider::Cache::ReleaseLock(std::unique_ptr<QFile>& lock)
{
    if (!lock)
        return;
    lock->close();
    lock->remove();
    lock.reset();
}

// Sets the current document aside so that another can be opened, and leaves nothing current.
// Pushes can be nested: path, session id and save result go onto three lists that grow and shrink
// together.
void WorkspaceControllerProvider::Cache::Push()
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    if (m_currentPath.empty())
        return;
    // The document handed out is the one the user works on; a load of its file that came to stand under
    // its path (the file it was saved as, read meanwhile) is no copy of it.
    SP<DovizIded::IDovizIded> document = m_currentDocument;
    const auto entry = m_documents.find(m_currentPath);
    if (!document && entry != m_documents.end())
        document = entry->second;
    if (entry != m_documents.end() && entry->second != document)
        m_documents.erase(entry);
    // Without a live document the id known for the path is pushed, so that the file can still be
    // opened in that session after a pop.
    std::string sessionId = SessionIdOf(m_currentPath);
    bool saved = false;
    if (document) {
        sessionId = document->GetIOEngine().GetSessionId();
        // Saved for safety (a crash while the document is aside, a pop after its folder moved); the live
        // document stays cached with its history's frames, so that it comes back as it was without a step
        // being rendered again.
        SaveSessionOf(m_currentPath, document, saved);
        m_documents[m_currentPath] = document;
        {
            std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
            m_sessionIds[m_currentPath] = sessionId;
        }
        const std::uint64_t size = MemorySizeOf(document);
        std::lock_guard<std::mutex> sizes(m_recordedSizesMutex);
        m_recordedSizes[m_currentPath] = size;
    }
    m_pushedPaths.push_back(m_currentPath);
    m_pushedSessions.push_back(sessionId);
    m_pushedSaved.push_back(saved);
    // The lock is stored under the current path, so this has to come before the path is cleared.
    KeepPushedLock(m_currentPath);
    m_currentPath.clear();
    m_currentDocument.reset();
}

// Takes back the document pushed last and names its path, but does not make it current; the open
// that follows does that. With nothing pushed it returns false and leaves path untouched.
bool WorkspaceControllerProvider::Cache::Pop(std::string& path)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    if (m_pushedPaths.empty())
        return false;
    path = m_pushedPaths.back();
    m_pushedPaths.pop_back();
    const std::string sessionId = m_pushedSessions.back();
    m_pushedSessions.pop_back();
    const bool saved = m_pushedSaved.back();
    m_pushedSaved.pop_back();
    // The path's next open takes the live document pushed, or reads the session it was pushed in: another
    // document of the file is let go, and so is the live one whose session folder has moved with the
    // temporary documents folder meanwhile (its saved session is read at the new place) unless it is the
    // only copy of its state.
    if (!sessionId.empty()) {
        const auto entry = m_documents.find(path);
        if (entry != m_documents.end() && (entry->second->GetIOEngine().GetSessionId() != sessionId ||
                                           (saved && !IsInSessionFolder(*entry->second, sessionId))))
            m_documents.erase(entry);
        // An open without a session name looks this id up, so it continues the pushed session even
        // if another load changed the entry meanwhile.
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        m_sessionIds[path] = sessionId;
    }
    // Until a path is made current, this one counts as held: no cleanup drops it, no preload
    // replaces it, and the provider accepts its document in spite of its edits.
    m_restoringPushed = true;
    m_restoringPath = path;
    return true;
}

// Tells whether the document works in the folder that its session would have under the present
// documents folder. Without such a folder there is nothing to compare, and true lets Pop keep the
// live document.
bool WorkspaceControllerProvider::Cache::IsInSessionFolder(const DovizIded::IDovizIded& document,
                                                           const std::string& sessionId)
{
    const QString folder = DocumentsFolder();
    if (folder.isEmpty())
        return true;
    const QString own = QString::fromStdString(document.GetIOEngine().GetSessionFolder().utf8string());
    return QDir::cleanPath(QDir::fromNativeSeparators(own)) ==
           QDir::cleanPath(QDir::fromNativeSeparators(folder + QString::fromStdString(sessionId)));
}

// Drops a cached document without saving it and forgets its session, so that the next open reads
// the file. For the open file, m_currentPath, m_currentDocument and the lock stay, so work on it
// goes on. Returns false when the path is not cached or is pushed.
bool WorkspaceControllerProvider::Cache::Reset(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    const auto entry = m_documents.find(path);
    // A pushed document is the user's, kept to come back as it was.
    if (entry == m_documents.end() || Contains(m_pushedPaths, path))
        return false;
    Remove(entry, true);
    return true;
}

// Moves the current document to the name it was saved under, with its session id and recorded
// size. The folder and the lock stay as they are, since both go by the session id and not by the
// path. Any path other than the current one is refused.
bool WorkspaceControllerProvider::Cache::Rename(const std::string& from, const std::string& to)
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    if (from.empty() || to.empty() || from == to || from != m_currentPath)
        return false;
    const auto entry = m_documents.find(from);
    SP<DovizIded::IDovizIded> document = m_currentDocument;
    if (!document && entry != m_documents.end())
        document = entry->second;
    if (!document)
        return false;
    if (entry != m_documents.end())
        m_documents.erase(entry);
    // A document of the file written (read ahead by the preload thread) is no longer that file's.
    const auto replaced = m_documents.find(to);
    // Comes before the new id and size are stored, because a forced Remove erases both for this
    // path.
    if (replaced != m_documents.end())
        Remove(replaced, true);
    m_documents[to] = document;
    {
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        m_sessionIds[to] = document->GetIOEngine().GetSessionId();
        m_sessionIds.erase(from);
    }
    {
        std::lock_guard<std::mutex> sizes(m_recordedSizesMutex);
        const auto size = m_recordedSizes.find(from);
        if (size != m_recordedSizes.end()) {
            m_recordedSizes[to] = size->second;
            m_recordedSizes.erase(from);
        }
    }
    m_currentPath = to;
    m_currentDocument = document;
    return true;
}

// Deletes each subfolder of the documents folder that has no lock file and no remembered session.
// Names are not compared with known sessions, so anything else kept in a folder there goes too.
// The deletion runs without the mutexes.
void WorkspaceControllerProvider::Cache::RemoveUnused()
{
    std::set<std::string> remembered;
    {
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        // When the last session is not to be shown again, its lock goes first, so its folder is
        // deleted as well unless it is remembered.
        if (!GetApplication().GetProductSettingsManager()->GetBool(RudidUtil::Settings::SHOW_LAST_SESSION,
                                                                   true))
            ReleaseLock(m_lockFile);
        std::lock_guard<std::mutex> ids(m_sessionIdsMutex);
        for (const std::string& path : m_rememberedPaths) {
            const auto sessionId = m_sessionIds.find(path);
            if (sessionId != m_sessionIds.end())
                remembered.insert(sessionId->second);
        }
    }

    const QString folder = DocumentsFolder();
    if (folder.isEmpty())
        return;
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) {
        // Only the existence of the lock file counts, not the process id in it. A folder in use by
        // another running process is spared, and so is one whose lock file was left behind.
        if (QFileInfo::exists(GetLockFileName(name)) || remembered.count(name.toStdString()) != 0)
            continue;
        const ioPath path((folder + name).toStdString());
        for (int attempt = 0; attempt < REMOVE_ATTEMPTS; ++attempt) {
            if (Core::RemoveDir(path))
                break;
            std::this_thread::sleep_for(REMOVE_PAUSE);
        }
    }
}

// Empty when there is no documents folder or the id cannot name a folder; TakeLock then makes no
// lock.
QString WorkspaceControllerProvider::Cache::GetLockFileName(const QString& sessionId)
{
    const QString folder = DocumentsFolder();
    if (folder.isEmpty() || !IsUsableSessionId(sessionId.toStdString()))
        return QString();
    return folder + sessionId + QDir::separator() + WorkspaceControllerFileNames::LOCK_NAME;
}

// The id is appended to the documents folder, and the result may be deleted with its contents: an
// empty id would mean the documents folder itself and ".." its parent. The explicit length of 3
// keeps the zero byte in the set of refused characters, since a plain C string would end before
// it.
bool WorkspaceControllerProvider::Cache::IsUsableSessionId(const std::string& sessionId)
{
    return !sessionId.empty() && sessionId != "." && sessionId != ".." &&
           sessionId.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The pointer is copied under the lock, so the caller's document stays alive if the other thread
// drops it from the table.
SP<DovizIded::IDovizIded> WorkspaceControllerProvider::Cache::Find(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    const auto entry = m_documents.find(path);
    return entry != m_documents.end() ? entry->second : SP<DovizIded::IDovizIded>();
}

bool WorkspaceControllerProvider::Cache::IsRestoringPushed() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return m_restoringPushed;
}

std::string WorkspaceControllerProvider::Cache::GetRestoringPath() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return m_restoringPushed ? m_restoringPath : std::string();
}

std::string WorkspaceControllerProvider::Cache::GetSessionId(const std::string& path) const
{
    return SessionIdOf(path);
}

// Test and lookup share one lock. Calling IsHeld and then GetSessionId would let a Rename come in
// between, and a preload could take the session of the open document.
std::string WorkspaceControllerProvider::Cache::GetSessionIdUnlessHeld(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return IsHeldLocked(path) ? std::string() : SessionIdOf(path);
}

// Locks the session id mutex itself, so callers must not hold it. An id that cannot name a folder
// is answered like a missing one, which spares callers the check.
std::string WorkspaceControllerProvider::Cache::SessionIdOf(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_sessionIdsMutex);
    const auto entry = m_sessionIds.find(path);
    if (entry == m_sessionIds.end() || !IsUsableSessionId(entry->second))
        return std::string();
    return entry->second;
}

// Also answers for documents no longer cached, as long as they were not forgotten; 0 means that no
// size is known.
std::uint64_t WorkspaceControllerProvider::Cache::GetRecordedSize(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_recordedSizesMutex);
    const auto entry = m_recordedSizes.find(path);
    return entry != m_recordedSizes.end() ? entry->second : 0;
}

std::string WorkspaceControllerProvider::Cache::GetCurrentPath() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return m_currentPath;
}

// Null after a push until the next document is made current, and also when a path was made current
// that the table did not hold.
SP<DovizIded::IDovizIded> WorkspaceControllerProvider::Cache::GetCurrentDocument() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return m_currentDocument;
}

std::vector<std::string> WorkspaceControllerProvider::Cache::GetCachedPaths() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    std::vector<std::string> paths;
    for (const auto& entry : m_documents)
        paths.push_back(entry.first);
    return paths;
}

// In the order of pushing, so the path that Pop returns next is the last one. A path pushed twice
// appears twice.
std::vector<std::string> WorkspaceControllerProvider::Cache::GetPushedPaths() const
{
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    return m_pushedPaths;
}

int WorkspaceControllerProvider::Cache::GetCurrentToolId() const
{
    return m_currentToolId;
}

void WorkspaceControllerProvider::Cache::SetCurrentToolId(int toolId)
{
    m_currentToolId = toolId;
}

}  // namespace Tirvane
}  // namespace Zelbor
