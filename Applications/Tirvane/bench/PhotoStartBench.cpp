// Time from spawning a program with a 24-megapixel JPEG photo on its command line to the first paint
// that shows the photo, a fresh process per run with private home and XDG folders, offscreen: the
// editor against a plain Qt program that reads the photo scaled to its window with QImageReader. The two
// run alternately in every iteration; the iteration time is the editor's, the counters give the plain
// program's time and the ratio of the two.
#include <QTemporaryDir>

#include "PhotoLikeJpeg.h"
#include "SpawnTiming.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int PHOTO_WIDTH = 6000;
constexpr int PHOTO_HEIGHT = 4000;

// A 24-megapixel photo-like picture, written once per run.
const QString& PhotoPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("photo.jpg"));
        return Zelbor::Tirvane::Bench::WritePhotoLikeJpeg(file, PHOTO_WIDTH, PHOTO_HEIGHT) ? file : QString();
    }();
    return path;
}

// Seconds from the spawn to the paint that shows the photo; negative when the run failed.
double SpawnToPhotoShown(const QString& program, const QString& photo)
{
    return Zelbor::Tirvane::Bench::SpawnToReportedMoment(program, QStringList{photo});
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
