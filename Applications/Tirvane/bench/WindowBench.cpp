// The editor in its real window, driven by synthetic mouse and key events (GlimmoraWindowProbe, one fresh
// process per run with private home and XDG folders and the media address on this machine), on a
// generated photo-like JPEG of 24 megapixels and, for the background removal, of 512 x 512. Each
// benchmark reports the probe's figures as counters beside their baseline measured in the same run and
// their goal (goal_*): slider drags beside a plain Qt program that scales the same photo to its view once
// per move (PlainSliderProbe); the selection after a brush stroke beside the graph cuts alone on the same
// marks: the segmentation effect's on the whole photo (graph_cut_ms) and the colour-model cut on the reduced
// copy that the stroke's object search runs (object_search_ms, which the ratio is taken against); the filter
// tiles beside one effect applied to the tiles' reduced copy; long applies (a denoise preset, Start
// Erasing, AutoSegmentation) beside the same work run directly on the interface thread in the same run and
// the times the issue that moved them off the interface thread measured, with their stalls beside their
// goal; quitting beside the plain Qt program quitting on Ctrl+Q. The iteration time is the
// benchmark's main figure (manual time).
//
// The programs need an X display; without one each benchmark is skipped. Run:
//     xvfb-run -a build/bin/TirvaneBench --benchmark_filter=Window
// or, with a screen that holds the default 1280 x 685 window in full colour (xvfb-run's own is 640 x 480 at 8
// bits), as the figures were taken:
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/TirvaneBench --benchmark_filter=BM_Window
// The filter also takes the offscreen start benchmarks; BM_Window takes these alone. Each benchmark runs
// three fresh processes (repetitions); on a loaded machine read the figures against their same-run baselines.
#include "PhotoLikeJpeg.h"
#include "SpawnTiming.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

using Zelbor::Tirvane::Bench::FigureReport;
using Zelbor::Tirvane::Bench::SpawnAndReadFigures;
using Clock = std::chrono::steady_clock;
using Zelbor::SP;

constexpr int LARGE_WIDTH = 6000;
constexpr int LARGE_HEIGHT = 4000;
constexpr int SMALL_SIDE = 512;
// The size the filters tool asks its tile previews at.
constexpr int TILE_WIDTH = 210;
constexpr int TILE_HEIGHT = 140;
// Where the probe's brush strokes go, in fractions of the photo (BackgroundRemovalScenario.h), and the
// half width of a mark, in fractions of the photo's longer side.
constexpr double OBJECT_Y = 1.0 / 3;
constexpr double OBJECT_FROM_X = 0.29;
constexpr double OBJECT_TO_X = 0.37;
constexpr double BACKGROUND_X = 0.9;
constexpr double MARK_HALF_WIDTH = 0.01;
// The object search after a removal brush's stroke: a colour-model graph cut (OpenCV's grabCut) on a copy
// of the photo whose longer side is at most this many pixels, over this many rounds.
constexpr int OBJECT_SEARCH_EXTENT = 512;
constexpr int OBJECT_SEARCH_ROUNDS = 3;

// The photo of the side (0: the 24-megapixel one), written once per run.
const QString& Photo(int side)
{
    static QTemporaryDir folder;
    static std::map<int, QString> paths;
    QString& path = paths[side];
    if (path.isEmpty()) {
        const QString file = folder.filePath(QStringLiteral("photo-%1.jpg").arg(side));
        const bool written = side == 0
                                 ? Zelbor::Tirvane::Bench::WritePhotoLikeJpeg(file, LARGE_WIDTH, LARGE_HEIGHT)
                                 : Zelbor::Tirvane::Bench::WritePhotoLikeJpeg(file, side, side);
        path = written ? file : QStringLiteral("-");
    }
    static const QString none;
    return path == QLatin1String("-") ? none : path;
}

