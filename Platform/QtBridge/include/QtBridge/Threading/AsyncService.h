#pragma once

#include <QtBridge/QtBridgeExport.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace Zelbor {
namespace Util {

// Runs tasks away from the thread that made the service and brings each task's completion back to
// that thread once the task has ended. Destroying the service waits for its running tasks; a
// completion that has not run by then never runs. Each task runs on a thread of Qt's, so that what it
// uses of Qt may start timers (the font cache does).
class QTBRIDGE_EXPORT AsyncService
{
public:
    class QTBRIDGE_EXPORT Task
    {
    public:
        explicit Task(std::function<void()> body) : m_body(std::move(body)) {}
        // Runs on the service's thread after the body has ended (also when the body failed).
        void SetCompletion(std::function<void()> completion) { m_completion = std::move(completion); }

    private:
        friend class AsyncService;
        std::function<void()> m_body;
        std::function<void()> m_completion;
    };

    AsyncService();
    ~AsyncService();
    AsyncService(const AsyncService&) = delete;
    AsyncService& operator=(const AsyncService&) = delete;

    // A task for the body; it starts when it is run.
    std::shared_ptr<Task> post(std::function<void()> body);
    void run(const std::shared_ptr<Task>& task);

private:
    struct Worker
    {
        std::unique_ptr<QThread> thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    FunctorExecutionForwarder m_forwarder;
    std::mutex m_mutex;  // guards m_workers
    std::vector<Worker> m_workers;
};

}  // namespace Util
}  // namespace Zelbor
