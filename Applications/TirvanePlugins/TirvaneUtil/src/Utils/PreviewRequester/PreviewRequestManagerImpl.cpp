/*
 * Serves preview pictures to requesters from a memory cache, then from a stored source, and
 * otherwise from worker threads that decode the file. A request without a usable cached frame is
 * registered under its requester's id with a fresh ticket, waits out a short delay, goes to a
 * worker in turn, and comes back through ProcessResult. Id and ticket are compared at each later
 * stage, so a withdrawn or replaced request falls out without being cancelled in the queues. The
 * registry and the pending cache items are shared with the workers under their mutexes; the memory
 * cache and its recency list change only together.
 */
#include "PreviewRequestManagerImpl.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {

using RudidUtil::IPreviewRequester;

PreviewRequestManager::Impl::Impl(QObject* owner,
                                  const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source)
    : m_owner(owner), m_source(source)
{
    Core::CoreManager& core = Core::CoreManager::Instance();
    const int cpu = core.GetComputingResourceManager().GetMaxResource(Core::ComputingResourceManager::CPU);
    // The lanes of the workers add up to the budget: with 7 CPU resources there are 3 workers, the
    // first with 3 lanes and the other two with 2 each.
    const int count = PreviewWorkerCount(cpu);
    // The workers decode as many files at once as the budget allows, no more: a large photo's decode
    // holds its pixels until its thumbnail is made.
    for (int index = 0; index < count; ++index) {
        m_workers.push_back(std::make_unique<PreviewRequestManagerInternal>(
            "Preview requester #" + std::to_string(index), &m_registry, &m_registryMutex, &m_pending,
            &m_pendingMutex, [this](const ThreadWorkerResult& result) { ProcessResult(result); },
            PreviewWorkerLanes(cpu, index)));
    }
    m_flushTimer.setInterval(FLUSH_DELAY_MS);
    m_flushTimer.setSingleShot(true);
    QObject::connect(&m_flushTimer, &QTimer::timeout, [this]() { Flush(); });
}

// Made when first needed: the effect plug-ins of the runtime may not be loaded while the window is built.
Proc::IOneInputEffectVideo& PreviewRequestManager::Impl::Resizer()
{
    if (!m_resizer) {
        m_resizer = Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
        // A failed creation leaves m_resizer null, so the next call tries again.
        if (!m_resizer)
            throw std::runtime_error("The processing runtime has no resize effect");
    }
    return *m_resizer;
}

// After this body the members go in reverse order of declaration: the workers, which wait for
// their lanes to stop, before the registry, the pending items and the mutexes they point to.
PreviewRequestManager::Impl::~Impl()
{
    // The timer goes first, so that no flush runs while the rest is taken down.
    m_flushTimer.stop();
}

void PreviewRequestManager::Impl::RegisterRequest(IPreviewRequester* requester, const QString& idData,
                                                  const ioPath& path, int width, int height)
{
    if (!requester)
        return;
    if (width <= 0 || height <= 0) {
        LOG(WARNING) << "A preview of " << width << " by " << height
                     << " pixels cannot be made: " << path.utf8string();
        return;
    }
    const bool exists = path.exists();
    const std::int64_t lastWriteTime = exists ? PreviewLastWriteTime(path) : 0;

    SP<Proc::IDataVideo> cached = FindInMemoryCache(path, lastWriteTime, exists);
    if (!cached && m_source) {
        const std::vector<RudidUtil::IPreviewSimpleSource::CachedFrame> stored =
            m_source->GetPreviewCache({path});
        // A missing file accepts a stored frame of any write time, since nothing newer can be
        // made; an existing file needs an exact match.
        if (!stored.empty() && stored.front().second && (!exists || stored.front().first == lastWriteTime)) {
            cached = stored.front().second;
            // The frame keeps its stored time, not the 0 of a missing file, so it still matches if
            // the file reappears unchanged.
            StoreInMemoryCache(path, stored.front().first, cached);
        }
    }

    if (cached) {
        QPixmap pixmap;
        bool made = true;
        try {
            // Only the size is replaced; the rest, such as the aspect ratio the resizer is given,
            // stays that of the cached frame.
            Conf::FrameInfo target = *cached->GetFrameInfo();
            target.width = static_cast<std::uint32_t>(width);
            target.height = static_cast<std::uint32_t>(height);
            pixmap = GetPixmap(target, cached, Resizer(), m_imageUtils);
        } catch (...) {
            LOG(WARNING) << "The cached preview of " << path.utf8string()
                         << " could not be scaled: " << boost::current_exception_diagnostic_information();
            // A cached frame that cannot be scaled counts as none: the request goes on to a decode
            // if the file exists.
            made = false;
        }
        if (made) {
            // The requester may be gone once it has its picture: everything it is asked is asked before,
            // and a fresh decode is registered before, so that its going withdraws it.
            const bool wantsFresh = requester->NonCachedRequired();
            const std::uint64_t id = requester->GetId();
            // The ticket is also 0 when a request of this id is already pending; the cached
            // picture is still delivered, but no second decode is scheduled.
            const std::uint64_t ticket = wantsFresh && exists ? Register(requester, id) : 0;
            if (wantsFresh && !exists)
                VLOG(20) << path.utf8string() << " not found";
            requester->SetPixmap(IPreviewRequester::Cached, pixmap);
            // Refresh passes over the embedded preview and makes no new cache frame.
            if (ticket != 0)
                ScheduleDispatch(id, ticket, idData, path, width, height, Refresh);
            return;
        }
    }

    if (!exists) {
        VLOG(20) << path.utf8string() << " not found";
        return;
    }
    const std::uint64_t id = requester->GetId();
    const std::uint64_t ticket = Register(requester, id);
    // PreferEmbedded may bring two deliveries: the embedded preview first, then the full decode
    // that ProcessResult asks for.
    if (ticket != 0)
        ScheduleDispatch(id, ticket, idData, path, width, height, PreferEmbedded);
}