// Whether the benchmark can run: an X display and the photo; else it is skipped with the reason.
bool Ready(benchmark::State& state, const QString& photo)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError(
            "no X display (DISPLAY is not set): run under a virtual one, "
            "xvfb-run -a build/bin/TirvaneBench --benchmark_filter=Window");
        return false;
    }
    if (photo.isEmpty()) {
        state.SkipWithError("the photo could not be written");
        return false;
    }
    return true;
}

FigureReport RunScenario(const char* scenario, const QString& photo)
{
    return SpawnAndReadFigures(
        QStringLiteral("GlimmoraWindowProbe"),
        {photo, QStringLiteral("--window-probe-scenario=") + QString::fromLatin1(scenario)});
}

// Whether every report holds its figures; else the benchmark is skipped with the first error.
bool Succeeded(benchmark::State& state, std::initializer_list<const FigureReport*> reports,
               std::initializer_list<const char*> figures = {})
{
    for (const FigureReport* report : reports) {
        if (!report->error.isEmpty()) {
            state.SkipWithError(report->error.toStdString().c_str());
            return false;
        }
    }
    for (const char* figure : figures) {
        if ((*reports.begin())->Figure(figure) < 0) {
            state.SkipWithError((std::string("the probe did not report ") + figure).c_str());
            return false;
        }
    }
    return true;
}

// Sums of named figures over the iterations, set as counters of their means at the end.
class Means
{
public:
    void Add(const std::string& name, double value) { m_sums[name] += value; }
    void Set(benchmark::State& state, const std::map<std::string, double>& goals = {}) const
    {
        const double iterations = std::max<double>(1, static_cast<double>(state.iterations()));
        for (const auto& sum : m_sums)
            state.counters[sum.first] = sum.second / iterations;
        for (const auto& goal : goals)
            state.counters["goal_" + goal.first] = goal.second;
    }
    double Mean(const std::string& name, const benchmark::State& state) const
    {
        const auto found = m_sums.find(name);
        return found == m_sums.end()
                   ? 0
                   : found->second / std::max<double>(1, static_cast<double>(state.iterations()));
    }

private:
    std::map<std::string, double> m_sums;
};

// The processing runtime with the image effects, started once per process.
void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        google::SetStderrLogging(google::GLOG_WARNING);
        Zelbor::Core::CoreManager& manager = Zelbor::Core::CoreManager::Instance();
        Zelbor::Core::CoreManager::Config config;
        config[Zelbor::Core::CoreManager::CONFIG_PLUGINS][Zelbor::Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

SP<Zelbor::Proc::IDataVideo> NewFrame(int format, int width, int height)
{
    Zelbor::Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(width);
    info.height = static_cast<std::uint32_t>(height);
    return Zelbor::Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(format, &info);
}

// The picture as a BGRA frame (a 32-bit RGB picture's bytes are blue, green, red and alpha).
SP<Zelbor::Proc::IDataVideo> ToFrame(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    SP<Zelbor::Proc::IDataVideo> frame = NewFrame(Zelbor::Proc::PIX_FMT_BGRA, image.width(), image.height());
    const Zelbor::Proc::Plane plane = frame->GetPlane(0);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), image.constScanLine(y),
                    static_cast<std::size_t>(image.width()) * 4);
    return frame;
}

