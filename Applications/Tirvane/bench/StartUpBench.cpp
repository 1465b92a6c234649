// Time from spawning a program to its window's first paint, a fresh process per run with private home
// and XDG folders, offscreen: the editor's start against a plain Qt main window.

#include "SpawnTiming.h"

#include <benchmark/benchmark.h>

namespace {

// Seconds from the spawn to the first paint the program reports; negative when the run failed.
double SpawnToFirstPaint(const QString& program)
{
    return Zelbor::Tirvane::Bench::SpawnToReportedMoment(program, QStringList());
}

void RunSpawnBenchmark(benchmark::State& state, const QString& program)
{
    for (auto _ : state) {
        const double seconds = SpawnToFirstPaint(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not paint its window and quit");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_GlimmoraStartToFirstPaint(benchmark::State& state)
{
    RunSpawnBenchmark(state, QStringLiteral("GlimmoraStartProbe"));
}

void BM_PlainMainWindowToFirstPaint(benchmark::State& state)
{
    RunSpawnBenchmark(state, QStringLiteral("PlainWindowProbe"));
}

}  // namespace

BENCHMARK(BM_GlimmoraStartToFirstPaint)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMainWindowToFirstPaint)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
