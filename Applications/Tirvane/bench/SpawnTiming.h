// Spawning a program in a fresh process with private home and XDG folders, offscreen, and reading back
// the moment it reports on its standard output (steady-clock nanoseconds), for the start benchmarks.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace Zelbor {
namespace Tirvane {
namespace Bench {

// The folder of the benchmark, where the probe programs are built.
inline QString BenchFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Seconds from the spawn of the program (in the benchmark's folder) to the moment it reports; negative
// when the run failed.
inline double SpawnToReportedMoment(const QString& program, const QStringList& arguments)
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
    process.start(QDir(BenchFolder()).filePath(program), arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1.0;
    bool parsed = false;
    const long long reportedNs = process.readAllStandardOutput().trimmed().toLongLong(&parsed);
    if (!parsed)
        return -1.0;
    const long long spawnedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    return static_cast<double>(reportedNs - spawnedNs) / 1e9;
}

}  // namespace Bench
}  // namespace Tirvane
}  // namespace Zelbor
