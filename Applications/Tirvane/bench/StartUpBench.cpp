// Time from spawning a program to its window's first paint, a fresh process per run with private home
// and XDG folders, offscreen: the editor's start against a plain Qt main window.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QString StartUpBenchFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Seconds from the spawn to the first paint the program reports; negative when the run failed.
double SpawnToFirstPaint(const QString& program)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    const auto spawned = std::chrono::steady_clock::now();
    process.start(QDir(StartUpBenchFolder()).filePath(program), QStringList());
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1.0;
    bool parsed = false;
    const long long paintedNs = process.readAllStandardOutput().trimmed().toLongLong(&parsed);
    if (!parsed)
        return -1.0;
    const long long spawnedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    return static_cast<double>(paintedNs - spawnedNs) / 1e9;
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
