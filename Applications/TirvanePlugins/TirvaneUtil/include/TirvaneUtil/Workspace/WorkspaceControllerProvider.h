#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Hands out the editing-core document of an image file or a picture. What it made stays in its cache,
// so that a file already loaded is not loaded again, and a background thread loads the next images of
// the film strip in the direction the user moves through them. It also keeps the current document aside
// (PUSH_WORKSPACECONTROLLER) and brings it back (POP_WORKSPACECONTROLLER).
//
// Threads: everything but the preload thread runs on the interface thread. Lock order: the per-file
// mutex of a path, then the cache's own mutexes; the preload queue's mutex is never held with another.
class TIRVANEUTIL_EXPORT WorkspaceControllerProvider : public QObject
{
    Q_OBJECT

public:
    class Cache;
    class MutexProvider;

    // Bytes the cached documents may hold together.
    static constexpr std::uint64_t CACHE_BUDGET = 700000000;
    // The preference that enables preloading.
    static const std::string CORE_CACHE_ENABLED;

    // Fills the list with at most count entries of the file list, from the entry after (or before) the
    // index on, wrapping around; the entry at the index is not taken.
    using QueueFunction = std::function<void(std::vector<std::string>& out,
                                             const std::vector<std::string>& files, int index, int count)>;

    // statisticsEventHandler is not owned and may be null.
    WorkspaceControllerProvider(bool keepEditedDocuments,
                                DovizIded::IStatisticsEventHandler* statisticsEventHandler,
                                bool sendOpenStatistics);
    ~WorkspaceControllerProvider() override;

    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const;

    // The document of the file (or, with a picture that is not null, of the picture known by that path),
    // from the cache or new. A non-empty session name reopens that stored session; it must be a plain
    // folder name (std::invalid_argument otherwise). On a Core::MemoryException the cache is emptied but
    // for the current document and the call is tried once more. Interface thread only.
    SP<DovizIded::IDovizIded> GetCore(const ioPath& path, const std::string& sessionName,
                                      const QPixmap& pixmap, DovizIded::ImageSource source);
    // The cached-or-new step of GetCore, for the interface thread and the preload thread.
    SP<DovizIded::IDovizIded> GetCoreImpl(const ioPath& path, const std::string& sessionName,
                                          const QPixmap& pixmap, DovizIded::ImageSource source);
    // Starts reading the early picture of the screen's size of a file before it is opened, such as the
    // file named when the program starts, while the window is still being built: the next open on the
    // interface thread shows it at once if it is of that file, unchanged. Replaces an earlier one.
    // Interface thread only.
    void ReadAhead(const ioPath& path);
    // Begins that reading before any provider exists, as soon as the application object knows the screen
    // (the program's start): ReadAhead of the same file, on the same screen, takes it over.
    static void BeginReadAhead(const ioPath& path);
    // Whether a read-ahead waits for its open.
    bool HasReadAhead() const;
    // Whether a read-ahead of that file waits for its open.
    bool HasReadAheadOf(const ioPath& path) const;
    // Whether the open of the file would decode a picture of more than LARGE_PICTURE_PIXELS, not cached:
    // an open that the user would otherwise wait for with the window frozen. Reads the file's header only.
    bool IsLargeUncachedPicture(const ioPath& path) const;
    // Whether the read-ahead's reading is done (or there is none); never waits.
    bool IsReadAheadDone() const;
    // Sends the read-ahead's early picture over openingPreview once it is decoded (with wait, waiting for
    // its decoding): true once sent (now or before), or when there is none to wait for.
    bool SendReadAheadEarlyPicture(bool wait = false);
    // Ends the read-ahead that no open takes (without waiting once IsReadAheadDone).
    void DropReadAhead();

    // Pictures larger than this are read on threads before their open, the window answering meanwhile.
    static constexpr std::int64_t LARGE_PICTURE_PIXELS = 8000000;
    // Whether the cached document of the path would be handed out again rather than made anew.
    bool CheckCachedCore(const SP<DovizIded::IDovizIded>& document, const std::string& path) const;

