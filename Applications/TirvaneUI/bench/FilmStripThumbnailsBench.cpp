// The film strip's thumbnails of 100 photos of 24 megapixels: from handing the list to the thumbnail model,
// which asks for every row as a painting view does, until every row shows its final thumbnail. Beside it,
// in the same run, the anchor: vipsthumbnail (package libvips-tools, installed by bench/setup.sh) making
// the same thumbnails in as many processes as the cores this process may use. Counters: the time per
// file of each, their ratio, the cores (pin with taskset to set them), and the processor time per file of
// each. The film strip decodes as many files at once as the cores (its workers' lanes together). On a
// loaded machine the ratio rises: the anchor's processes run vips's own threads too, more than the film
// strip's lanes, and so take a larger share of a contended machine.

#include "PreviewBenchPhotos.h"

#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include <BaseRuntime/Util/UsableCores.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace Zelbor {
namespace Tirvane {
namespace {

using namespace BenchPhotos;

// The anchor: vipsthumbnail making the same thumbnails into a scratch folder, the files dealt out to as
// many processes as the cores this process may use, all started at once; the wall time until the last
// ends. (One process for all files, as the anchor was first run, works through the files one after the
// other and leaves most cores idle, which flattered the ratio.) Empty program: not installed.
double VipsThumbnailsMs(const QString& program, const std::vector<QString>& paths, int processes,
                        bool& failed)
{
    QTemporaryDir scratch;
    std::vector<QStringList> arguments(static_cast<std::size_t>(processes));
    for (QStringList& list : arguments)
        list << "--size" << QStringLiteral("%1x%2").arg(THUMB_WIDTH).arg(THUMB_HEIGHT) << "--smartcrop"
             << "centre"
             << "-o" << scratch.path() + "/%s.jpg";
    for (std::size_t i = 0; i < paths.size(); ++i)
        arguments[i % arguments.size()] << paths[i];
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList& list : arguments) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(program, list);
    }
    for (const std::unique_ptr<QProcess>& process : running) {
        process->waitForFinished(600000);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            failed = true;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Ours: from handing the list to the model until every row shows its final thumbnail.
double FilmStripMs(const std::vector<std::string>& files, bool& failed)
{
    const std::unique_ptr<RudidUtil::ICache> manager =
        PreviewRequestManager::Create(std::make_shared<NoStore>());
    ModelFilePreview model;
    model.setData(QModelIndex(), QSize(THUMB_WIDTH, THUMB_HEIGHT), ModelFilePreview::PreviewSizeRole);
    // No placeholder picture: a row without its thumbnail gives an empty icon (the photos carry no
    // embedded preview, so no interim picture comes either).
    std::vector<bool> shown(files.size(), false);
    int done = 0;
    const auto paint = [&] {
        for (int row = 0; row < static_cast<int>(files.size()); ++row) {
            if (shown[row])
                continue;
            if (!model.data(model.index(row), Qt::DecorationRole).value<QIcon>().isNull()) {
                shown[row] = true;
                ++done;
            }
        }
    };
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, paint);

    QElapsedTimer timer;
    timer.start();
    model.setData(QModelIndex(), QVariant::fromValue(files), ModelFilePreview::PathRole);
    paint();
    while (done < static_cast<int>(files.size()) && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (done < static_cast<int>(files.size()))
        failed = true;
    return ms;
}

// The user and system processor time of the process (RUSAGE_SELF) or of its ended children
// (RUSAGE_CHILDREN), in milliseconds.
double ProcessorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Each iteration runs ours and the anchor one after the other on the same files, so that both see the
// same load; the counters are per file, averaged over the iterations, and their ratio.
void BM_FilmStripThumbnails(benchmark::State& state)
{
    Fixture& fixture = Shared();
    // Without the anchor the film strip is still timed, and the label says the anchor is missing.
    const QString program = QStandardPaths::findExecutable("vipsthumbnail");
    std::vector<std::string> files;
    for (const QString& path : fixture.paths)
        files.push_back(path.toStdString());
    const int cores = Core::UsableCores();
    double oursMs = 0;
    double oursCpuMs = 0;
    double anchorCpuMs = 0;
    double anchorMs = 0;
    int rounds = 0;
    bool oursFailed = false;
    bool anchorFailed = false;
    for (auto _ : state) {
        const double selfBefore = ProcessorMs(RUSAGE_SELF);
        const double ours = FilmStripMs(files, oursFailed);
        const double childrenBefore = ProcessorMs(RUSAGE_CHILDREN);
        oursCpuMs += ProcessorMs(RUSAGE_SELF) - selfBefore;
        const double anchor =
            program.isEmpty() ? 0.0 : VipsThumbnailsMs(program, fixture.paths, cores, anchorFailed);
        anchorCpuMs += ProcessorMs(RUSAGE_CHILDREN) - childrenBefore;
        oursMs += ours;
        anchorMs += anchor;
        ++rounds;
        state.SetIterationTime((ours + anchor) / 1e3);
    }
    if (oursFailed)
        state.SkipWithError("not every thumbnail arrived");
    if (anchorFailed)
        state.SkipWithError("vipsthumbnail failed");
    state.counters["per_file_ms"] = oursMs / rounds / PHOTOS;
    state.counters["cores"] = cores;
    // The processor time each spends per file, all threads and processes: the work, whatever the load.
    state.counters["cpu_per_file_ms"] = oursCpuMs / rounds / PHOTOS;
    if (program.isEmpty()) {
        state.SetLabel("vipsthumbnail not found (run Applications/TirvaneUI/bench/setup.sh): no anchor");
        return;
    }
    state.counters["baseline_per_file_ms"] = anchorMs / rounds / PHOTOS;
    state.counters["ratio"] = oursMs / anchorMs;
    state.counters["vips_processes"] = cores;
    state.counters["baseline_cpu_per_file_ms"] = anchorCpuMs / rounds / PHOTOS;
}

}  // namespace

BENCHMARK(BM_FilmStripThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace Tirvane
}  // namespace Zelbor
