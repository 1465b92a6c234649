// The canvas item with a 24-megapixel BGRA frame: showing a new frame against copying its bytes, and the
// resample of a paint at 25 percent against OpenCV's area resize of the same pixels.

#include "BenchApplication.h"

#include <TirvaneUtil/UI/CanvasItem.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <benchmark/benchmark.h>

#include <glog/logging.h>

#include <opencv2/imgproc.hpp>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstring>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

constexpr int CANVAS_BENCH_WIDTH = 6000;
constexpr int CANVAS_BENCH_HEIGHT = 4000;

struct CanvasBenchSetup
{
    CanvasBenchSetup()
    {
        StartBenchApplication();
        QImage image(CANVAS_BENCH_WIDTH, CANVAS_BENCH_HEIGHT, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgba((x / 3) & 255, (y / 2) & 255, (x ^ y) & 255, 255);
        }
        frame = Util::ImageUtils::ImageToFrame(image);
        pixels = image;
    }

    SP<Proc::IDataVideo> frame;
    QImage pixels;
};

CanvasBenchSetup& Setup()
{
    static CanvasBenchSetup setup;
    return setup;
}

void CanvasSetFrame(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    Util::ImageUtils utils;
    CanvasItem canvas(utils, setup.frame, nullptr);
    for (auto _ : state)
        canvas.SetFrame(setup.frame);
    state.SetBytesProcessed(state.iterations() * setup.pixels.sizeInBytes());
}
BENCHMARK(CanvasSetFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void CanvasFrameMemcpy(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    std::vector<uchar> copy(static_cast<std::size_t>(setup.pixels.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(copy.data(), setup.pixels.constBits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * setup.pixels.sizeInBytes());
}
BENCHMARK(CanvasFrameMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// One paint at 25 percent that has to resample (a new frame each time drops the copy; the frame is
// shown outside the timing).
void CanvasPaintQuarter(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    Util::ImageUtils utils;
    QGraphicsScene scene;
    auto* canvas = new CanvasItem(utils, setup.frame, nullptr);
    scene.addItem(canvas);
    CanvasItem::SetSceneRect(&scene, *setup.frame->GetFrameInfo());
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(1600, 1100);
    view.setTransform(QTransform::fromScale(0.25, 0.25));
    QImage target(1600, 1100, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        canvas->SetFrame(setup.frame);
        state.ResumeTiming();
        QPainter painter(&target);
        QStyleOptionGraphicsItem option;
        painter.setTransform(QTransform::fromScale(0.25, 0.25));
        canvas->paint(&painter, &option, nullptr);
    }
    if (canvas->GetScaledPixmap().size() != QSize(1500, 1000))
        state.SkipWithError("the paint did not resample to 1500 by 1000");
}
BENCHMARK(CanvasPaintQuarter)->Unit(benchmark::kMillisecond)->UseRealTime();

void CanvasResizeOpenCv(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    const cv::Mat source(setup.pixels.height(), setup.pixels.width(), CV_8UC4,
                         const_cast<uchar*>(setup.pixels.constBits()), setup.pixels.bytesPerLine());
    cv::Mat result;
    for (auto _ : state) {
        cv::resize(source, result, cv::Size(1500, 1000), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(result.data);
    }
}
BENCHMARK(CanvasResizeOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
