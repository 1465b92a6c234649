// Thumbnails of 100 photos of 24 megapixels: through the preview workers and the manager, and, as the
// baseline, decoded one after the other by Qt's JPEG reader at a reduced scale.
//
// The photos come from PreviewBenchPhotos.h.

#include "BenchApplication.h"
#include "PreviewBenchPhotos.h"

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequester.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Util/UsableCores.h>

#include <benchmark/benchmark.h>

#include <glog/logging.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using namespace BenchPhotos;

// Measures how long 100 thumbnails take through the preview manager, against a plain loop that
// decodes the same files one by one on the calling thread. In the manager's run, requesters
// register their photos and the event loop is pumped until a shared counter shows that all have
// ended. Both benchmarks take their photos from the shared fixture before timing starts, and
// report averages per round as counters.
class Thumbnail : public PreviewRequester
{
public:
    explicit Thumbnail(int* finals) : m_finals(finals) {}
    void SetPixmap(Mode mode, const QPixmap& pixmap) override
    {
        // Preliminary pictures are passed over, and only the first other result counts, so the
        // counter rises at most once per thumbnail. A result that is not Final still counts as
        // ended but leaves ok false, so a failure does not hold up the wait.
        if (mode != Preliminary && !m_done) {
            m_done = true;
            ++*m_finals;
            ok = mode == Final && pixmap.width() == THUMB_WIDTH && pixmap.height() == THUMB_HEIGHT;
        }
    }
    bool ok = false;

private:
    // A plain int shared by all thumbnails of a round, so SetPixmap has to run on the thread that
    // pumps the event loop.
    int* m_finals;
    bool m_done = false;
};

void BM_PreviewManagerThumbnails(benchmark::State& state)
{
    Fixture& fixture = Shared();
    double firstMs = 0;
    double totalMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Made anew each round over a store that returns nothing, so no round gets thumbnails from
        // that store. Declared first, it outlives the round's thumbnails.
        const std::unique_ptr<RudidUtil::ICache> manager =
            PreviewRequestManager::Create(std::make_shared<NoStore>());
        int finals = 0;
        std::vector<std::unique_ptr<Thumbnail>> thumbnails;
        for (int i = 0; i < PHOTOS; ++i)
            thumbnails.push_back(std::make_unique<Thumbnail>(&finals));

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < PHOTOS; ++i)
            thumbnails[i]->RegisterPreviewRequest(fixture.paths[i], ioPath(fixture.paths[i].toStdString()),
                                                  THUMB_WIDTH, THUMB_HEIGHT);
        qint64 first = -1;
        // Gives up after ten minutes; thumbnails without a result by then still have ok false and
        // are reported as an error below.
        while (finals < PHOTOS && timer.elapsed() < 600000) {
            // Sleeps until events arrive instead of spinning, which leaves the processor to the
            // workers.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (first < 0 && finals > 0)
                first = timer.nsecsElapsed();
        }
        const qint64 total = timer.nsecsElapsed();
        for (const auto& thumbnail : thumbnails) {
            if (!thumbnail->ok) {
                state.SkipWithError("a thumbnail failed");
                break;
            }
        }
        firstMs += first / 1e6;
        totalMs += total / 1e6;
        ++rounds;
    }
    // Runs from the first registration to the last result, while the benchmark's own time also
    // includes making and destroying the manager and the thumbnails.
    state.counters["first_ms"] = firstMs / rounds;
    state.counters["total_ms"] = totalMs / rounds;
    state.counters["cpus"] = Core::UsableCores();
}

void BM_ShrinkOnLoadBaseline(benchmark::State& state)
{
    Fixture& fixture = Shared();
    double totalMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : fixture.paths) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            // Covering the thumbnail, then cropped to it, as the workers do.
            const QSize scaled = size.scaled(THUMB_WIDTH, THUMB_HEIGHT, Qt::KeepAspectRatioByExpanding);
            // Set before reading, so the reader can shrink while decoding. A 6000 by 4000 photo
            // becomes 180 by 120, and the crop then drops 10 columns on either side.
            reader.setScaledSize(scaled);
            QImage image = reader.read();
            image = image.copy((image.width() - THUMB_WIDTH) / 2, (image.height() - THUMB_HEIGHT) / 2,
                               THUMB_WIDTH, THUMB_HEIGHT);
            benchmark::DoNotOptimize(image);
        }
        totalMs += timer.nsecsElapsed() / 1e6;
        ++rounds;
    }
    state.counters["total_ms"] = totalMs / rounds;
}

// Real time is used because the work happens on other threads, which the calling thread's
// processor time would miss.
BENCHMARK(BM_PreviewManagerThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShrinkOnLoadBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
