#pragma once

#include <EditCore/EditCoreExport.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace DovizIded {

// The thread that ends painter runs whose result takes a full-size render (a slider released), so that
// the caller's thread (the interface's) does not wait for the render.
//
// HandOver queues a job and returns once the worker holds the given mutex (the document's) for it: from
// then on every call that takes that mutex waits until the job has ended, so the document's answers and
// the order of its changes are those of a job run on the caller's thread. Jobs run one at a time, in the
// order handed over.
class EDITCORE_EXPORT RunFinisher
{
public:
    using Job = std::function<void()>;

    RunFinisher();
    // Finish, then stops the worker.
    ~RunFinisher();
    RunFinisher(const RunFinisher&) = delete;
    RunFinisher& operator=(const RunFinisher&) = delete;

    // Runs job on the worker with mutex held; returns when the worker holds it. The caller must not hold
    // mutex. A job that throws is logged.
    void HandOver(std::recursive_mutex& mutex, Job job);
    // Waits until every job handed over has ended.
    void Finish();

private:
    struct Entry
    {
        std::recursive_mutex* mutex = nullptr;
        Job job;
        bool* locked = nullptr;
    };

    void Work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_queue;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
