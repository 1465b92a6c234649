// Work on the document off the interface thread: each job runs on a thread other than the caller's, the
// requests made while one runs keep only the latest, and the busy state (the bus lock, the busy cursor)
// spans the runs from the first start to the last end.
#include "BusProbe.h"
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// RecordedJobs that record their number and thread; job 1 waits until the gate opens.
class RecordedJobs
{
public:
    DocumentWork::Job Make(int number)
    {
        return [this, number] {
            if (number == 1)
                m_open.wait();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ran.push_back(number);
            m_threads.push_back(std::this_thread::get_id());
        };
    }
    void Open() { m_gate.set_value(); }
    std::vector<int> Ran()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ran;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::promise<void> m_gate;
    std::shared_future<void> m_open = m_gate.get_future().share();
    std::mutex m_mutex;
    std::vector<int> m_ran;
    std::vector<std::thread::id> m_threads;
};

bool WorkBusyCursorShown()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

TEST(DocumentWorkTest, RunsOffTheCallersThreadAndOfTheRequestsMadeMeanwhileOnlyTheLatest)
{
    Zelbor::Testing::BusProbe lock;
    lock.ListenTo(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK);
    DocumentWork work;
    QSignalSpy busy(&work, &DocumentWork::busyChanged);
    QSignalSpy ended(&work, &DocumentWork::jobEnded);
    RecordedJobs jobs;

    work.Run(jobs.Make(1));
    EXPECT_TRUE(work.IsBusy());
    EXPECT_EQ(lock.received, std::vector<bool>{true});
    EXPECT_TRUE(WorkBusyCursorShown());
    for (int number : {2, 3, 4})
        work.Run(jobs.Make(number));
    jobs.Open();

    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{1, 4}));
    for (const std::thread::id thread : jobs.Threads())
        EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(ended.count(), 2);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_EQ(lock.received, (std::vector<bool>{true, false}));
    EXPECT_FALSE(WorkBusyCursorShown());
}

// A later request asks the running job to stop, once; the request is taken back when the job has ended,
// before the next one starts. A job without a way to stop is left to end.
TEST(DocumentWorkTest, ALaterRequestStopsTheRunningJobWhichTakesTheStopBackBeforeTheNextStarts)
{
    DocumentWork work;
    RecordedJobs jobs;
    std::mutex mutex;
    std::vector<std::string> events;
    const auto record = [&](const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    };
    const auto stopOf = [&](const std::string& job) {
        return [&record, job](bool stop) { record(job + (stop ? " stop" : " stop taken back")); };
    };

    work.Run(jobs.Make(1), stopOf("1"));
    work.Run(jobs.Make(2), stopOf("2"));
    work.Run(
        [&] {
            record("3 runs");
            jobs.Make(3)();
        },
        stopOf("3"));
    jobs.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{1, 3}));
    EXPECT_EQ(events, (std::vector<std::string>{"1 stop", "1 stop taken back", "3 runs"}));

    // Without a way to stop, the running job is not asked.
    RecordedJobs more;
    events.clear();
    work.Run(more.Make(1));
    work.Run(more.Make(2), stopOf("2"));
    more.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(more.Ran(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(events.empty());
}

TEST(DocumentWorkTest, FinishDropsTheWaitingJobWaitsForTheRunningOneAndEndsTheBusyState)
{
    Zelbor::Testing::BusProbe lock;
    lock.ListenTo(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK);
    DocumentWork work;
    QSignalSpy ended(&work, &DocumentWork::jobEnded);
    RecordedJobs jobs;
    work.Run(jobs.Make(1));
    work.Run(jobs.Make(2));
    std::thread opener([&jobs] { jobs.Open(); });
    work.Finish();
    opener.join();
    EXPECT_FALSE(work.IsBusy());
    EXPECT_EQ(jobs.Ran(), std::vector<int>{1});
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(lock.received, (std::vector<bool>{true, false}));
    EXPECT_FALSE(WorkBusyCursorShown());

    // The end the first job posted is not taken again for a job started after the finish.
    work.Run(jobs.Make(3));
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{1, 3}));
    EXPECT_EQ(ended.count(), 2);
}

