/*
 * Runs a single worker thread around a one-place slot for the pending job. The mutex guards the
 * slot, its generation and the running and quit flags; the generation counter is atomic so that a
 * running job can poll it without the lock. m_wake tells the worker about a job or the end, and
 * m_idle tells WaitIdle that slot and worker are both empty.
 */
#include "Paint/LivePreview.h"

#include "Render/RenderCancelled.h"

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <exception>
#include <utility>

namespace Zelbor {
namespace DovizIded {

LivePreview::LivePreview(Deliver deliver) : m_deliver(std::move(deliver))
{
    // Started in the constructor's body, when the mutex, the conditions and the flags that Work
    // uses already exist.
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "Live preview");
        Work();
    });
}

LivePreview::~LivePreview()
{
    // Comes first so that a running job sees stop() and the join below is short.
    Advance();
    {
        // Setting the flag under the lock keeps it from falling between the worker's test and its
        // sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::uint64_t LivePreview::Submit(Job job, bool wake)
{
    std::uint64_t generation;
    Job replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counter, job and pending generation change under one lock, so the worker never pairs a
        // job with another job's number.
        generation = ++m_generation;
        replaced = std::move(m_pending);
        m_pending = std::move(job);
        m_pendingGeneration = generation;
    }
    if (wake)
        Wake();
    // The replaced job (and what it holds) goes outside the lock.
    return generation;
}

void LivePreview::Wake()
{
    m_wake.notify_all();
}

std::uint64_t LivePreview::Advance()
{
    std::uint64_t generation;
    Job dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        generation = ++m_generation;
        dropped = std::move(m_pending);
        // A moved-from std::function has an unspecified state, so the slot is emptied explicitly
        // for the tests of m_pending.
        m_pending = nullptr;
        // With a job still running, the worker itself reports idle when it finishes.
        if (!m_running)
            m_idle.notify_all();
    }
    // The dropped job (and what it holds) goes outside the lock.
    return generation;
}

bool LivePreview::IsCurrent(std::uint64_t generation) const
{
    return m_generation.load() == generation;
}

std::uint64_t LivePreview::RendersStarted() const
{
    return m_started.load();
}

void LivePreview::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_running; });
}

void LivePreview::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The test runs before sleeping, so a job submitted without a wake while the worker was
        // busy is still picked up.
        m_wake.wait(lock, [this] { return m_quit || m_pending; });
        if (m_quit)
            return;
        Job job = std::move(m_pending);
        m_pending = nullptr;
        const std::uint64_t generation = m_pendingGeneration;
        m_running = true;
        ++m_started;
        lock.unlock();

        SP<Proc::IDataVideo> frame;
        try {
            // If this job has generation 5, a Submit or Advance that moves the counter to 6 makes
            // stop() return true.
            frame = job([this, generation] { return !IsCurrent(generation); });
        } catch (const RenderCancelled&) {
            // A newer job or the end of the run made this one stale.
            frame = nullptr;
        } catch (...) {
            LOG(WARNING) << "A live preview failed: " << boost::current_exception_diagnostic_information();
            frame = nullptr;
        }
        try {
            if (frame && IsCurrent(generation))
                m_deliver(generation, frame);
        } catch (...) {
            LOG(WARNING) << "A live preview was not delivered: "
                         << boost::current_exception_diagnostic_information();
        }
        // The job and its frame go before the worker reports idle.
        frame = nullptr;
        job = nullptr;

        lock.lock();
        m_running = false;
        // With another job waiting, the worker goes straight on to it and WaitIdle keeps waiting.
        if (!m_pending)
            m_idle.notify_all();
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
