// Built into every test executable under ThreadSanitizer: OpenCV's parallel loops (cv::parallel_for_,
// ours and OpenCV's own) run on threads this file starts and joins, instead of in TBB's pool. TBB hands
// the loop's stripes to its workers and waits for them with its own atomics, which ThreadSanitizer does
// not see (TBB is not built with it): every pixel a stripe wrote and the caller read afterwards looked
// like a race, and checking millions of such reports against the suppressions made the frame-sized
// tests run for hours. Here the start and the join of the threads order each stripe after the caller's
// writes before the loop and before its reads after it, while the stripes stay unordered among
// themselves, so that two stripes touching the same pixels are still reported.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/core/parallel/parallel_backend.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The number of the calling thread within the loop it runs: 0 outside a loop and on the caller.
thread_local int t_threadNumber = 0;

class JoinedThreadsLoops : public cv::parallel::ParallelForAPI
{
public:
    explicit JoinedThreadsLoops(int threads) : m_threads(std::max(1, threads)) {}

    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override
    {
        const int threads = std::min(m_threads.load(), tasks);
        if (threads <= 1) {
            body(0, tasks, data);
            return;
        }
        // Relaxed: taking a task must not order one stripe after another.
        std::atomic<int> next{0};
        const auto work = [&next, tasks, body, data](int number) {
            t_threadNumber = number;
            for (int task = next.fetch_add(1, std::memory_order_relaxed); task < tasks;
                 task = next.fetch_add(1, std::memory_order_relaxed))
                body(task, task + 1, data);
            t_threadNumber = 0;
        };
        std::vector<std::thread> workers;
        workers.reserve(static_cast<std::size_t>(threads - 1));
        for (int number = 1; number < threads; ++number)
            workers.emplace_back(work, number);
        work(0);
        for (std::thread& worker : workers)
            worker.join();
    }

    int getThreadNum() const override { return t_threadNumber; }
    int getNumThreads() const override { return m_threads; }
    int setNumThreads(int threads) override
    {
        const int before = m_threads;
        m_threads = std::max(1, threads);
        return before;
    }
    const char* getName() const override { return "joined threads"; }

private:
    std::atomic<int> m_threads;
};

class ThreadSanitizerLoopsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const int threads = static_cast<int>(std::min(4u, std::max(2u, std::thread::hardware_concurrency())));
        cv::parallel::setParallelForBackend(std::make_shared<JoinedThreadsLoops>(threads), false);
    }
};

const ::testing::Environment* const g_loops =
    ::testing::AddGlobalTestEnvironment(new ThreadSanitizerLoopsEnvironment);

}  // namespace
