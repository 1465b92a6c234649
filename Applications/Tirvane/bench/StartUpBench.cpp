// Time from spawning a program to its window's first paint, a fresh process per run with private home
// and XDG folders, offscreen: the editor's start against a plain Qt main window, each alone and the two
// alternately in one benchmark (the figure that stands against the machine's load: both see the same).
// The start before any window has its own pair: the editor up to its application object against a plain
// QApplication, split at the entry of `main`.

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

// The editor and the plain window alternately; the iteration time is the editor's, the counters give the
// plain window's time, the ratio of the two and the shared libraries each had mapped at its first paint.
void BM_GlimmoraStartBesidePlainWindow(benchmark::State& state)
{
    double glimmoraTotal = 0;
    double plainTotal = 0;
    int glimmoraLibraries = 0;
    int plainLibraries = 0;
    for (auto _ : state) {
        const auto plain = Zelbor::Tirvane::Bench::SpawnAndReadReport(QStringLiteral("PlainWindowProbe"), {});
        const auto glimmora =
            Zelbor::Tirvane::Bench::SpawnAndReadReport(QStringLiteral("GlimmoraStartProbe"), {});
        if (plain.seconds < 0 || glimmora.seconds < 0) {
            state.SkipWithError("a program did not paint its window and quit");
            break;
        }
        glimmoraTotal += glimmora.seconds;
        plainTotal += plain.seconds;
        glimmoraLibraries = glimmora.libraries;
        plainLibraries = plain.libraries;
        state.SetIterationTime(glimmora.seconds);
    }
    if (plainTotal > 0) {
        state.counters["plain_window_ms"] = benchmark::Counter(plainTotal * 1000 / state.iterations());
        state.counters["ratio"] = benchmark::Counter(glimmoraTotal / plainTotal);
        state.counters["libraries"] = benchmark::Counter(glimmoraLibraries);
        state.counters["plain_libraries"] = benchmark::Counter(plainLibraries);
    }
}

// The start before any window, alternately: the editor from its spawn to its application object against a
// plain QApplication. The iteration time is the editor's; the counters split each into the time before
// `main` (loading and initialising the libraries) and the time in `main` up to the application object, and
// give the ratio of the two totals and the shared libraries each had mapped.
void BM_GlimmoraApplicationBesidePlain(benchmark::State& state)
{
    Zelbor::Tirvane::Bench::SpawnReport glimmoraSum;
    Zelbor::Tirvane::Bench::SpawnReport plainSum;
    glimmoraSum.seconds = glimmoraSum.mainSeconds = plainSum.seconds = plainSum.mainSeconds = 0;
    for (auto _ : state) {
        const auto plain =
            Zelbor::Tirvane::Bench::SpawnAndReadReport(QStringLiteral("PlainApplicationProbe"), {});
        const auto glimmora =
            Zelbor::Tirvane::Bench::SpawnAndReadReport(QStringLiteral("GlimmoraApplicationProbe"), {});
        if (plain.seconds < 0 || glimmora.seconds < 0 || plain.mainSeconds < 0 || glimmora.mainSeconds < 0) {
            state.SkipWithError("a program did not make its application object and report");
            break;
        }
        glimmoraSum.seconds += glimmora.seconds;
        glimmoraSum.mainSeconds += glimmora.mainSeconds;
        glimmoraSum.libraries = glimmora.libraries;
        plainSum.seconds += plain.seconds;
        plainSum.mainSeconds += plain.mainSeconds;
        plainSum.libraries = plain.libraries;
        state.SetIterationTime(glimmora.seconds);
    }
    if (plainSum.seconds > 0 && state.iterations() > 0) {
        const double perRunMs = 1000.0 / static_cast<double>(state.iterations());
        state.counters["spawn_to_main_ms"] = benchmark::Counter(glimmoraSum.mainSeconds * perRunMs);
        state.counters["main_to_application_ms"] =
            benchmark::Counter((glimmoraSum.seconds - glimmoraSum.mainSeconds) * perRunMs);
        state.counters["plain_spawn_to_main_ms"] = benchmark::Counter(plainSum.mainSeconds * perRunMs);
        state.counters["plain_main_to_application_ms"] =
            benchmark::Counter((plainSum.seconds - plainSum.mainSeconds) * perRunMs);
        state.counters["ratio"] = benchmark::Counter(glimmoraSum.seconds / plainSum.seconds);
        state.counters["libraries"] = benchmark::Counter(glimmoraSum.libraries);
        state.counters["plain_libraries"] = benchmark::Counter(plainSum.libraries);
    }
}

}  // namespace

BENCHMARK(BM_GlimmoraApplicationBesidePlain)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlimmoraStartBesidePlainWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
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
