#include <Testing/LogCapture.h>
#include <TirvaneUtil/Utils/ThreadWorker.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

// Collects the warnings logged while it lives.
class WarningSink : public Testing::LogCapture
{
public:
    std::vector<std::string> Warnings() const { return Lines(google::GLOG_WARNING); }
};

struct Record
{
    int value = 0;
    // Runs at the start of Work on the worker thread.
    std::function<void()> before;
};

// Works a record by doubling its value; values below zero throw, each in its own way. Results and errors
// are noted in the order they arrive.
class DoublingWorker : public ThreadWorker<Record, int>
{
public:
    // Starts the thread and waits for it to begin, or with waitForThread false only starts it.
    explicit DoublingWorker(std::function<void()> init = {}, bool waitForThread = true)
        : ThreadWorker("Doubling worker"), m_init(std::move(init))
    {
        if (waitForThread)
            WaitForStart();
        else
            Start();
    }
    ~DoublingWorker() override { WaitForStop(); }

    void Add(int value, std::function<void()> before = {})
    {
        auto record = std::make_unique<Record>();
        record->value = value;
        record->before = std::move(before);
        Enqueue(std::move(record));
    }
    // A queue entry without a record.
    void AddNothing() { Enqueue(nullptr); }

    // Waits until that many results and errors arrived (a safety net ends a wait that never would).
    void WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_resultsMutex);
        ASSERT_TRUE(m_arrived.wait_for(lock, std::chrono::seconds(60),
                                       [&] { return m_results.size() + m_errors.size() >= count; }));
    }

    std::vector<int> Results() const
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        return m_results;
    }
    std::vector<int> Errors() const
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        return m_errors;
    }
    int WorkCalls() const { return m_workCalls; }
    bool SeesStop() const { return !IsRunning(); }

protected:
    void EnqueueImpl(ParamPtr param) const override { m_queue.push_back(std::move(param)); }
    void DequeueImpl(ParamPtr& param) const override
    {
        param = std::move(m_queue.front());
        m_queue.pop_front();
    }
    void ResetImpl() const override { m_queue.clear(); }
    bool IsReadyImpl() const override { return !m_queue.empty(); }

    int Work(const Record& record) const override
    {
        ++m_workCalls;
        if (record.before)
            record.before();
        switch (record.value) {
            case -1:
                throw std::runtime_error("standard failure");
            case -2:
                BOOST_THROW_EXCEPTION(Exception("own failure"));
            case -3:
                throw 42;
            default:
                return record.value * 2;
        }
    }
    void ProcessResult(int result) override
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results.push_back(result);
        m_arrived.notify_all();
    }
    void ProcessError(ParamPtr param, boost::exception_ptr error) override
    {
        EXPECT_TRUE(error);
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_errors.push_back(param ? param->value : 0);
        m_arrived.notify_all();
    }
    void ThreadFunctionInit() override
    {
        if (m_init)
            m_init();
    }

private:
    std::function<void()> m_init;
    mutable std::deque<ParamPtr> m_queue;
    mutable std::atomic<int> m_workCalls{0};
    mutable std::mutex m_resultsMutex;
    std::condition_variable m_arrived;
    std::vector<int> m_results;
    std::vector<int> m_errors;
};

TEST(ThreadWorkerTest, WorksEveryRecordInQueueOrder)
{
    DoublingWorker worker;
    for (int value : {1, 2, 3, 4})
        worker.Add(value);
    worker.WaitFor(4);
    EXPECT_EQ(worker.Results(), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_TRUE(worker.Errors().empty());
}

TEST(ThreadWorkerTest, AFailedRecordIsReportedOnceAndTheNextOneStillRuns)
{
    struct Case
    {
        int value;
        const char* warning;
    };
    for (const Case& c : {Case{-1, "standard failure"}, Case{-2, "own failure"}, Case{-3, "Unknown error"}}) {
        SCOPED_TRACE(c.warning);
        WarningSink sink;
        DoublingWorker worker;
        worker.Add(c.value);
        worker.Add(5);
        worker.WaitFor(2);

        EXPECT_EQ(worker.Errors(), std::vector<int>{c.value});
        EXPECT_EQ(worker.Results(), std::vector<int>{10});
        const std::vector<std::string> warnings = sink.Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find("Doubling worker"), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
    }
}

TEST(ThreadWorkerTest, AStopLeavesTheQueuedRecordsUnworked)
{
    std::promise<void> firstStarted;
    auto worker = std::make_unique<DoublingWorker>();
    DoublingWorker* raw = worker.get();
    worker->Add(1, [&] {
        firstStarted.set_value();
        // The first record goes on until the stop is asked for.
        while (!raw->SeesStop())
            std::this_thread::yield();
    });
    worker->Add(2);
    worker->Add(3);
    firstStarted.get_future().wait();

    raw->WaitForStop();
    EXPECT_EQ(raw->Results(), std::vector<int>{2});
    EXPECT_EQ(raw->WorkCalls(), 1);
    worker.reset();  // stopping again and destroying the two queued records is fine
}

TEST(ThreadWorkerTest, AnEmptyDequeueWaitsAgainWithoutWork)
{
    DoublingWorker worker;
    worker.AddNothing();
    worker.Add(7);
    worker.WaitFor(1);
    EXPECT_EQ(worker.Results(), std::vector<int>{14});
    EXPECT_EQ(worker.WorkCalls(), 1);
}

TEST(ThreadWorkerTest, ResetEmptiesTheQueue)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstStarted;
    DoublingWorker worker;
    worker.Add(1, [&] {
        firstStarted.set_value();
        released.wait();
    });
    worker.Add(2);
    firstStarted.get_future().wait();
    worker.Reset();
    worker.Add(3);
    release.set_value();
    worker.WaitFor(2);
    EXPECT_EQ(worker.Results(), (std::vector<int>{2, 6}));
}

TEST(ThreadWorkerTest, TheStartReturnsOnceTheThreadRunsEvenWhileItsInitWaits)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Would never return if the start waited for the thread's initialisation.
    DoublingWorker worker([released] { released.wait(); });
    worker.Add(4);
    release.set_value();
    worker.WaitFor(1);
    EXPECT_EQ(worker.Results(), std::vector<int>{8});
}

// Started without waiting: the records queued before the thread begins are worked once it does, and a
// worker dropped at once stops without working anything.
TEST(ThreadWorkerTest, AStartWithoutWaitingKeepsWhatIsQueuedBeforeTheThreadBegins)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        DoublingWorker worker([released] { released.wait(); }, false);
        worker.Add(1);
        worker.Add(2);
        release.set_value();
        worker.WaitFor(2);
        EXPECT_EQ(worker.Results(), (std::vector<int>{2, 4}));
    }
    for (int run = 0; run < 20; ++run) {
        DoublingWorker dropped({}, false);
        dropped.Add(5);
        EXPECT_LE(dropped.WorkCalls(), 1);
    }
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