    // Builds the preload queue from the film strip's list and index: the neighbour behind, the current
    // file, then up to two files ahead; an index outside the list gives an empty queue.
    void MakeQueue(const QueueFunction& ahead, const QueueFunction& behind);
    static void MakeQueueForward(std::vector<std::string>& out, const std::vector<std::string>& files,
                                 int index, int count);
    static void MakeQueueBackward(std::vector<std::string>& out, const std::vector<std::string>& files,
                                  int index, int count);
    // The queue the preload thread takes next (empty once it has taken it).
    std::vector<std::string> GetQueue() const;
    // One pass of the preload thread over a queue it took, with the bytes in use: loads the entries from
    // the third on that are not cached, until the budget or a newer queue stops it.
    void PreloadQueue(const std::vector<std::string>& queue, std::uint64_t total, std::uint64_t generation);
    // Counts the queues made so far; PreloadQueue stops when it changes.
    std::uint64_t GetQueueGeneration() const;

    Cache& GetCache();
    const Cache& GetCache() const;

signals:
    void openFile(const QString& path);
    // While a large JPEG file opens on the interface thread: the picture reduced to about the screen's
    // size, upright, and the size of the whole image. Sent before the document is handed out.
    void openingPreview(const QImage& picture, const QSize& size);

public slots:
    void OnFileListChanged(const std::vector<std::string>& files, int index);
    void OnFileIndexChanged(int index);
    void OnPushWorkspaceController();
    void OnPopWorkspaceController();
    void OnResetWorkspaceControllerCache(const std::string& path);
    // A file the editing window has just written: when the current document now names it (File > Save
    // As), the cache knows the document by it, and the file it was opened from opens anew from disk.
    void OnFileSaved(const QString& path);
    void OnCurrentToolsChanged(int toolId);

protected:
    // Makes a new document and caches it.
    virtual SP<DovizIded::IDovizIded> CreateCoreImpl(const ioPath& path, std::string sessionName,
                                                     const QPixmap& pixmap, DovizIded::ImageSource source,
                                                     bool useRememberedSession);
    // Ends the preload thread and waits for it; later calls do nothing. A subclass that overrides
    // CreateCoreImpl calls it in its own destructor.
    void StopPreloadThread();

private:
    struct Queue
    {
        mutable std::mutex mutex;
        std::vector<std::string> paths;
        std::uint64_t generation = 0;
    };

    void UpdateThread();
    // The preload thread's load of a file that is neither cached nor held by the cache (Cache::IsHeld);
    // null when it is.
    SP<DovizIded::IDovizIded> Preload(const std::string& path);
    void SendOpenStatistics(const SP<DovizIded::IDovizIded>& document, const std::string& sessionName) const;
    // Sends an early picture of the file being opened, of the whole picture's size, over openingPreview.
    void SendEarlyPicture(const SP<Proc::IDataVideo>& frame, std::uint32_t width, std::uint32_t height);

    const bool m_keepEditedDocuments;
    DovizIded::IStatisticsEventHandler* const m_statisticsEventHandler;
    const bool m_sendOpenStatistics;

    std::vector<std::string> m_fileList;
    int m_currentIndex = 0;
    std::condition_variable m_queueChanged;
    std::promise<void> m_threadStarted;
    std::unique_ptr<Cache> m_cache;
    std::unique_ptr<Queue> m_queue;
    std::unique_ptr<MutexProvider> m_mutexProvider;
    std::atomic<bool> m_running{false};
    // Set once the provider ends: a pass under way stops before its next load.
    std::atomic<bool> m_stopping{false};
    std::thread m_updateThread;
    std::atomic<std::uint64_t> m_currentDocumentSize{0};
    // The file read ahead of its open; the next open on the interface thread takes it.
    std::shared_ptr<DovizIded::ImageReadAhead> m_readAhead;
    // Whether the read-ahead's early picture went out already.
    bool m_readAheadPictureSent = false;
    // The null picture the preload thread passes (made here, on the interface thread).
    const QPixmap m_noPicture;
};

}  // namespace Tirvane
}  // namespace Zelbor
