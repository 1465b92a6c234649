// Opening a 24-megapixel JPEG photo: OpenCV's imread of the same file (the baseline) beside each stage on
// the way to a document (the file decoded into a frame, the runtime's picture reader with the tags, the
// whole document), the time until the early screen-size picture of an open arrives, and the early picture
// of a file read ahead beside Qt's own reader of the same file scaled to a window.
//
// The photo is made here: a smooth random colour field with fine noise and strokes, which compresses
// about as a camera photo does (some 8 MB at quality 92).

#include "BenchSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/ImageReadAhead.h>

#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Jpeg/JpegDecoder.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/Settings/ImplNames.h>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Bench;

struct Photo
{
    QTemporaryDir folder;
    std::string path;
    std::vector<std::uint8_t> bytes;

    Photo()
    {
        cv::RNG random(24);
        cv::Mat field(static_cast<int>(HEIGHT / 50), static_cast<int>(WIDTH / 50), CV_8UC3);
        random.fill(field, cv::RNG::UNIFORM, 0, 255);
        cv::Mat photo;
        cv::resize(field, photo, cv::Size(static_cast<int>(WIDTH), static_cast<int>(HEIGHT)), 0, 0,
                   cv::INTER_CUBIC);
        cv::Mat noise(photo.size(), CV_8UC3);
        random.fill(noise, cv::RNG::NORMAL, 0, 8);
        photo += noise;
        for (int i = 0; i < 200; ++i) {
            const cv::Point from(random.uniform(0, static_cast<int>(WIDTH)),
                                 random.uniform(0, static_cast<int>(HEIGHT)));
            const cv::Point to(random.uniform(0, static_cast<int>(WIDTH)),
                               random.uniform(0, static_cast<int>(HEIGHT)));
            cv::line(photo, from, to,
                     cv::Scalar(random.uniform(0, 255), random.uniform(0, 255), random.uniform(0, 255)),
                     random.uniform(1, 6));
        }
        path = folder.filePath("photo.jpg").toStdString();
        cv::imwrite(path, photo, {cv::IMWRITE_JPEG_QUALITY, 92});
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

Photo& ThePhoto()
{
    static Photo photo;
    return photo;
}

IDovizIded::Initializer DocumentOf(const Photo& photo, const QTemporaryDir& folder)
{
    IDovizIded::Initializer initializer;
    initializer.sessionId = "open";
    initializer.filePath = photo.path;
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    return initializer;
}

// The baseline: OpenCV reads the file into a BGR matrix.
void BM_OpenJpegImread(benchmark::State& state)
{
    const Photo& photo = ThePhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::imread(photo.path, cv::IMREAD_COLOR));
    state.SetLabel(std::to_string(photo.bytes.size() / 1024) + " KiB");
}
BENCHMARK(BM_OpenJpegImread)->UseRealTime()->Unit(benchmark::kMillisecond);

// Stage: the bytes in memory decoded into a BGRA frame, in bands on every core.
void BM_OpenJpegDecodeToFrame(benchmark::State& state)
{
    StartRuntime();
    const Photo& photo = ThePhoto();
    const SP<Proc::IFactoryDataVideo> frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Proc::JpegDecoder::Decode(photo.bytes.data(), photo.bytes.size(), *frames, cv::getNumThreads()));
    }
}
BENCHMARK(BM_OpenJpegDecodeToFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// Stage: the runtime's picture reader on the file, its tags included.
void BM_OpenJpegPictureReader(benchmark::State& state)
{
    StartRuntime();
    const Photo& photo = ThePhoto();
    const SP<Proc::IEffectFactory> factory = Core::CoreManager::Instance().GetEffectFactory();
    for (auto _ : state) {
        SP<Proc::IOneInputEffectVideo> effect = factory->CreateOneInputEffect(
            Proc::SettingsEffectVideoIO::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
        auto* reader = dynamic_cast<Proc::IEffectVideoIO*>(effect.get());
        reader->SetMetadata(SP<Proc::IImageMetadata>(new Proc::ImageMetadata()));
        reader->SetSettings(
            Proc::SettingsEffectVideoIO(Proc::SettingsEffectVideoIO::OPERATION_READ, photo.path));
        SP<Proc::IDataVideo> frame;
        reader->Process(frame);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_OpenJpegPictureReader)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole open: the file becomes a document.
void BM_OpenJpegDocument(benchmark::State& state)
{
    StartRuntime();
    const Photo& photo = ThePhoto();
    QTemporaryDir folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(IDovizIded::Create(DocumentOf(photo, folder)));
}
BENCHMARK(BM_OpenJpegDocument)->UseRealTime()->Unit(benchmark::kMillisecond);

// From the start of an open to the early picture for a 1920x1080 screen (the open itself goes on
// untimed).
void BM_OpenJpegTimeToPreview(benchmark::State& state)
{
    StartRuntime();
    const Photo& photo = ThePhoto();
    QTemporaryDir folder;
    for (auto _ : state) {
        IDovizIded::Initializer initializer = DocumentOf(photo, folder);
        initializer.previewWidth = 1920;
        initializer.previewHeight = 1080;
        const auto start = std::chrono::steady_clock::now();
        double seconds = -1;
        initializer.previewHandler = [&](const SP<Proc::IDataVideo>&, std::uint32_t, std::uint32_t) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        const SP<IDovizIded> document = IDovizIded::Create(initializer);
        if (seconds < 0) {
            state.SkipWithError("no early picture");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenJpegTimeToPreview)->UseManualTime()->Unit(benchmark::kMillisecond);

// The early picture of a file read ahead for an 800x600 screen (the offscreen screen of the start
// benchmarks), from the beginning of the reading to the picture in hand, on its one thread; beside it, in
// the same iterations, what a bare Qt program does for the same photo: QImageReader reads it scaled to
// fit a 1024x768 window. The iteration time is the read-ahead's; the counters give Qt's and the ratio.
void BM_OpenJpegEarlyPictureBesideQImageReader(benchmark::State& state)
{
    const Photo& photo = ThePhoto();
    const QString path = QString::fromStdString(photo.path);
    double aheadTotal = 0;
    double qtTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            reader.setScaledSize(reader.size().scaled(1024, 768, Qt::KeepAspectRatio));
            benchmark::DoNotOptimize(reader.read());
        }
        const double qt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        ImageReadAhead::Begin(photo.path, 800, 600);
        {
            // Takes the reading over and waits for its thread.
            const ImageReadAhead ahead(photo.path, 800, 600);
            if (!ahead.IsReading()) {
                state.SkipWithError("the reading begun was not taken over");
                break;
            }
        }
        const double read = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(read);
        aheadTotal += read;
        qtTotal += qt;
    }
    if (qtTotal > 0) {
        state.counters["qimagereader_ms"] = benchmark::Counter(qtTotal * 1000 / state.iterations());
        state.counters["ratio"] = benchmark::Counter(aheadTotal / qtTotal);
    }
}
BENCHMARK(BM_OpenJpegEarlyPictureBesideQImageReader)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
