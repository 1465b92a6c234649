// Speed of the document on a 24-megapixel photo: applying one per-pixel colour effect against copying
// the frame once, undoing and redoing that step, and a 1920x1280 preview.
//
// Two effects are measured: the runtime's vibrance (floating-point work per pixel) and a table lookup
// registered here (one read and one write per byte, the cheapest a colour effect gets).

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

constexpr std::uint32_t WIDTH = 6000;
constexpr std::uint32_t HEIGHT = 4000;
const std::string LOOKUP = "BENCH_LOOKUP";

// Adds the strength to blue, green and red through a table.
class LookupEffect : public virtual Proc::IOneInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectVibrance&>(settings);
        for (int v = 0; v < 256; ++v)
            m_table[v] = static_cast<std::uint8_t>(std::min(255, std::max(0, v + m_settings.Strength)));
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame) override
    {
        const Proc::Plane plane = frame->GetPlane(0);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; x += 4) {
                row[x] = m_table[row[x]];
                row[x + 1] = m_table[row[x + 1]];
                row[x + 2] = m_table[row[x + 2]];
            }
        }
    }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectVibrance m_settings;
    std::array<std::uint8_t, 256> m_table{};
    RefCountImpl m_refCount;
};

void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        google::SetStderrLogging(google::GLOG_WARNING);
        Core::CoreManager& manager = Core::CoreManager::Instance();
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {"RuntimeFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
        manager.GetEffectRegistry()->RegisterOneInputEffect(
            Proc::SettingsEffectVibrance::CLASS_ID, LOOKUP,
            [](const auto&, const auto&) { return SP<Proc::IOneInputEffectVideo>(new LookupEffect()); }, 0);
    });
}

SP<Proc::IDataVideo> MakePhoto()
{
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    SP<Proc::IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
    const Proc::Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < HEIGHT; ++y) {
        std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 7 + y);
            row[4 * x + 1] = static_cast<std::uint8_t>(x + y * 3);
            row[4 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
}

struct Document
{
    QTemporaryDir folder;
    SP<IDovizIded> document;
    SP<IDovizIdedDrawer> drawer;
    SP<IDovizIdedUndoBase> undo;

    Document()
    {
        StartRuntime();
        IDovizIded::Initializer initializer;
        initializer.sessionId = "bench";
        initializer.filePath = "photo.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = MakePhoto();
        document = IDovizIded::Create(initializer);
        drawer = document->GetDrawer();
        undo = document->GetUndoEngine();
    }
};

EffectsSettings Colour(bool lookup, int strength, int index)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(settings));
    effect->SetImplName(lookup ? LOOKUP : Proc::ImplRudidNames::OPENCV);
    EffectsSettings package;
    package.GetEffects().push_back(effect);
    package.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    package.GetPackage().SetIndex(index);
    return package;
}

void BM_CopyFrame(benchmark::State& state)
{
    const std::size_t bytes = std::size_t{WIDTH} * HEIGHT * 4;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

// One apply of the package at its index: the step is replaced each time, so the history stays one step.
void BM_Apply(benchmark::State& state)
{
    Document d;
    const bool lookup = state.range(0) != 0;
    int strength = 1;
    for (auto _ : state) {
        d.drawer->ApplyEffectsSettings(Colour(lookup, strength, 0), {});
        strength = strength % 40 + 1;
    }
    state.SetLabel(lookup ? "lookup" : "vibrance");
}
BENCHMARK(BM_Apply)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Undo and redo of one applied step, each timed on its own (arg 0: undo, 1: redo).
void BM_UndoRedo(benchmark::State& state)
{
    Document d;
    d.drawer->ApplyEffectsSettings(Colour(true, 10, 0), {});
    const bool timeRedo = state.range(0) != 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        d.undo->Undo();
        const auto middle = std::chrono::steady_clock::now();
        d.undo->Redo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>(timeRedo ? end - middle : middle - start).count());
    }
    state.SetLabel(timeRedo ? "redo" : "undo");
}
BENCHMARK(BM_UndoRedo)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 1920x1280 preview of a colour effect on top of the current image (first arg 0: the scaled image is
// kept from the previous preview, as while a slider is dragged; 1: the image changed since, so it is
// scaled again; second arg: 1 the lookup, 0 vibrance).
void BM_RenderPreview(benchmark::State& state)
{
    Document d;
    const bool cold = state.range(0) != 0;
    const bool lookup = state.range(1) != 0;
    Conf::FrameInfo request;
    request.width = 1920;
    request.height = 1280;
    const PreviewPolicy policy;
    int strength = 1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            d.drawer->ApplyEffectsSettings(Colour(true, strength, 0), {});
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(d.drawer->RenderPreview(Colour(lookup, strength, -1), request, policy, -1));
        strength = strength % 40 + 1;
    }
    state.SetLabel(std::string(cold ? "scaled again, " : "scaled image kept, ") +
                   (lookup ? "lookup" : "vibrance"));
}
BENCHMARK(BM_RenderPreview)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
