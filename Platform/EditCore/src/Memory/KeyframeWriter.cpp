/*
 * Runs file writes one by one on a background thread. Write queues a job under the mutex and hands
 * the caller a shared ticket; Run takes jobs from the front, makes each file without holding the
 * mutex, and then marks the job done. Caller and thread talk through the job's atomic marks:
 * dropped and hurried go to the running work, begun and done come back.
 */
#include "Memory/KeyframeWriter.h"

#include <BaseRuntime/Exceptions/DescribeException.h>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

std::mutex s_hookMutex;
std::function<void(const std::string&)> s_hook;

// Returns a copy, so the hook runs without the lock and may block without holding up SetHook.
std::function<void(const std::string&)> CurrentHook()
{
    std::lock_guard<std::mutex> lock(s_hookMutex);
    return s_hook;
}

std::function<void(const std::string&, const std::atomic<bool>&)> s_begunHook;

std::function<void(const std::string&, const std::atomic<bool>&)> CurrentBegunHook()
{
    std::lock_guard<std::mutex> lock(s_hookMutex);
    return s_begunHook;
}

}  // namespace

void KeyframeWriter::Job::Drop()
{
    // The writer marks the job done before it looks at the mark: one of the two removes the file.
    m_dropped = true;
    // When both sides see the other's mark, both remove the file, which does no harm as a missing
    // file is no error.
    if (m_done)
        KeyframeStore::Remove(m_path);
}

void KeyframeWriter::Job::Wait()
{
    std::unique_lock<std::mutex> lock(m_doneMutex);
    m_doneChanged.wait(lock, [this] { return m_done.load(); });
}

KeyframeWriter::KeyframeWriter(KeyframeStore store) : m_store(std::move(store)) {}

KeyframeWriter::~KeyframeWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

KeyframeWriter::Ticket KeyframeWriter::Write(const SP<Proc::IDataVideo>& frame, const std::string& name)
{
    return Write(name, [frame, name](const KeyframeStore& store, const std::atomic<bool>& stop,
                                     const std::atomic<bool>& hurry) {
        return store.Write(*frame, name, KeyframeStore::Threads::One, &stop, &hurry);
    });
}

KeyframeWriter::Ticket KeyframeWriter::Write(const std::string& name, Work work)
{
    Ticket ticket = std::make_shared<Job>();
    ticket->m_work = std::move(work);
    ticket->m_name = name;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A thread started here first waits in Run for this mutex, so it finds the job already
        // queued.
        m_queue.push_back(ticket);
        // The thread starts with the first write: most documents never let a keyframe go.
        if (!m_thread.joinable())
            m_thread = std::thread(&KeyframeWriter::Run, this);
    }
    m_changed.notify_all();
    return ticket;
}

void KeyframeWriter::SetHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(s_hookMutex);
    s_hook = std::move(hook);
}

void KeyframeWriter::SetBegunHook(std::function<void(const std::string&, const std::atomic<bool>&)> hook)
{
    std::lock_guard<std::mutex> lock(s_hookMutex);
    s_begunHook = std::move(hook);
}

void KeyframeWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Writes still queued are finished before the end: the document waits for its keyframe files.
        if (m_queue.empty())
            return;
        // This copy of the ticket keeps the job alive even if the caller has let its own go.
        const Ticket job = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        // A job dropped while queued skips the work but is still marked done below, so Wait
        // returns for it too.
        if (!job->m_dropped) {
            try {
                if (const auto hook = CurrentHook())
                    hook(job->m_name);
                job->m_begun = true;
                if (const auto hook = CurrentBegunHook())
                    hook(job->m_name, job->m_hurried);
                job->m_path = job->m_work(m_store, job->m_dropped, job->m_hurried);
            } catch (...) {
                // Path and error are set before the job is marked done; callers may read them only
                // after that, as no lock guards them.
                job->m_path = ioPath();
                job->m_error = DescribeCurrentException();
            }
        }
        // Frees what the work captured, such as the frame, before anyone waiting is woken.
        job->m_work = nullptr;
        {
            // Set under the mutex so that Wait cannot miss the notification between testing the
            // mark and going to sleep.
            std::lock_guard<std::mutex> done(job->m_doneMutex);
            job->m_done = true;
        }
        job->m_doneChanged.notify_all();
        if (job->m_dropped)
            KeyframeStore::Remove(job->m_path);
        lock.lock();
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
