#pragma once

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception_ptr.hpp>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

// One background thread, or several lanes (threads of the same name over the same queue), working
// through owned parameter records queued by the derived class.
//
// The derived class keeps the queue and decides its order (EnqueueImpl, DequeueImpl, ResetImpl and
// IsReadyImpl run under the queue mutex); this class owns the threads, the locks and the loop. Each lane
// takes one record at a time (in the order DequeueImpl gives them), calls Work with no lock held and hands
// the result to ProcessResult; with several lanes, Work and ProcessResult run on several records at once,
// and results may come in another order than their records were taken. An exception from either is
// logged as a warning and reported to ProcessError with the record; the loop then goes on with the next
// record. DequeueImpl is only called while IsReadyImpl is true.
//
// A derived class calls WaitForStart (or Start) at the end of its constructor, once its own members exist,
// and WaitForStop first thing in its destructor, before its members go: the threads call its virtual
// operations. Records still queued at the stop are never worked; the derived class destroys them with its
// queue.
//
// Lock order on the thread's side is the wait mutex, then the queue mutex; the owner takes the queue
// mutex alone and then the wait mutex alone. Readiness is tested while the wait mutex is held and the
// owner notifies while holding it, so a record enqueued between the test and the wait is not missed.
template <class Param, class Result>
class ThreadWorker
{
public:
    using ParamPtr = std::unique_ptr<Param>;

    // The scheduling wish of the thread. Every worker of the application runs with the default
    // scheduling of a new thread, whatever it asks for.
    enum class Priority
    {
        Normal,
        Low,
        High,
    };

    // lanes: how many threads work through the queue (at least one).
    explicit ThreadWorker(std::string_view name, int lanes = 1)
        : m_name(name), m_lanes(lanes < 1 ? 1 : lanes), m_running(true)
    {
        VLOG(30) << m_name << " created";
    }
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    virtual ~ThreadWorker() { VLOG(30) << m_name << " dead"; }

    // Starts the threads and returns once the first has begun (ThreadFunctionInit may still be running). A
    // first thread that cannot be created throws std::system_error and nothing runs; a later lane that
    // cannot be created is left out (the others work through the queue).
    void WaitForStart(Priority priority = Priority::Normal)
    {
        VLOG(30) << m_name << " wait for thread start";
        std::future<void> started = m_startPromise.get_future();
        Start(priority);
        started.wait();
        VLOG(30) << m_name << " thread started";
    }

    // Starts the threads without waiting for them to begin: records queued meanwhile wait for them, and
    // a stop asked for before they began ends them at once. Failures as WaitForStart.
    void Start(Priority priority = Priority::Normal)
    {
        static_cast<void>(priority);
        VLOG(30) << m_name << " thread start";
        m_threads.emplace_back(&ThreadWorker::ThreadFunction, this, true);
        for (int lane = 1; lane < m_lanes; ++lane) {
            try {
                m_threads.emplace_back(&ThreadWorker::ThreadFunction, this, false);
            } catch (const std::system_error& e) {
                LOG(WARNING) << m_name << ": lane " << lane << " not started: " << e.what();
                break;
            }
        }
    }

    // Asks the threads to stop, wakes them and joins them: the records being worked on are finished, the
    // rest of the queue is left alone.
    void WaitForStop()
    {
        VLOG(30) << m_name << " wait for thread stop";
        m_running.exchange(false);
        {
            std::lock_guard<std::mutex> lock(m_waitMutex);
            m_condition.notify_all();
        }
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
        VLOG(30) << m_name << " thread stopped";
    }

    // Queues a record and wakes the thread.
    void Enqueue(ParamPtr param)
    {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            EnqueueImpl(std::move(param));
        }
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_condition.notify_all();
    }

    // Empties the queue; a record being worked on is finished.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        ResetImpl();
    }

    const std::string& GetName() const { return m_name; }
    // How many threads work through the queue once started.
    int GetLanes() const { return m_lanes; }

protected:
    // False once a stop is asked for; long work may end early then.
    bool IsRunning() const { return m_running; }

    // Adds the record to the queue (queue mutex held).
    virtual void EnqueueImpl(ParamPtr param) const = 0;
    // Takes the next record out of the queue into the argument, or leaves it empty (queue mutex held).
    virtual void DequeueImpl(ParamPtr& param) const = 0;
    // Empties the queue (queue mutex held).
    virtual void ResetImpl() const = 0;
    // True while the queue holds a record (queue mutex held).
    virtual bool IsReadyImpl() const = 0;
    // Does the work of one record; no lock held.
    virtual Result Work(const Param& param) const = 0;
    // Hands the result on; no lock held.
    virtual void ProcessResult(Result result) = 0;
    // Told of a record whose work raised the exception; no lock held.
    virtual void ProcessError(ParamPtr param, boost::exception_ptr error) {}
    // Called on each lane's thread once at its start and once before it ends.
    virtual void ThreadFunctionInit() {}
    virtual void ThreadFunctionRelease() {}

private:
    void ThreadFunction(bool first)
    {
        // The system keeps at most 15 bytes of a thread's name.
        pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
        if (first)
            m_startPromise.set_value();
        ThreadFunctionInit();
        while (m_running) {
            {
                std::unique_lock<std::mutex> wait(m_waitMutex);
                while (m_running) {
                    bool ready = false;
                    {
                        std::lock_guard<std::mutex> queue(m_queueMutex);
                        ready = IsReadyImpl();
                    }
                    if (ready)
                        break;
                    m_condition.wait(wait);
                }
            }
            if (!m_running)
                break;

            // Another lane may have taken the record meanwhile.
            ParamPtr param;
            {
                std::lock_guard<std::mutex> queue(m_queueMutex);
                if (IsReadyImpl())
                    DequeueImpl(param);
            }
            if (!param)
                continue;
            WorkOn(std::move(param));
        }
        ThreadFunctionRelease();
    }

    void WorkOn(ParamPtr param)
    {
        boost::exception_ptr error;
        try {
            ProcessResult(Work(*param));
            return;
        } catch (const boost::exception& e) {
            LOG(WARNING) << m_name << ": " << boost::diagnostic_information(e);
            error = boost::current_exception();
        } catch (const std::exception& e) {
            LOG(WARNING) << m_name << ": " << e.what();
            error = boost::current_exception();
        } catch (...) {
            LOG(WARNING) << m_name << ": Unknown error";
            error = boost::current_exception();
        }
        // Reported outside the handler: an exception of the report itself must not end the thread either.
        try {
            ProcessError(std::move(param), error);
        } catch (...) {
            LOG(WARNING) << m_name << ": the error report failed";
        }
    }

    std::string m_name;
    const int m_lanes;
    std::atomic<bool> m_running;
    std::promise<void> m_startPromise;
    std::mutex m_waitMutex;
    std::mutex m_queueMutex;
    std::condition_variable m_condition;
    std::vector<std::thread> m_threads;
};

}  // namespace RudidUtil
}  // namespace Zelbor
