/*
 * Runs each task on a thread of its own and passes its completion to the forwarder afterwards.
 * post() only wraps the function; nothing starts before run(). Ended threads are joined at the
 * next run() or in the destructor.
 */
#include <QtBridge/Threading/AsyncService.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QThread>

namespace Zelbor {
namespace Util {

AsyncService::AsyncService() = default;

AsyncService::~AsyncService()
{
    // The threads use this object's forwarder, so they must end before the members are destroyed.
    for (Worker& worker : m_workers)
        worker.thread->wait();
}

std::shared_ptr<AsyncService::Task> AsyncService::post(std::function<void()> body)
{
    return std::make_shared<Task>(std::move(body));
}

void AsyncService::run(const std::shared_ptr<Task>& task)
{
    if (!task)
        return;
    // Guards the worker list, as run() may be called from several threads.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Join the threads of tasks that have ended.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->done->load(std::memory_order_acquire)) {
            it->thread->wait();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    // Shared by the thread and its list entry.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<QThread> thread(QThread::create([this, task, done] {
        try {
            if (task->m_body)
                task->m_body();
        } catch (...) {
            // An exception must not leave the thread function; the completion is still forwarded
            // after a failure.
            LOG(ERROR) << "Background task failed: " << boost::current_exception_diagnostic_information(true);
        }
        if (task->m_completion)
            m_forwarder.Forward([task] { task->m_completion(); });
        // Comes last, so a joiner that sees the flag waits only for the thread's exit.
        done->store(true, std::memory_order_release);
    }));
    thread->start();
    m_workers.push_back(Worker{std::move(thread), std::move(done)});
}

}  // namespace Util
}  // namespace Zelbor
