#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Document/IDovizIded.h>

#include <FormatInfo/Serialization/ISerializable.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The core provider's table of editing-core documents by normalized path. Each document works in a
// session folder of its own (the temporary documents folder + its session id). The cache keeps the
// documents with their session ids and recorded memory sizes, marks the current document's folder with
// a lock file that holds the process id (so that other running instances leave it alone), evicts
// documents to stay within the budget, saves documents that are pushed aside and keeps them live until they
// come back, and at the end
// deletes the folders nobody needs and stores the current session id for the next start.
//
// With keepEditedDocuments it also keeps edited documents and their folders across document switches,
// and stores an index of them (path and session id) in the preferences, read back at the next start.
//
// Lock order: documentsMutex, then sessionIdsMutex or recordedSizesMutex; never the reverse.
class TIRVANEUTIL_EXPORT WorkspaceControllerProvider::Cache : public virtual RudidUtil::ISerializable
{
public:
    static const std::string CLASS_ID;

    explicit Cache(bool keepEditedDocuments);
    ~Cache() override;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    // Caches the document under the path with its session id and memory size. A document the cache holds
    // on to by that path keeps its place: the current document, a pushed one and one being brought back are
    // never replaced by another load of their file (a preload that read the file while the document took
    // its name); false then, and nothing changes.
    bool Set(const std::string& path, const SP<DovizIded::IDovizIded>& document);
    // Whether the path names a document the cache holds on to: the current one, a pushed one or the one
    // being brought back. The preload thread loads none of them.
    bool IsHeld(const std::string& path) const;
    // Drops every document that is neither held (IsHeld) nor kept, then evicts kept ones that are not held
    // from the back of the list while the bytes in use exceed the budget. Returns the bytes in use: startSize
    // (the current document's size) plus the recorded sizes of the other cached documents.
    std::uint64_t Cleanup(std::uint64_t startSize, const std::vector<std::string>& keep);
    // start plus the recorded sizes of the cached documents except the current one.
    std::uint64_t GetSize(std::uint64_t start) const;
    // Makes the path the current document's: the previous one loses its lock (and, without
    // keepEditedDocuments, its document and folder), the new one's folder gets the lock file.
    void SetCurrentPath(const std::string& path);
    // The same for the document just handed out, which is cached again first when a cleanup on the
    // preload thread let it go meanwhile: the current document is always cached and its folder locked.
    void SetCurrentPath(const std::string& path, const SP<DovizIded::IDovizIded>& document);
    // Saves the current document's session and keeps it aside: it stays cached, live with its history's
    // frames (no cleanup lets it go), and its path goes onto the stack of pushed paths, with the session it
    // was saved in. Its folder stays locked. The document saved and kept is the one handed out last,
    // whatever else the table came to hold under its path.
    void Push();
    // Takes the last pushed path off the stack and marks the cache as restoring it: the path's next open
    // hands back the live document pushed, or, when that document's session folder is no longer in the
    // temporary documents folder (the folder moved while it was aside) and its session was saved, reads
    // the session it was pushed in; no other document of the file stands in for it. False when nothing
    // is pushed.
    bool Pop(std::string& path);
    // Forgets the path's document with its session id and recorded size; false when it is not cached.
    bool Reset(const std::string& path);
    // The current document now known by another path (saved under another name): its document, session
    // id and recorded size move to that path, which becomes the current one, and its folder stays locked.
    // A document cached under the new path is forgotten first. False, and nothing changes, when the
    // document is not the current one.
    bool Rename(const std::string& from, const std::string& to);
    // Deletes the session folders that hold no lock file and are not remembered for a later run.
    void RemoveUnused();

    // The temporary documents folder + session id + separator + "lock".
    static QString GetLockFileName(const QString& sessionId);
    // Whether a session id can name a folder: not empty, not "." or "..", no separator, no NUL.
    static bool IsUsableSessionId(const std::string& sessionId);

    // Lookups for the provider.
    SP<DovizIded::IDovizIded> Find(const std::string& path) const;
    bool IsRestoringPushed() const;
    // The path popped last while it is being brought back; empty otherwise.
    std::string GetRestoringPath() const;
    // The usable session id known for the path; empty when there is none.
    std::string GetSessionId(const std::string& path) const;
    // The same for a load beside the user's documents (the preload thread's): empty also while a document
    // the cache holds on to has the path (IsHeld), whose session is that document's alone; asked in one
    // step with the hold, so that a document taking the name meanwhile is seen.
    std::string GetSessionIdUnlessHeld(const std::string& path) const;
    // 0 when none is recorded.
    std::uint64_t GetRecordedSize(const std::string& path) const;
    std::string GetCurrentPath() const;
    // The document handed out last for the current path; null without one.
    SP<DovizIded::IDovizIded> GetCurrentDocument() const;
    std::vector<std::string> GetCachedPaths() const;
    std::vector<std::string> GetPushedPaths() const;

    // The last tool id received over ACTIVATE_TOOL_WIDGET (-1 none); interface thread only.
    int GetCurrentToolId() const;
    void SetCurrentToolId(int toolId);

private:
    using Documents = std::map<std::string, SP<DovizIded::IDovizIded>>;

    // Called with documentsMutex held.
    Documents::iterator Remove(Documents::iterator entry, bool force);
    std::uint64_t GetSizeLocked(std::uint64_t start) const;
    void SetCurrentPathLocked(const std::string& path);
    bool IsHeldLocked(const std::string& path) const;
    std::string SessionIdOf(const std::string& path) const;
    void Forget(const std::string& path);
    void TakeLock(const std::string& path, const std::string& sessionId);
    // Moves the current lock file to the pushed locks of the path.
    void KeepPushedLock(const std::string& path);
    static void ReleaseLock(std::unique_ptr<QFile>& lock);
    // Whether the document works in the session's folder inside the temporary documents folder as it is
    // now (true when that folder is unknown).
    static bool IsInSessionFolder(const DovizIded::IDovizIded& document, const std::string& sessionId);

    const bool m_keepEditedDocuments;
    Documents m_documents;
    mutable std::mutex m_documentsMutex;
    std::map<std::string, std::string> m_sessionIds;
    mutable std::mutex m_sessionIdsMutex;
    std::string m_currentPath;
    // The document handed out last for the current path.
    SP<DovizIded::IDovizIded> m_currentDocument;
    std::map<std::string, std::uint64_t> m_recordedSizes;
    mutable std::mutex m_recordedSizesMutex;
    std::vector<std::string> m_rememberedPaths;
    std::unique_ptr<QFile> m_lockFile;
    std::vector<std::string> m_pushedPaths;
    // The session each pushed path was saved in, in the order of m_pushedPaths.
    std::vector<std::string> m_pushedSessions;
    // Whether each pushed path's session was saved, in the same order.
    std::vector<bool> m_pushedSaved;
    // The path popped last until it is current again.
    std::string m_restoringPath;
    // The lock files of pushed documents, by path, until the document is current again.
    std::map<std::string, std::unique_ptr<QFile>> m_pushedLocks;
    bool m_restoringPushed = false;
    int m_currentToolId = -1;
};

}  // namespace Tirvane
}  // namespace Zelbor
