// Time from spawning a program with a 24-megapixel JPEG photo on its command line to the first paint
// that shows the photo, a fresh process per run with private home and XDG folders, offscreen: the
// editor against a plain Qt program that reads the photo scaled to its window with QImageReader. The two
// run alternately in every iteration; the iteration time is the editor's, the counters give the plain
// program's time and the ratio of the two.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int PHOTO_WIDTH = 6000;
constexpr int PHOTO_HEIGHT = 4000;

QString PhotoBenchFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// A 24-megapixel photo-like picture (smooth gradients under a fine pattern, so that the JPEG is of a
// camera's size), written once per run.
const QString& PhotoPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QImage image(PHOTO_WIDTH, PHOTO_HEIGHT, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = ((x * 7 + y * 13) ^ (x * y)) & 31;
                row[x] = qRgb((x * 255 / PHOTO_WIDTH + grain) & 255, (y * 255 / PHOTO_HEIGHT + grain) & 255,
                              ((x + y) * 255 / (PHOTO_WIDTH + PHOTO_HEIGHT) + grain) & 255);
            }
        }
        QPainter painter(&image);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(PHOTO_WIDTH / 3, PHOTO_HEIGHT / 3), PHOTO_WIDTH / 8, PHOTO_HEIGHT / 8);
        painter.end();
        const QString file = folder.filePath(QStringLiteral("photo.jpg"));
        return image.save(file, "JPEG", 90) ? file : QString();
    }();
    return path;
}

// Seconds from the spawn to the paint that shows the photo; negative when the run failed.
double SpawnToPhotoShown(const QString& program, const QString& photo)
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
    process.start(QDir(PhotoBenchFolder()).filePath(program), QStringList{photo});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1.0;
    bool parsed = false;
    const long long shownNs = process.readAllStandardOutput().trimmed().toLongLong(&parsed);
    if (!parsed)
        return -1.0;
    const long long spawnedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    return static_cast<double>(shownNs - spawnedNs) / 1e9;
}

void BM_GlimmoraPhotoShownBesidePlainQt(benchmark::State& state)
{
    const QString& photo = PhotoPath();
    if (photo.isEmpty()) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    double glimmoraTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        const double plain = SpawnToPhotoShown(QStringLiteral("PlainPhotoProbe"), photo);
        const double glimmora = SpawnToPhotoShown(QStringLiteral("GlimmoraPhotoProbe"), photo);
        if (plain < 0 || glimmora < 0) {
            state.SkipWithError("a program did not show the photo and quit");
            break;
        }
        glimmoraTotal += glimmora;
        plainTotal += plain;
        state.SetIterationTime(glimmora);
    }
    if (plainTotal > 0) {
        state.counters["plain_qt_ms"] = benchmark::Counter(plainTotal * 1000 / state.iterations());
        state.counters["ratio"] = benchmark::Counter(glimmoraTotal / plainTotal);
    }
}

}  // namespace

BENCHMARK(BM_GlimmoraPhotoShownBesidePlainQt)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
