// The film strip's thumbnails of 100 photos of 24 megapixels: from handing the list to the thumbnail model,
// which asks for every row as a painting view does, until every row shows its final thumbnail. Beside it,
// the anchor: vipsthumbnail (package libvips-tools, installed by bench/setup.sh) making the same
// thumbnails into a scratch folder, its wall time divided by the number of files.

#include "PreviewBenchPhotos.h"

#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using namespace BenchPhotos;

void BM_FilmStripThumbnails(benchmark::State& state)
{
    Fixture& fixture = Shared();
    std::vector<std::string> files;
    for (const QString& path : fixture.paths)
        files.push_back(path.toStdString());
    double totalMs = 0;
    int rounds = 0;
    for (auto _ : state) {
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
        totalMs += timer.nsecsElapsed() / 1e6;
        ++rounds;
        if (done < static_cast<int>(files.size()))
            state.SkipWithError("not every thumbnail arrived");
    }
    state.counters["total_ms"] = totalMs / rounds;
    state.counters["per_file_ms"] = totalMs / rounds / PHOTOS;
    state.counters["cores"] = QThread::idealThreadCount();
}

void BM_VipsThumbnailAnchor(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const QString program = QStandardPaths::findExecutable("vipsthumbnail");
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail not found: run Applications/TirvaneUI/bench/setup.sh");
        return;
    }
    double totalMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        QTemporaryDir scratch;
        QStringList arguments{"--size",      QStringLiteral("%1x%2").arg(THUMB_WIDTH).arg(THUMB_HEIGHT),
                              "--smartcrop", "centre",
                              "-o",          scratch.path() + "/%s.jpg"};
        for (const QString& path : fixture.paths)
            arguments << path;
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(600000);
        totalMs += timer.nsecsElapsed() / 1e6;
        ++rounds;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            state.SkipWithError("vipsthumbnail failed");
    }
    state.counters["total_ms"] = totalMs / rounds;
    state.counters["per_file_ms"] = totalMs / rounds / PHOTOS;
}

}  // namespace

BENCHMARK(BM_FilmStripThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_VipsThumbnailAnchor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace Tirvane
}  // namespace Zelbor