// The marks of the probe's two strokes as the segmentation's hints: 255 on the object's stroke, 0 on the
// background's, 128 elsewhere.
QImage StrokeMarks(int width, int height)
{
    QImage hints(width, height, QImage::Format_Grayscale8);
    hints.fill(128);
    {
        QPainter painter(&hints);
        const double half = MARK_HALF_WIDTH * std::max(width, height);
        painter.setPen(QPen(QColor(255, 255, 255), 2 * half, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(OBJECT_FROM_X * width, OBJECT_Y * height),
                         QPointF(OBJECT_TO_X * width, OBJECT_Y * height));
        painter.setPen(QPen(QColor(0, 0, 0), 2 * half, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(BACKGROUND_X * width, 0.1 * height),
                         QPointF(BACKGROUND_X * width, 0.9 * height));
    }
    return hints;
}

SP<Zelbor::Proc::IDataVideo> StrokeHints(int width, int height)
{
    const QImage hints = StrokeMarks(width, height);
    SP<Zelbor::Proc::IDataVideo> frame = NewFrame(Zelbor::Proc::PIX_FMT_GRAY8, width, height);
    const Zelbor::Proc::Plane plane = frame->GetPlane(0);
    for (int y = 0; y < height; ++y)
        std::memcpy(plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), hints.constScanLine(y),
                    static_cast<std::size_t>(width));
    return frame;
}

// Milliseconds of the segmentation effect (its default: the graph cut) on the photo with the strokes'
// marks, measured once per size and run (on the whole 24-megapixel photo it takes tens of seconds).
double GraphCutMs(int width, int height)
{
    static std::map<std::pair<int, int>, double> measured;
    const auto found = measured.find({width, height});
    if (found != measured.end())
        return found->second;
    StartRuntime();
    const SP<Zelbor::Proc::IDataVideo> photo =
        ToFrame(Zelbor::Tirvane::Bench::PhotoLikePicture(width, height));
    const SP<Zelbor::Proc::IDataVideo> hints = StrokeHints(width, height);
    const SP<Zelbor::Proc::ITwoInputEffectVideo> cut =
        Zelbor::Core::CoreManager::Instance().GetEffectFactory()->CreateTwoInputEffect(
            Zelbor::Proc::SettingsEffectSegmentation::CLASS_ID, Zelbor::Proc::ImplNames::DEFAULT, {});
    SP<Zelbor::Proc::IDataVideo> frame = photo;
    const Clock::time_point start = Clock::now();
    cut->Process(frame, hints);
    return measured[{width, height}] =
               std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of the object search a removal brush's stroke runs, alone: the photo and the strokes' marks
// reduced to the search's size (not timed), then the colour-model graph cut on them.
double ObjectSearchMs(int width, int height)
{
    const double scale = std::min(1.0, static_cast<double>(OBJECT_SEARCH_EXTENT) / std::max(width, height));
    const int smallWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int smallHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const QImage photo = Zelbor::Tirvane::Bench::PhotoLikePicture(width, height)
                             .scaled(smallWidth, smallHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    const QImage marks = StrokeMarks(width, height).scaled(smallWidth, smallHeight);
    cv::Mat pixels(smallHeight, smallWidth, CV_8UC3);
    cv::Mat labels(smallHeight, smallWidth, CV_8UC1);
    for (int y = 0; y < smallHeight; ++y) {
        std::memcpy(pixels.ptr(y), photo.constScanLine(y), static_cast<std::size_t>(smallWidth) * 3);
        const uchar* mark = marks.constScanLine(y);
        for (int x = 0; x < smallWidth; ++x)
            labels.at<uchar>(y, x) = mark[x] == 255 ? cv::GC_FGD : mark[x] == 0 ? cv::GC_BGD : cv::GC_PR_BGD;
    }
    cv::Mat backgroundModel;
    cv::Mat objectModel;
    const Clock::time_point start = Clock::now();
    cv::grabCut(pixels, labels, cv::Rect(), backgroundModel, objectModel, OBJECT_SEARCH_ROUNDS,
                cv::GC_INIT_WITH_MASK);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of one effect (black and white) on the photo's copy reduced to the tiles' preview size,
// the mean of several runs (the reduction itself is shared and not timed).
double EffectOnReducedCopyMs()
{
    constexpr int RUNS = 20;
    StartRuntime();
    const QImage reduced =
        Zelbor::Tirvane::Bench::PhotoLikePicture(LARGE_WIDTH, LARGE_HEIGHT)
            .scaled(TILE_WIDTH, TILE_HEIGHT, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const SP<Zelbor::Proc::IDataVideo> copy = ToFrame(reduced);
    const SP<Zelbor::Proc::IOneInputEffectVideo> effect =
        Zelbor::Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Zelbor::Proc::SettingsEffectBlackWhite::CLASS_ID, Zelbor::Proc::ImplNames::DEFAULT, {});
    double total = 0;
    for (int run = 0; run < RUNS; ++run) {
        SP<Zelbor::Proc::IDataVideo> frame = copy->Clone(Zelbor::Proc::IDataVideo::CopyData);
        const Clock::time_point start = Clock::now();
        effect->Process(frame);
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    return total / RUNS;
}

// The opening of the 24-megapixel photo given on the command line, in the real window: the interface
// thread's longest stall from the main window's first paint to the view's own copy of the photo on screen,
// beside its goal, and the time between the two, beside the plain Qt program's time from its spawn to its
// first paint of the same photo, read scaled to its window (offscreen, as the start-up benchmark runs it),
// in the same run.
void BM_WindowOpening(benchmark::State& state)
{
    const QString& photo = Photo(0);
    if (!Ready(state, photo))
        return;
    Means means;
    for (auto _ : state) {
        const double plain =
            Zelbor::Tirvane::Bench::SpawnToReportedMoment(QStringLiteral("PlainPhotoProbe"), {photo});
        const FigureReport editor = RunScenario("open", photo);
        if (!Succeeded(state, {&editor}, {"opening_stall_ms", "photo_after_first_paint_ms"}))
            return;
        if (plain < 0) {
            state.SkipWithError("the plain Qt program did not show the photo and quit");
            return;
        }
        for (const char* name : {"opening_stall_ms", "photo_after_first_paint_ms"})
            means.Add(name, editor.Figure(name));
        means.Add("plain_qt_photo_shown_ms", plain * 1000);
        state.SetIterationTime(editor.Figure("opening_stall_ms") / 1000);
    }
    means.Set(state, {{"opening_stall_ms", 100}});
}

// The open of a copy of the 24-megapixel photo from the film strip, in the real window: the interface
// thread's longest stall from the thumbnail's click to the copy's picture on screen, beside its goal and
// beside the time Qt alone takes to decode the same file in the same run (bare_decode_ms: what the window
// froze for when the open decoded the file on the interface thread), and the time from the click to the
// picture on screen.
void BM_WindowFilmStripOpen(benchmark::State& state)
{
    const QString& photo = Photo(0);
    if (!Ready(state, photo))
        return;
    Means means;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const QImage decoded = QImage(photo);
        const double bare = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (decoded.isNull()) {
            state.SkipWithError("the photo cannot be decoded");
            return;
        }
        const FigureReport editor = RunScenario("film-strip-open", photo);
        if (!Succeeded(state, {&editor}, {"film_strip_open_stall_ms", "film_strip_photo_shown_ms"}))
            return;
        for (const char* name : {"film_strip_open_stall_ms", "film_strip_photo_shown_ms"})
            means.Add(name, editor.Figure(name));
        means.Add("bare_decode_ms", bare);
        state.SetIterationTime(editor.Figure("film_strip_open_stall_ms") / 1000);
    }
    means.Set(state, {{"film_strip_open_stall_ms", 100}});
}

void BM_WindowSliderDrag(benchmark::State& state)
{
    const QString& photo = Photo(0);
    if (!Ready(state, photo))
        return;
    Means means;
    for (auto _ : state) {
        const FigureReport plain = SpawnAndReadFigures(QStringLiteral("PlainSliderProbe"), {photo});
        const FigureReport editor = RunScenario("slider-drag", photo);
        if (!Succeeded(state, {&editor, &plain}, {"frames_per_second", "final_picture_ms"}))
            return;
        for (const char* name :
             {"frames_per_second", "final_picture_ms", "full_size_ms", "first_drag_frames_per_second",
              "first_drag_final_picture_ms", "first_drag_full_size_ms", "longest_stall_ms"})
            means.Add(name, editor.Figure(name));
        means.Add("plain_frames_per_second", plain.Figure("frames_per_second"));
        means.Add("plain_move_ms", plain.Figure("move_ms"));
        means.Add("plain_final_picture_ms", plain.Figure("final_picture_ms"));
        state.SetIterationTime(
            std::max(editor.Figure("final_picture_ms"), editor.Figure("first_drag_final_picture_ms")) / 1000);
    }
    means.Set(state, {{"frames_per_second", 30},
                      {"final_picture_ms", 100},
                      {"first_drag_frames_per_second", 30},
                      {"first_drag_final_picture_ms", 100}});
    // The plain program shows each picture within its move, so its final picture is at the release (0):
    // the times after the release have their goal, not a ratio.
    const double plainFrames = means.Mean("plain_frames_per_second", state);
    state.counters["ratio_frames_per_second"] =
        plainFrames > 0 ? means.Mean("frames_per_second", state) / plainFrames : 0;
}

// Arg: the photo's side (0: the 24-megapixel photo).
void BM_WindowBackgroundRemoval(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const QString& photo = Photo(side);
    if (!Ready(state, photo))
        return;
    const int width = side == 0 ? LARGE_WIDTH : side;
    const int height = side == 0 ? LARGE_HEIGHT : side;
    Means means;
    for (auto _ : state) {
        const FigureReport editor = RunScenario("background-removal", photo);
        if (!Succeeded(state, {&editor}, {"panel_usable_ms", "selection_shown_ms"}))
            return;
        for (const char* name : {"panel_usable_ms", "selection_shown_ms", "opening_stall_ms",
                                 "stroke_stall_ms", "longest_stall_ms"})
            means.Add(name, editor.Figure(name));
        means.Add("graph_cut_ms", GraphCutMs(width, height));
        means.Add("object_search_ms", ObjectSearchMs(width, height));
        state.SetIterationTime(editor.Figure("selection_shown_ms") / 1000);
    }
    means.Set(state,
              {{"panel_usable_ms", 300}, {"selection_shown_ms", side == 0 ? 500 : 150}, {"stall_ms", 100}});
    const double search = means.Mean("object_search_ms", state);
    if (search > 0)
        state.counters["ratio"] = means.Mean("selection_shown_ms", state) / search;
}

void BM_WindowFilterPreviews(benchmark::State& state)
{
    const QString& photo = Photo(0);
    if (!Ready(state, photo))
        return;
    Means means;
    double signMs = -1;
    for (auto _ : state) {
        const FigureReport editor = RunScenario("filter-previews", photo);
        if (!Succeeded(state, {&editor}, {"all_tiles_ms"}))
            return;
        for (const char* name :
             {"all_tiles_ms", "tiles_in_sight_ms", "tiles", "longest_stall_ms", "unsigned_wait_ms"})
            means.Add(name, editor.Figure(name));
        // The longest wait for the busy sign over the runs that showed it (a run whose tiles came at once
        // shows none).
        signMs = std::max(signMs, editor.Figure("busy_sign_ms"));
        means.Add("effect_on_reduced_copy_ms", EffectOnReducedCopyMs());
        state.SetIterationTime(editor.Figure("all_tiles_ms") / 1000);
    }
    // The busy sign beside the work it tells of (tiles_in_sight_ms, all_tiles_ms of the same run).
    means.Set(state, {{"all_tiles_ms", 300}, {"busy_sign_ms", 100}, {"unsigned_wait_ms", 0}});
    state.counters["busy_sign_ms"] = signMs;
    const double effect = means.Mean("effect_on_reduced_copy_ms", state);
    if (effect > 0)
        state.counters["ratio"] = means.Mean("all_tiles_ms", state) / effect;
}

// The long applies moved off the interface thread, with the times the issue that moved the first two
// measured with the window frozen for all of it, on 24 megapixels: the denoise preset "Illuminated Room"
// (33.8 s) and Start Erasing after a short stroke (9 to 16 s); the release of the preset's intensity slider
// and Restore (with stand-in models, the whole photo restored) 28.6 to 33.8 s and 17.5 s; Ctrl+S after an
// edit (save) wrote the file in about 1.13 s with the window frozen. AutoSegmentation, HDR Lighting and
// Adjust Automatically (with stand-in models) have no such figure, nor have the filter, border and collage
// applies. Each run also runs the same work directly on the interface thread (an apply undone first), as
// before it was moved: the baseline of the same run (direct_apply_ms, direct_stall_ms).
//
// The tour over the photo with a denoise step, skipped, then the step undone and redone (tour-skip,
// TourSkipScenario.h): the whole from Skip to the redone step's frame on screen (apply_ms) with its longest
// stall, beside the same run's session of the document restored and its step rendered directly on the
// interface thread, as the return ran when the tour let the document go (direct_apply_ms, direct_stall_ms),
// and beside the undo and the redo before the tour (before_undo_ms, before_redo_ms). The issue measured the
// window frozen 25 to 124 s at the return and 150 s at the redo after it.
//
// AutoSegmentation runs with the real segmentation model when GLIMMORA_BENCH_SEGMENTATION_MODEL names the
// file scripts/get-segmentation-model.sh writes (never fetched here), else with the stand-in; its label
// ends in "real-model" or "stand-in". It runs on the 24-megapixel photo and on the 512 x 512 one.
struct LongApply
{
    const char* scenario;
    double baselineLowMs;
    double baselineHighMs;
    // The photo's side (0: the 24-megapixel photo).
    int side = 0;
};
constexpr LongApply LONG_APPLIES[] = {{"denoise-preset", 33800, 33800},
                                      {"start-erasing", 9000, 16000},
                                      {"auto-segmentation", -1, -1},
                                      {"hdr-lighting", -1, -1},
                                      {"adjust-automatically", -1, -1},
                                      {"effects-apply", -1, -1},
                                      {"border-apply", -1, -1},
                                      {"collage-apply", -1, -1},
                                      {"save", 1130, 1130},
                                      {"denoise-intensity", 28600, 33800},
                                      {"restore", 17500, 17500},
                                      {"auto-segmentation", -1, -1, SMALL_SIDE},
                                      {"denoise-drag", -1, -1},
                                      {"denoise-rerelease", -1, -1},
                                      {"tour-skip", 25000, 124000}};

// The label of an apply: its scenario, the photo's size and, for AutoSegmentation, the model it runs.
std::string LongApplyLabel(const LongApply& apply)
{
    std::string label = apply.scenario;
    label += apply.side == 0 ? " 24MP" : " " + std::to_string(apply.side) + "px";
    if (std::string(apply.scenario) == "auto-segmentation") {
        const QString model = qEnvironmentVariable("GLIMMORA_BENCH_SEGMENTATION_MODEL");
        label += !model.isEmpty() && QFileInfo(model).isFile() ? " real-model" : " stand-in";
    }
    return label;
}

// Whether the apply drags the denoise intensity through its values.
bool DragsIntensity(const LongApply& apply)
{
    return std::string(apply.scenario) == "denoise-drag" ||
           std::string(apply.scenario) == "denoise-rerelease";
}

// Arg: the index of the apply in LONG_APPLIES. The apply on the 24-megapixel photo while the File menu is
// opened: the interface thread's longest stall meanwhile beside its goal and beside the stall of the same
// work run directly on the interface thread, the apply's own time beside that direct run's and the issue's
// baseline.
void BM_WindowLongApply(benchmark::State& state)
{
    const LongApply& apply = LONG_APPLIES[state.range(0)];
    state.SetLabel(LongApplyLabel(apply));
    const QString& photo = Photo(apply.side);
    if (!Ready(state, photo))
        return;
    Means means;
    for (auto _ : state) {
        const FigureReport editor = RunScenario(apply.scenario, photo);
        if (!Succeeded(state, {&editor}, {"apply_ms", "longest_stall_ms", "direct_apply_ms"}))
            return;
        for (const char* name : {"apply_ms", "longest_stall_ms", "busy_at_click", "menu_shown_ms",
                                 "render_left_ms", "direct_apply_ms", "direct_stall_ms"})
            means.Add(name, editor.Figure(name));
        // The automatic segmentation's signs and the panel used while it runs (LongApplyScenario.h).
        if (std::string(apply.scenario) == "auto-segmentation") {
            for (const char* name :
                 {"sign_shown_ms", "second_click_refused", "controls_ms", "brush_applied", "found_object"})
                means.Add(name, editor.Figure(name));
        }
        // The tour's return and the undo and redo after it, beside the same before the tour.
        if (std::string(apply.scenario) == "tour-skip") {
            for (const char* name : {"return_ms", "return_stall_ms", "undo_ms", "redo_ms", "before_undo_ms",
                                     "before_redo_ms", "demo_after_skip_ms", "same_steps"})
                means.Add(name, editor.Figure(name));
        }
        // The intensity drag: from its first step to the last value's frame, over one render of that value.
        if (DragsIntensity(apply)) {
            for (const char* name : {"drag_ms", "drag_to_last_ratio"})
                means.Add(name, editor.Figure(name));
        }
        state.SetIterationTime(editor.Figure("apply_ms") / 1000);
    }
    if (std::string(apply.scenario) == "auto-segmentation")
        means.Set(state, {{"longest_stall_ms", 100}, {"sign_shown_ms", 100}, {"controls_ms", 100}});
    else if (DragsIntensity(apply))
        means.Set(state, {{"longest_stall_ms", 100}, {"drag_to_last_ratio", 1.5}});
    else
        means.Set(state, {{"longest_stall_ms", 100}});
    if (apply.baselineLowMs >= 0) {
        state.counters["baseline_apply_low_ms"] = apply.baselineLowMs;
        state.counters["baseline_apply_high_ms"] = apply.baselineHighMs;
    }
}

// Arg: 0 quits right after the photo opened, 1 after slider steps and a background removal.
void BM_WindowQuit(benchmark::State& state)
{
    const QString& photo = Photo(0);
    if (!Ready(state, photo))
        return;
    const bool afterWork = state.range(0) != 0;
    Means means;
    for (auto _ : state) {
        const FigureReport plain =
            SpawnAndReadFigures(QStringLiteral("PlainSliderProbe"), {photo, QStringLiteral("--quit")});
        const FigureReport editor = RunScenario(afterWork ? "quit-after-work" : "quit-after-open", photo);
        if (!Succeeded(state, {&editor, &plain}, {"quit_sent_ns"}))
            return;
        const double quit = editor.MsFromMomentToEnd("quit_sent_ns");
        means.Add("quit_ms", quit);
        means.Add("plain_quit_ms", plain.MsFromMomentToEnd("quit_sent_ns"));
        if (afterWork) {
            means.Add("longest_stall_ms", editor.Figure("longest_stall_ms"));
            means.Add("removal_shown_stall_ms", editor.Figure("removal_shown_stall_ms"));
        }
        // The steps of the end the program reached, in ms after the key (QuitTimeline.h).
        for (const auto& figure : editor.figures) {
            if (figure.first.compare(0, 8, "quit_at_") == 0)
                means.Add(figure.first, figure.second);
        }
        state.SetIterationTime(quit / 1000);
    }
    means.Set(state, {{"quit_ms", 300}});
    const double plain = means.Mean("plain_quit_ms", state);
    if (plain > 0)
        state.counters["ratio"] = means.Mean("quit_ms", state) / plain;
}

}  // namespace

BENCHMARK(BM_WindowOpening)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFilmStripOpen)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSliderDrag)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowBackgroundRemoval)
    ->Arg(SMALL_SIDE)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFilterPreviews)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowLongApply)
    ->DenseRange(0, static_cast<int>(std::size(LONG_APPLIES)) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowQuit)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