// A listener of a job's end sees the work still busy while another job follows, and free after the last:
// a panel that shows the document's state once the work is over must find it over.
TEST(DocumentWorkTest, TheLastJobsEndIsToldWithTheWorkNoLongerBusy)
{
    DocumentWork work;
    RecordedJobs jobs;
    std::vector<bool> busyAtEnds;
    QObject::connect(&work, &DocumentWork::jobEnded, [&] { busyAtEnds.push_back(work.IsBusy()); });
    work.Run(jobs.Make(1));
    work.Run(jobs.Make(2));
    jobs.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return busyAtEnds.size() == 2; }));
    EXPECT_EQ(busyAtEnds, (std::vector<bool>{true, false}));
}

// A prepared job asked for while another runs is made on the interface thread once that one has ended (it
// reads the document as the earlier job left it), and asks the running job to stop; made when nothing
// runs, it is made at once. An empty job runs nothing, and the busy state ends; a preparation that throws
// is logged and runs nothing either.
TEST(DocumentWorkTest, APreparedJobIsMadeOnTheInterfaceThreadOnceTheRunningOneHasEnded)
{
    DocumentWork work;
    RecordedJobs jobs;
    std::vector<bool> stops;
    std::vector<std::string> made;
    work.Run(jobs.Make(1), [&stops](bool stop) { stops.push_back(stop); });
    work.RunPrepared([&]() -> DocumentWork::Job {
        made.push_back(jobs.Ran().empty() ? "before the first ended" : "after the first ended");
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        return jobs.Make(2);
    });
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(stops, std::vector<bool>{true});
    jobs.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(made, std::vector<std::string>{"after the first ended"});
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{1, 2}));

    bool ranEmpty = false;
    work.RunPrepared([&]() -> DocumentWork::Job {
        ranEmpty = true;
        return nullptr;
    });
    EXPECT_TRUE(ranEmpty) << "made at once";
    EXPECT_FALSE(work.IsBusy());

    RecordedJobs more;
    work.Run(more.Make(1));
    work.RunPrepared([]() -> DocumentWork::Job { throw std::runtime_error("no document"); });
    more.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(more.Ran(), std::vector<int>{1});
}

int ThreadCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The jobs of every work run on threads started before (starting one waits while another thread loads a
// library, and the click that asks for the work with it): none starts as work is asked for, while the
// works run one after another or two side by side.
TEST(DocumentWorkTest, JobsRunOnThreadsStartedBefore)
{
    DocumentWork::StartWorkers();
    const int threads = ThreadCount();
    DocumentWork first, second;
    // Many rounds: each asks again as soon as the last end is heard, when a thread that has just ended
    // its job must already count as idle.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        RecordedJobs jobs;
        first.Run(jobs.Make(1));
        second.Run(jobs.Make(2));
        EXPECT_LE(ThreadCount(), threads) << "a thread was started for the work";
        jobs.Open();
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !first.IsBusy() && !second.IsBusy(); }));
        EXPECT_EQ(jobs.Ran().size(), 2u);
    }
}

// What a job holds (a document, a tool's drawer) is let go before its end is told, so that the window
// that hears the end and uses or drops the document finds no work thread still tearing it down.
TEST(DocumentWorkTest, WhatAJobHoldsIsGoneWhenItsEndIsTold)
{
    std::atomic<bool> gone{false};
    bool goneAtEnd = false;
    DocumentWork work;
    QObject::connect(&work, &DocumentWork::jobEnded, [&] { goneAtEnd = gone.load(); });
    {
        // Slow to let go, as a document is.
        std::shared_ptr<int> held(new int(0), [&gone](int* value) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            delete value;
            gone = true;
        });
        work.Run([held] {});
    }
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_TRUE(goneAtEnd);
}

TEST(DocumentWorkTest, AJobThatThrowsEndsItsRunAndTheWaitingOneStillRuns)
{
    DocumentWork work;
    RecordedJobs jobs;
    work.Run([&] {
        jobs.Make(1)();
        throw std::runtime_error("no memory for the render");
    });
    work.Run(jobs.Make(2));
    jobs.Open();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
