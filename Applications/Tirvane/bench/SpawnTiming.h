// Spawning a program in a fresh process with private home and XDG folders, and reading back what it
// reports on its standard output: offscreen, the moment it reports (steady-clock nanoseconds), for the
// start benchmarks; on the X display, its figures, for the window benchmarks.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace Bench {

// The folder of the benchmark, where the probe programs are built.
inline QString BenchFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// What a spawned program reported: seconds from its spawn to the moment it reports (negative when the
// run failed) and, when it reports them, the shared libraries it had mapped then (else -1) and the seconds
// from its spawn to the entry of its `main` (else negative).
struct SpawnReport
{
    double seconds = -1.0;
    int libraries = -1;
    double mainSeconds = -1.0;
};

// The editor's probes (GlimmoraStartProbe, GlimmoraPhotoProbe) are the program itself.
inline bool IsEditorProbe(const QString& program)
{
    return program.startsWith(QStringLiteral("Glimmora"));
}

// Writes into the folder a testing customization whose media address is a port on 127.0.0.1 that nobody
// listens on, and returns the program option that hands it to the editor: what the editor fetches at
// start fails at once and nothing leaves the machine.
inline QString OfflineMediaOption(const QTemporaryDir& folder)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const QString path = folder.filePath(QStringLiteral("testing.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:%1/%2\n")
                       .arg(port)
                       .arg(QStringLiteral("%1/%2.%3"))
                       .toUtf8());
    return QStringLiteral("--test-customization-config=") + path;
}

// The environment of a spawned program: the system's, with the home and XDG folders inside the folder
// (made, private to the user) and the Qt platform plugin.
inline QProcessEnvironment PrivateEnvironment(const QTemporaryDir& home, const QString& platform)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    return environment;
}

// Sets the process up to run the program with private home and XDG folders under home on the Qt platform,
// and answers the arguments to start it with: the editor's probes get a media address on this machine
// (OfflineMediaOption) before the given ones.
inline QStringList PrepareSpawn(QProcess& process, const QTemporaryDir& home, const QString& program,
                                const QStringList& arguments, const QString& platform)
{
    QStringList programArguments = arguments;
    if (IsEditorProbe(program))
        programArguments.prepend(OfflineMediaOption(home));
    process.setProcessEnvironment(PrivateEnvironment(home, platform));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    return programArguments;
}

// Spawns the program (in the benchmark's folder) and reads its report. The editor's probes get a media
// address on this machine (OfflineMediaOption) before the arguments.
inline SpawnReport SpawnAndReadReport(const QString& program, const QStringList& arguments)
{
    QTemporaryDir home;
    QProcess process;
    const QStringList programArguments =
        PrepareSpawn(process, home, program, arguments, QStringLiteral("offscreen"));
    process.setStandardErrorFile(QProcess::nullDevice());

    SpawnReport report;
    const auto spawned = std::chrono::steady_clock::now();
    process.start(QDir(BenchFolder()).filePath(program), programArguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return report;
    const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
    bool parsed = false;
    const long long reportedNs = fields.value(0).toLongLong(&parsed);
    if (!parsed)
        return report;
    const long long spawnedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    report.seconds = static_cast<double>(reportedNs - spawnedNs) / 1e9;
    if (fields.size() > 1)
        report.libraries = fields.at(1).toInt(&parsed);
    if (!parsed)
        report.libraries = -1;
    if (fields.size() > 2) {
        const long long mainNs = fields.at(2).toLongLong(&parsed);
        if (parsed)
            report.mainSeconds = static_cast<double>(mainNs - spawnedNs) / 1e9;
    }
    return report;
}

// Seconds from the spawn of the program (in the benchmark's folder) to the moment it reports; negative
// when the run failed.
inline double SpawnToReportedMoment(const QString& program, const QStringList& arguments)
{
    return SpawnAndReadReport(program, arguments).seconds;
}

// What a program that prints figures reported: each "figure <name> <value>" line of its standard output,
// and the moment it ended (steady clock, taken as soon as its end was seen). error is empty when the
// program ended by itself with status 0; else it holds the last lines of its standard error.
struct FigureReport
{
    std::map<std::string, double> figures;
    std::map<std::string, long long> whole;
    std::chrono::steady_clock::time_point ended;
    QString error;

    double Figure(const std::string& name) const
    {
        const auto found = figures.find(name);
        return found == figures.end() ? -1.0 : found->second;
    }
    // Milliseconds from a moment the program reported as steady-clock nanoseconds to its end (-1 when
    // it did not report it).
    double MsFromMomentToEnd(const std::string& moment) const
    {
        const auto found = whole.find(moment);
        if (found == whole.end())
            return -1.0;
        const long long endedNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(ended.time_since_epoch()).count();
        return static_cast<double>(endedNs - found->second) / 1e6;
    }
};

// Spawns the program (in the benchmark's folder) on the X display of the environment with private home
// and XDG folders (and the editor's probes with the media address on this machine), waits at most the
// patience for its end and reads its figures.
inline FigureReport SpawnAndReadFigures(const QString& program, const QStringList& arguments,
                                        int patienceMs = 300000)
{
    QTemporaryDir home;
    QProcess process;
    const QStringList programArguments =
        PrepareSpawn(process, home, program, arguments, QStringLiteral("xcb"));
    const QString errors = home.filePath(QStringLiteral("stderr.txt"));
    process.setStandardErrorFile(errors);

    FigureReport report;
    process.start(QDir(BenchFolder()).filePath(program), programArguments);
    const bool ended = process.waitForFinished(patienceMs);
    report.ended = std::chrono::steady_clock::now();
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3 || fields.at(0) != "figure")
            continue;
        bool parsed = false;
        const double value = fields.at(2).toDouble(&parsed);
        if (parsed)
            report.figures[fields.at(1).toStdString()] = value;
        const long long whole = fields.at(2).toLongLong(&parsed);
        if (parsed)
            report.whole[fields.at(1).toStdString()] = whole;
    }
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QFile file(errors);
        QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        report.error = program + (ended ? QStringLiteral(" failed: ") : QStringLiteral(" did not end: ")) +
                       process.errorString() + QStringLiteral("; ") +
                       QString::fromLocal8Bit(text.right(600)).trimmed();
    }
    return report;
}

}  // namespace Bench
}  // namespace Tirvane
}  // namespace Zelbor
