/*
 * Runs jobs one after another on its own thread, each under a mutex the caller names. HandOver
 * queues an entry and sleeps until Work holds that mutex and sets the entry's flag; the job then
 * runs while the caller goes on. New work, the flag and the idle state share one condition
 * variable, so each waiter tests its own predicate after a wake.
 */
#include "Paint/RunFinisher.h"

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <utility>

namespace Zelbor {
namespace DovizIded {

RunFinisher::RunFinisher()
{
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "Run finisher");
        Work();
    });
}

RunFinisher::~RunFinisher()
{
    Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void RunFinisher::HandOver(std::recursive_mutex& mutex, Job job)
{
    // Lives on the caller's stack: the entry's pointer to it stays valid because the wait below
    // ends only after Work has set it.
    bool locked = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.push_back(Entry{&mutex, std::move(job), &locked});
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return locked; });
}

void RunFinisher::Finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The queue is already empty while the last job runs, hence the second test.
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_running; });
}

void RunFinisher::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_running = true;
        // Let go before the entry's mutex is taken, so that other threads can queue jobs
        // meanwhile.
        lock.unlock();

        {
            std::unique_lock<std::recursive_mutex> held(*entry.mutex);
            {
                std::lock_guard<std::mutex> told(m_mutex);
                *entry.locked = true;
            }
            m_changed.notify_all();
            try {
                entry.job();
            } catch (...) {
                LOG(WARNING) << "A painter run could not be ended: "
                             << boost::current_exception_diagnostic_information();
            }
            // The job and what it holds go before the mutex is let go.
            entry.job = nullptr;
        }

        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