std::uint64_t PreviewRequestManager::Impl::Register(IPreviewRequester* requester, std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_registryMutex);
    // A second request of a requester whose request is pending is ignored.
    if (m_registry.count(id) != 0)
        return 0;
    // Counting up before use makes the first ticket 1, which leaves 0 free to mean that nothing
    // was registered.
    const std::uint64_t ticket = ++m_ticketCounter;
    m_registry[id] = PreviewRegistration{requester, ticket};
    return ticket;
}

void PreviewRequestManager::Impl::ScheduleDispatch(std::uint64_t id, std::uint64_t ticket,
                                                   const QString& idData, const ioPath& path, int width,
                                                   int height, WorkModeType mode)
{
    // With m_owner as context, Qt drops the call if the owner is destroyed first, so the captured
    // this is not used after that.
    QTimer::singleShot(DISPATCH_DELAY_MS, m_owner, [this, id, ticket, idData, path, width, height, mode]() {
        Dispatch(id, ticket, idData, path, width, height, mode);
    });
}

void PreviewRequestManager::Impl::UnregisterRequest(IPreviewRequester* requester)
{
    if (!requester)
        return;
    std::lock_guard<std::mutex> lock(m_registryMutex);
    const auto found = m_registry.find(requester->GetId());
    // The pointer is compared too, so a requester that shares an id with the registered one cannot
    // withdraw the other's request.
    if (found != m_registry.end() && found->second.requester == requester)
        m_registry.erase(found);
}

void PreviewRequestManager::Impl::Dispatch(std::uint64_t id, std::uint64_t ticket, const QString& idData,
                                           const ioPath& path, int width, int height, WorkModeType mode)
{
    {
        std::lock_guard<std::mutex> lock(m_registryMutex);
        const auto found = m_registry.find(id);
        // If ticket 5 is withdrawn and the same id registers again as 6 within the delay, the call
        // carrying 5 ends here and only the one carrying 6 goes on.
        if (found == m_registry.end() || found->second.ticket != ticket)
            return;
    }
    SendToNextWorker(id, ticket, idData, path, width, height, mode);
}

void PreviewRequestManager::Impl::SendToNextWorker(std::uint64_t id, std::uint64_t ticket,
                                                   const QString& idData, const ioPath& path, int width,
                                                   int height, WorkModeType mode)
{
    // Workers take turns, whatever their load; the constructor makes at least one, so the modulo
    // is never by zero.
    PreviewRequestManagerInternal& worker = *m_workers[m_dispatchCounter % m_workers.size()];
    ++m_dispatchCounter;
    worker.RegisterRequest(id, ticket, idData, path, width, height, mode);
}

