#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QMetaObject>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace {

// The threads the jobs of all document work run on, in the order asked. They live as long as the
// process: starting a thread waits while another thread loads a library (as the processing runtime loads
// its plug-ins after the window's first paint), which the interface thread must not.
class DocumentWorkThreads
{
public:
    // The threads started ahead: enough for a tool's work and another's beside it.
    static constexpr std::size_t AHEAD = 2;

    static DocumentWorkThreads& Instance()
    {
        static DocumentWorkThreads threads;
        return threads;
    }

    // Runs the job on an idle thread, then `ended` once the job and what it holds are gone and the thread
    // counts as idle again (work asked for on hearing the end finds it so); one more thread starts only
    // when none is idle.
    void Post(std::function<void()> job, std::function<void()> ended)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back({std::move(job), std::move(ended)});
            if (m_jobs.size() > m_idle)
                AddThread();
        }
        m_wake.notify_one();
    }

private:
    DocumentWorkThreads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_threads.size() < AHEAD)
            AddThread();
    }
    ~DocumentWorkThreads()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Under the lock.
    void AddThread()
    {
        m_threads.emplace_back([this] { Run(); });
        ++m_idle;
    }

    void Run()
    {
        pthread_setname_np(pthread_self(), "Document work");
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            Entry entry = std::move(m_jobs.front());
            m_jobs.pop_front();
            --m_idle;
            lock.unlock();
            entry.job();
            // What the job holds (a document among it) goes here, with no lock of the pool held.
            entry.job = nullptr;
            lock.lock();
            ++m_idle;
            lock.unlock();
            entry.ended();
            entry.ended = nullptr;
            lock.lock();
        }
    }

    struct Entry
    {
        std::function<void()> job;
        std::function<void()> ended;
    };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_jobs;
    // The threads not running a job.
    std::size_t m_idle = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The document works of the process, on the interface thread.
std::vector<DocumentWork*>& AllDocumentWorks()
{
    static std::vector<DocumentWork*> works;
    return works;
}

// Asks the running job to stop, once, when it brought a way to.
void AskToStop(const DocumentWork::Stop& stop, bool& asked)
{
    if (!stop || asked)
        return;
    asked = true;
    stop(true);
}

}  // namespace

// Set by the work thread once the job has run and its end is posted.
struct DocumentWork::Running
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;

    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return done; });
    }
};

void DocumentWork::StartWorkers()
{
    DocumentWorkThreads::Instance();
}

DocumentWork::DocumentWork(QObject* parent) : QObject(parent)
{
    AllDocumentWorks().push_back(this);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                            SIGNAL(setCoreDrawerLock(bool)), false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DOCUMENT_WORK_BUSY, this,
                                            SIGNAL(setDocumentWorkBusy(bool)), false);
}

DocumentWork::~DocumentWork()
{
    std::vector<DocumentWork*>& works = AllDocumentWorks();
    works.erase(std::remove(works.begin(), works.end(), this), works.end());
    m_waiting = nullptr;
    m_waitingStop = nullptr;
    if (m_running)
        m_running->Wait();
    m_running.reset();
    TakeBackStop();
    if (!m_busy)
        return;
    // The edits held for the work are free again.
    emit setCoreDrawerLock(false);
    emit setDocumentWorkBusy(false);
    if (QApplication::instance())
        QApplication::restoreOverrideCursor();
}

void DocumentWork::Run(Job job, Stop stop)
{
    if (!job)
        return;
    RunPrepared([job = std::move(job)] { return job; }, std::move(stop));
}

void DocumentWork::RunPrepared(Prepare prepare, Stop stop)
{
    if (!prepare)
        return;
    if (m_running) {
        m_waiting = std::move(prepare);
        m_waitingStop = std::move(stop);
        AskToStop(m_runningStop, m_stopAsked);
        return;
    }
    Job job = prepare();
    if (!job)
        return;
    SetBusy(true);
    Start(std::move(job), std::move(stop));
}

void DocumentWork::Finish()
{
    m_waiting = nullptr;
    m_waitingStop = nullptr;
    if (!m_running)
        return;
    m_running->Wait();
    m_running.reset();
    TakeBackStop();
    SetBusy(false);
    emit jobEnded();
}

void DocumentWork::Abandon()
{
    if (m_running)
        AskToStop(m_runningStop, m_stopAsked);
    Finish();
}

bool DocumentWork::IsAnyBusy()
{
    const std::vector<DocumentWork*>& works = AllDocumentWorks();
    return std::any_of(works.begin(), works.end(), [](const DocumentWork* work) { return work->m_busy; });
}

bool DocumentWork::StopAll()
{
    bool asked = false;
    for (DocumentWork* work : AllDocumentWorks()) {
        if (!work->m_running)
            continue;
        work->m_waiting = nullptr;
        work->m_waitingStop = nullptr;
        AskToStop(work->m_runningStop, work->m_stopAsked);
        asked = asked || work->m_stopAsked;
    }
    return asked;
}

void DocumentWork::TakeBackStop()
{
    Stop stop = std::move(m_runningStop);
    m_runningStop = nullptr;
    const bool asked = m_stopAsked;
    m_stopAsked = false;
    if (asked && stop)
        stop(false);
}

void DocumentWork::Start(Job job, Stop stop)
{
    m_runningStop = std::move(stop);
    m_stopAsked = false;
    const unsigned number = ++m_started;
    const std::shared_ptr<Running> running = std::make_shared<Running>();
    m_running = running;
    DocumentWorkThreads::Instance().Post(
        [job = std::move(job)] {
            try {
                job();
            } catch (...) {
                LOG(WARNING) << "Work on the document failed: "
                             << boost::current_exception_diagnostic_information();
            }
        },
        [this, number, running] {
            // A posted call to an object already destroyed is dropped with it; the object waits for the
            // end before it goes.
            QMetaObject::invokeMethod(
                this, [this, number] { Ended(number); }, Qt::QueuedConnection);
            std::lock_guard<std::mutex> lock(running->mutex);
            running->done = true;
            running->changed.notify_all();
        });
}

void DocumentWork::Ended(unsigned job)
{
    // Finish has already ended this job.
    if (job != m_started || !m_running)
        return;
    m_running->Wait();
    m_running.reset();
    TakeBackStop();
    if (m_waiting) {
        Prepare prepare = std::move(m_waiting);
        Stop nextStop = std::move(m_waitingStop);
        m_waiting = nullptr;
        m_waitingStop = nullptr;
        // Made now, with the work before it over, on a document that no job holds.
        Job next;
        try {
            next = prepare();
        } catch (...) {
            LOG(WARNING) << "A job waiting for the work could not be made: "
                         << boost::current_exception_diagnostic_information();
        }
        if (next) {
            Start(std::move(next), std::move(nextStop));
            emit jobEnded();
            return;
        }
    }
    // The last job's end is told with the work no longer busy: a listener may use the document again.
    SetBusy(false);
    emit jobEnded();
}

void DocumentWork::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    emit setCoreDrawerLock(busy);
    emit setDocumentWorkBusy(busy);
    emit busyChanged(busy);
}

}  // namespace Tirvane
}  // namespace Zelbor
