#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace DovizIded {

// The preview worker of a document: one thread that renders the latest preview job, so that a slider
// dragged faster than the image renders shows the newest value and never a queue of old ones.
//
// Every Submit and Advance starts a new generation. A job not yet started is replaced by the next
// Submit (or dropped by Advance); the running job's stop() turns true as soon as a newer generation
// exists, and its result is then dropped. The worker runs a job outside any lock and calls deliver
// (on the worker thread) only when the job returned a frame and its generation was still current when
// it finished; a job that throws is logged and delivers nothing, and the worker goes on with the next.
//
// deliver may still be called just after a newer generation began. The document therefore re-checks
// IsCurrent inside deliver under its own mutex before it posts the temporary-frame event, and calls
// Advance under that same mutex before it queues a run's final frame event: a preview of a run then
// either posts its event before the final frame event or sees that it is no longer current, so no
// temporary frame of a run arrives after that run's final frame event.
class EDITCORE_EXPORT LivePreview
{
public:
    using Job = std::function<SP<Proc::IDataVideo>(const std::function<bool()>& stop)>;
    using Deliver = std::function<void(std::uint64_t generation, const SP<Proc::IDataVideo>& frame)>;

    // Starts the worker thread.
    explicit LivePreview(Deliver deliver);
    // Advance, then stops and joins the worker (waiting for a running job to return); deliver is not
    // called after it returns.
    ~LivePreview();
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    // A new generation for the job; it replaces a job not yet started, and the running job's stop()
    // turns true. With wake false an idle worker is left asleep until Wake: a caller that holds a lock
    // the delivery takes (the document's) wakes it once that lock is released, since the worker, woken,
    // may take the caller's processor at once and would then wait for the caller to let go of the lock.
    std::uint64_t Submit(Job job, bool wake = true);
    // Wakes the worker for a job Submit left pending.
    void Wake();
    // A new generation without a job: nothing is pending, the running job sees stop() and its result is
    // dropped.
    std::uint64_t Advance();
    // No newer generation than this one began.
    bool IsCurrent(std::uint64_t generation) const;
    // Jobs that began running.
    std::uint64_t RendersStarted() const;
    // Waits until no job is pending or running.
    void WaitIdle();

private:
    void Work();

    const Deliver m_deliver;
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<std::uint64_t> m_started{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Job m_pending;
    std::uint64_t m_pendingGeneration = 0;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
