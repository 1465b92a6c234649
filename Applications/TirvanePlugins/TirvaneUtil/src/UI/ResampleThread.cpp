#include <TirvaneUtil/UI/ResampleThread.h>

#include <QCoreApplication>
#include <QEvent>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// The one thread of the process that makes the copies, in the order asked. It lives as long as the process:
// starting a thread waits while another thread loads a library (as the processing runtime loads its
// plug-ins after the window's first paint), which the interface thread must not.
class ResampleWorker
{
public:
    static ResampleWorker& Instance()
    {
        static ResampleWorker worker;
        return worker;
    }

    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    ResampleWorker() : m_thread([this] { Run(); }) {}
    ~ResampleWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void Run()
    {
        pthread_setname_np(pthread_self(), "View resample");
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace

// What the worker and the object share about the copy being made.
struct ResampleThread::Job
{
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the object that goes before the worker took the job: the worker drops it.
    bool dropped = false;
    // Set by the worker as it takes the job, and once it is done with it (its end posted).
    bool taken = false;
    bool done = false;
    // The copy, handed over under the lock.
    QImage image;
    // The event that tells the object the copy is made, made on the object's thread and posted by the
    // worker (which owns it until then), so that nothing the object reads is made on the worker but the
    // copy.
    std::unique_ptr<QEvent> ended;
};

namespace {

QEvent::Type CopyMadeEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

void ResampleThread::StartWorker()
{
    ResampleWorker::Instance();
}

ResampleThread::ResampleThread(const char* name, QObject* parent) : QObject(parent), m_name(name) {}

ResampleThread::~ResampleThread()
{
    // A copy being made is waited for (one not begun yet is dropped); the end it posts to this object dies
    // with it.
    if (!m_job)
        return;
    std::unique_lock<std::mutex> lock(m_job->mutex);
    if (!m_job->taken) {
        m_job->dropped = true;
        return;
    }
    m_job->changed.wait(lock, [this] { return m_job->done; });
}

bool ResampleThread::Start(Make make, Ended ended)
{
    if (m_job || !make)
        return false;
    ++m_starts;
    m_ended = std::move(ended);
    m_job = std::make_shared<Job>();
    m_job->ended = std::make_unique<QEvent>(CopyMadeEvent());
    ResampleWorker::Instance().Post([this, job = m_job, make = std::move(make)] {
        {
            // A dropped job's object is gone.
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->dropped)
                return;
            job->taken = true;
        }
        QImage image;
        try {
            image = make();
        } catch (...) {
            LOG(WARNING) << "Resampling a picture for the view failed (" << m_name
                         << "): " << boost::current_exception_diagnostic_information();
        }
        std::lock_guard<std::mutex> lock(job->mutex);
        job->image = std::move(image);
        // The object waits for this before it goes: it is still there to post to.
        QCoreApplication::postEvent(this, job->ended.release());
        job->done = true;
        job->changed.notify_all();
    });
    return true;
}

bool ResampleThread::event(QEvent* event)
{
    if (event->type() != CopyMadeEvent())
        return QObject::event(event);
    if (!m_job)
        return true;
    QImage image;
    {
        std::lock_guard<std::mutex> lock(m_job->mutex);
        image = std::move(m_job->image);
    }
    m_job = nullptr;
    // The handler may start the next copy.
    Ended ended = std::exchange(m_ended, nullptr);
    if (ended)
        ended(std::move(image));
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
