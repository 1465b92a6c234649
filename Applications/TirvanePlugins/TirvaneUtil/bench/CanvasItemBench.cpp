// The canvas item with a 24-megapixel BGRA frame: showing a new frame against copying its bytes, the
// resample of a paint at 25 percent against OpenCV's area resize of the same pixels, and ten zoom steps
// of a view over the canvas against OpenCV's area resize of the frame to the same ten sizes.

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
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <chrono>
#include <cmath>
#include <cstdint>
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

// Ten steps of 10 percent each from the fit of the frame into a 1600 by 1000 viewport (25 percent), as
// the zoom panel takes them.
std::vector<double> ZoomSteps()
{
    std::vector<double> steps;
    double scale = 0.25;
    for (int i = 0; i < 10; ++i) {
        scale *= 1.1;
        steps.push_back(scale);
    }
    return steps;
}

QSize StepSize(double scale)
{
    return QSize(static_cast<int>(std::lround(CANVAS_BENCH_WIDTH * scale)),
                 static_cast<int>(std::lround(CANVAS_BENCH_HEIGHT * scale)));
}

// Each iteration: the view back at 25 percent (untimed), then ten zoom steps, each painted into the
// viewport as the screen would get it.
void CanvasZoomSteps(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    Util::ImageUtils utils;
    QGraphicsScene scene;
    auto* canvas = new CanvasItem(utils, setup.frame, nullptr);
    scene.addItem(canvas);
    CanvasItem::SetSceneRect(&scene, *setup.frame->GetFrameInfo());
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view.resize(1600, 1000);
    QImage target(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const std::vector<double> steps = ZoomSteps();
    const auto show = [&](double scale) {
        view.setTransform(QTransform::fromScale(scale, scale));
        view.centerOn(CANVAS_BENCH_WIDTH / 2.0, CANVAS_BENCH_HEIGHT / 2.0);
        view.viewport()->render(&target);
    };
    for (auto _ : state) {
        state.PauseTiming();
        show(0.25);
        state.ResumeTiming();
        for (const double scale : steps)
            show(scale);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(steps.size()));
    if (canvas->GetScaledPixmap().size() != StepSize(steps.back()))
        state.SkipWithError("the last step did not paint from a copy of its own size");
}
BENCHMARK(CanvasZoomSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: OpenCV's area resize, on all of its threads, of the frame to the same ten sizes.
void CanvasZoomStepsOpenCvArea(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    const cv::Mat source(setup.pixels.height(), setup.pixels.width(), CV_8UC4,
                         const_cast<uchar*>(setup.pixels.constBits()), setup.pixels.bytesPerLine());
    const std::vector<double> steps = ZoomSteps();
    cv::Mat result;
    for (auto _ : state) {
        for (const double scale : steps) {
            const QSize size = StepSize(scale);
            cv::resize(source, result, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
            benchmark::DoNotOptimize(result.data);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(steps.size()));
}
BENCHMARK(CanvasZoomStepsOpenCvArea)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first hit test of a new frame (the pointer moved over the canvas after an apply, the view asking
// whether the canvas is under it), of an opaque photo (arg 0) and of one whose left half is transparent
// (arg 1, a removed background), beside a copy of the frame's bytes in the same run.
void CanvasFirstHitTest(benchmark::State& state)
{
    CanvasBenchSetup& setup = Setup();
    SP<Proc::IDataVideo> frame = setup.frame;
    if (state.range(0) == 1) {
        QImage cut = setup.pixels.copy();
        for (int y = 0; y < cut.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
            for (int x = 0; x < cut.width() / 2; ++x)
                row[x] = 0;
        }
        frame = Util::ImageUtils::ImageToFrame(cut);
    }
    Util::ImageUtils utils;
    CanvasItem canvas(utils, frame, nullptr);
    std::vector<uchar> copy(static_cast<std::size_t>(setup.pixels.sizeInBytes()));
    double baseline = 0;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.SetFrame(Util::ImageUtils::ImageToFrame(Util::ImageUtils::FrameToImage(frame).copy()));
        const auto started = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), setup.pixels.constBits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        baseline +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas.contains(QPointF(100.5, 100.5)));
    }
    state.counters["baseline_copy_ms"] = baseline / static_cast<double>(state.iterations());
}
BENCHMARK(CanvasFirstHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
