#pragma once

// Where the interface thread spends a stall: while it goes without a turn of its event loop for longer
// than a threshold, a watching thread interrupts it every few milliseconds with a signal whose handler
// records its call stack. Each stall's stacks are written, once the thread turns again, to a file as lines
// "stall <start ms> <length ms>" and "sample <ms into the stall> <address>...", followed at the end by the
// process's memory map, for symbolizing the addresses afterwards (bench/probes/stall-report.py). Only a
// diagnostic: the probe starts it when GLIMMORA_PROBE_STALL_SAMPLES names the file.

#include <QObject>
#include <QTimer>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace Zelbor {
namespace Bench {

class StallSampler : public QObject
{
public:
    StallSampler(const std::string& path, QObject* parent)
        : QObject(parent), m_file(std::fopen(path.c_str(), "w"))
    {
        if (!m_file)
            return;
        s_self = this;
        m_thread = pthread_self();
        void* warm[4];
        backtrace(warm, 4);
        struct sigaction action = {};
        action.sa_handler = &StallSampler::OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(Signal(), &action, nullptr);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_lastTurn = Now(); });
        m_start = Now();
        m_lastTurn = m_start;
        m_timer.start();
        m_watcher = std::thread([this] { Watch(); });
        m_watcher.detach();
    }

private:
    static int Signal() { return SIGRTMIN + 3; }
    static constexpr int DEPTH = 48;
    static constexpr int SAMPLES = 4096;
    static constexpr long long THRESHOLD_NS = 30000000;
    static constexpr long long PERIOD_NS = 2000000;

    struct Sample
    {
        long long at = 0;
        int depth = 0;
        void* frames[DEPTH];
    };

    static long long Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static void OnSignal(int)
    {
        StallSampler* self = s_self;
        const int index = self->m_taken.load();
        if (index >= SAMPLES)
            return;
        Sample& sample = self->m_samples[static_cast<std::size_t>(index)];
        sample.at = Now();
        sample.depth = backtrace(sample.frames, DEPTH);
        self->m_taken.store(index + 1);
    }

    void Watch()
    {
        long long stallOf = -1;
        int first = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(PERIOD_NS));
            const long long last = m_lastTurn.load();
            const long long now = Now();
            if (now - last > THRESHOLD_NS) {
                if (stallOf != last) {
                    stallOf = last;
                    first = m_taken.load();
                }
                pthread_kill(m_thread, Signal());
                continue;
            }
            if (stallOf >= 0) {
                const int taken = m_taken.load();
                std::fprintf(m_file, "stall %.1f %.1f\n", (stallOf - m_start) / 1e6, (last - stallOf) / 1e6);
                for (int i = first; i < taken; ++i) {
                    const Sample& sample = m_samples[static_cast<std::size_t>(i)];
                    std::fprintf(m_file, "sample %.1f", (sample.at - stallOf) / 1e6);
                    for (int f = 0; f < sample.depth; ++f)
                        std::fprintf(m_file, " %p", sample.frames[f]);
                    std::fprintf(m_file, "\n");
                }
                std::ifstream maps("/proc/self/maps");
                std::string line;
                while (std::getline(maps, line))
                    std::fprintf(m_file, "map %s\n", line.c_str());
                std::fflush(m_file);
                stallOf = -1;
            }
        }
    }

    static inline StallSampler* s_self = nullptr;
    std::FILE* m_file = nullptr;
    pthread_t m_thread{};
    QTimer m_timer;
    long long m_start = 0;
    std::atomic<long long> m_lastTurn{0};
    std::atomic<int> m_taken{0};
    std::array<Sample, SAMPLES> m_samples;
    std::thread m_watcher;
};

}  // namespace Bench
}  // namespace Zelbor
