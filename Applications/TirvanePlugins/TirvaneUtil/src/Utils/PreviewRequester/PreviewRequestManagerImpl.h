#pragma once

#include "PreviewRequestManagerInternal.h"
#include "PreviewWorkerTypes.h"

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The state of the preview manager. Everything but the registry and the pending cache items belongs to
// the interface thread.
class TIRVANEUTIL_EXPORT PreviewRequestManager::Impl
{
public:
    // At most this many files keep a frame in the memory cache.
    static constexpr std::size_t MEMORY_CACHE_LIMIT = 512;
    static constexpr int DISPATCH_DELAY_MS = 50;
    static constexpr int FLUSH_DELAY_MS = 1000;

    // owner: the manager, whose lifetime bounds the delayed dispatches.
    Impl(QObject* owner, const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source);
    ~Impl();

    void RegisterRequest(RudidUtil::IPreviewRequester* requester, const QString& idData, const ioPath& path,
                         int width, int height);
    void UnregisterRequest(RudidUtil::IPreviewRequester* requester);
    void ProcessResult(const ThreadWorkerResult& result);
    void Flush();
    void CleanupCache(const std::vector<ioPath>& paths);
    void Reset();

    std::size_t GetWorkerCount() const { return m_workers.size(); }
    const PreviewRequestManagerInternal& GetWorker(std::size_t index) const { return *m_workers.at(index); }
    // Whether the memory cache holds a frame of the file.
    bool IsInMemoryCache(const ioPath& path) const { return m_memoryCache.count(path) != 0; }

private:
    struct CacheEntry
    {
        std::int64_t lastWriteTime = 0;
        SP<Proc::IDataVideo> frame;
        std::list<ioPath>::iterator recent;
    };

    // Registers the request of the requester; the ticket of the registration, 0 when one is pending.
    std::uint64_t Register(RudidUtil::IPreviewRequester* requester, std::uint64_t id);
    // Dispatches the request after the dispatch delay, unless it is withdrawn by then.
    void ScheduleDispatch(std::uint64_t id, std::uint64_t ticket, const QString& idData, const ioPath& path,
                          int width, int height, WorkModeType mode);
    void Dispatch(std::uint64_t id, std::uint64_t ticket, const QString& idData, const ioPath& path,
                  int width, int height, WorkModeType mode);
    void SendToNextWorker(std::uint64_t id, std::uint64_t ticket, const QString& idData, const ioPath& path,
                          int width, int height, WorkModeType mode);
    // The frame of the path, moved to the front of the recently used list; null without one.
    SP<Proc::IDataVideo> FindInMemoryCache(const ioPath& path, std::int64_t lastWriteTime, bool fileExists);
    void StoreInMemoryCache(const ioPath& path, std::int64_t lastWriteTime,
                            const SP<Proc::IDataVideo>& frame);
    void EraseFromMemoryCache(const ioPath& path);
    // The resize effect of the cached previews (interface thread); std::runtime_error without one.
    Proc::IOneInputEffectVideo& Resizer();

    QObject* m_owner;
    std::shared_ptr<RudidUtil::IPreviewSimpleSource> m_source;
    SP<Proc::IOneInputEffectVideo> m_resizer;
    PreviewRegistry m_registry;
    std::mutex m_registryMutex;
    RudidUtil::IPreviewSimpleSource::CacheItems m_pending;
    std::mutex m_pendingMutex;
    std::vector<std::unique_ptr<PreviewRequestManagerInternal>> m_workers;
    std::map<ioPath, CacheEntry> m_memoryCache;
    // Most recently used first.
    std::list<ioPath> m_recent;
    std::uint64_t m_dispatchCounter = 0;
    std::uint64_t m_ticketCounter = 0;
    Util::ImageUtils m_imageUtils;
    QTimer m_flushTimer;
};

}  // namespace Tirvane
}  // namespace Zelbor