void PreviewRequestManager::Impl::ProcessResult(const ThreadWorkerResult& result)
{
    IPreviewRequester* requester = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_registryMutex);
        const auto found = m_registry.find(result.id);
        if (found != m_registry.end() && found->second.ticket == result.ticket) {
            requester = found->second.requester;
            // A final result releases the request before the delivery, so that the requester may ask
            // again from within SetPixmap.
            if (result.status != ThreadWorkerResult::Interim)
                m_registry.erase(found);
        }
    }

    // This comes before the requester check, so a finished decode is cached even if its request
    // was withdrawn meanwhile. The worker has already added the compact copy to m_pending.
    if (result.status == ThreadWorkerResult::FinalCached && result.cacheFrame) {
        StoreInMemoryCache(result.path, result.lastWriteTime, result.cacheFrame);
        // Starting a running timer begins its interval anew, so a burst of results is flushed
        // together, one second after the last.
        m_flushTimer.start();
    }
    if (!requester)
        return;

    IPreviewRequester::Mode mode = IPreviewRequester::Final;
    if (result.status == ThreadWorkerResult::Failed)
        mode = IPreviewRequester::Failed;
    else if (result.status == ThreadWorkerResult::Interim)
        mode = IPreviewRequester::Preliminary;
    // An embedded preview that did not decode arrives as Interim without an image: the requester
    // gets a null pixmap and the full decode still follows.
    const QPixmap pixmap = result.image.isNull() ? QPixmap() : QPixmap::fromImage(result.image);

    // The full decode reuses the ticket, as an interim result leaves the registration in place. It
    // is queued before the delivery, so a requester that withdraws within SetPixmap has it dropped
    // when a worker takes it from the queue.
    if (result.status == ThreadWorkerResult::Interim)
        SendToNextWorker(result.id, result.ticket, result.idData, result.path, result.width, result.height,
                         Full);
    requester->SetPixmap(mode, pixmap);
}

void PreviewRequestManager::Impl::Flush()
{
    RudidUtil::IPreviewSimpleSource::CacheItems items;
    {
        // The lock covers just the swap, so workers adding items do not wait while the source
        // stores the batch.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        items.swap(m_pending);
    }
    if (!items.empty() && m_source)
        m_source->AddPreviewCache(items);
}

void PreviewRequestManager::Impl::CleanupCache(const std::vector<ioPath>& paths)
{
    std::vector<ioPath> kept;
    for (const ioPath& path : paths) {
        // Paths without a file are left out and keep their cached frames, which could not be made
        // again and which RegisterRequest still serves.
        if (path.exists())
            kept.push_back(path);
    }
    if (kept.empty())
        return;
    for (const ioPath& path : kept)
        EraseFromMemoryCache(path);
    if (m_source)
        m_source->DeletePreviewCache(kept);
}

void PreviewRequestManager::Impl::Reset()
{
    // The entries hold iterators into m_recent, so both are emptied together. Registered requests,
    // pending items and the source are left as they are.
    m_memoryCache.clear();
    m_recent.clear();
}

SP<Proc::IDataVideo> PreviewRequestManager::Impl::FindInMemoryCache(const ioPath& path,
                                                                    std::int64_t lastWriteTime,
                                                                    bool fileExists)
{
    const auto found = m_memoryCache.find(path);
    if (found == m_memoryCache.end())
        return SP<Proc::IDataVideo>();
    // A changed write time means the frame shows old content, so the entry is dropped at once.
    if (fileExists && found->second.lastWriteTime != lastWriteTime) {
        EraseFromMemoryCache(path);
        return SP<Proc::IDataVideo>();
    }
    // splice moves the node without invalidating iterators, so the one kept in the entry stays
    // good.
    m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
    return found->second.frame;
}

void PreviewRequestManager::Impl::StoreInMemoryCache(const ioPath& path, std::int64_t lastWriteTime,
                                                     const SP<Proc::IDataVideo>& frame)
{
    const auto found = m_memoryCache.find(path);
    if (found != m_memoryCache.end()) {
        found->second.lastWriteTime = lastWriteTime;
        found->second.frame = frame;
        m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
        return;
    }
    m_recent.push_front(path);
    // The path is pushed to the list first because the entry stores the iterator to it.
    m_memoryCache[path] = CacheEntry{lastWriteTime, frame, m_recent.begin()};
    while (m_memoryCache.size() > MEMORY_CACHE_LIMIT) {
        // The map entry goes first, as its key is read from the list's last node. The new path is
        // at the front, so storing a 513th file drops the one unused for longest.
        m_memoryCache.erase(m_recent.back());
        m_recent.pop_back();
    }
}

void PreviewRequestManager::Impl::EraseFromMemoryCache(const ioPath& path)
{
    const auto found = m_memoryCache.find(path);
    if (found == m_memoryCache.end())
        return;
    m_recent.erase(found->second.recent);
    m_memoryCache.erase(found);
}

}  // namespace Tirvane
}  // namespace Zelbor
