// Thumbnails of 100 photos of 24 megapixels: through the preview workers and the manager, and, as the
// baseline, decoded one after the other by Qt's JPEG reader at a reduced scale.
//
// The photos are written once per process into a temporary folder (four distinct pictures copied to
// 100 files); writing them is not measured.

#include "BenchApplication.h"

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequester.h>

#include <MediaRuntime/Runtime/CoreManager.h>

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
#include <QThread>

#include <memory>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

constexpr int PHOTO_WIDTH = 6000;
constexpr int PHOTO_HEIGHT = 4000;
constexpr int PHOTOS = 100;
constexpr int DISTINCT = 4;
constexpr int THUMB_WIDTH = 160;
constexpr int THUMB_HEIGHT = 120;

// A store that keeps nothing, as the editing window's.
class NoStore : public RudidUtil::IPreviewSimpleSource
{
public:
    void AddPreviewCache(const CacheItems&) const override {}
    std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>&) const override { return {}; }
    void DeletePreviewCache(const std::vector<ioPath>&) const override {}
};

class Thumbnail : public PreviewRequester
{
public:
    explicit Thumbnail(int* finals) : m_finals(finals) {}
    void SetPixmap(Mode mode, const QPixmap& pixmap) override
    {
        if (mode != Preliminary && !m_done) {
            m_done = true;
            ++*m_finals;
            ok = mode == Final && pixmap.width() == THUMB_WIDTH && pixmap.height() == THUMB_HEIGHT;
        }
    }
    bool ok = false;

private:
    int* m_finals;
    bool m_done = false;
};

QImage Photo(int seed)
{
    QImage image(PHOTO_WIDTH, PHOTO_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < PHOTO_HEIGHT; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PHOTO_WIDTH; ++x)
            row[x] = qRgb((x / 7 + seed * 40) & 255, (y / 5 + x / 50) & 255, ((x ^ y) / 9 + seed * 13) & 255);
    }
    return image;
}

struct Fixture
{
    Fixture()
    {
        StartBenchApplication();

        std::vector<QString> originals;
        for (int seed = 0; seed < DISTINCT; ++seed) {
            originals.push_back(folder.filePath(QStringLiteral("original%1.jpg").arg(seed)));
            Photo(seed).save(originals.back(), "JPG", 90);
        }
        for (int i = 0; i < PHOTOS; ++i) {
            const QString path =
                folder.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile::copy(originals[i % DISTINCT], path);
            paths.push_back(path);
        }
    }

    QTemporaryDir folder;
    std::vector<QString> paths;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_PreviewManagerThumbnails(benchmark::State& state)
{
    Fixture& fixture = Shared();
    double firstMs = 0;
    double totalMs = 0;
    int rounds = 0;
    for (auto _ : state) {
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
        while (finals < PHOTOS && timer.elapsed() < 600000) {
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
    state.counters["first_ms"] = firstMs / rounds;
    state.counters["total_ms"] = totalMs / rounds;
    state.counters["cpus"] = QThread::idealThreadCount();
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

BENCHMARK(BM_PreviewManagerThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShrinkOnLoadBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
