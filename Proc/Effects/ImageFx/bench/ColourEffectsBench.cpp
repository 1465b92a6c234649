// Speed of the library's colour effects on a 6000x4000 BGRA photo, each applied once as a step of the
// editing core (on all cores), against copying the frame once on one thread (BM_CopyFrame)
// and on all of them (BM_Memcpy/4 of the kernels' benchmark, the real floor). The runtime's vibrance is
// measured the same way for comparison. BM_ProcessColourEffect runs the effects alone, without the
// editing core's step. The effects run on several threads: wall-clock time.

#include "BenchSupport.h"

#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/ColorReduce.h>
#include <ImageFx/Effects/ReplaceChroma.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorReduceSettings.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using DovizIded::IEffectSettings;

using DovizIded::Bench::BM_CopyFrame;
using DovizIded::Bench::HEIGHT;
using DovizIded::Bench::WIDTH;

// The runtime of the editing core's benchmarks with this library's colour effects added, once per
// process.
void StartRuntime()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, and both benchmarks come through here. The flag lets only the first call
    // register; if that call throws, the flag stays unset and the next caller tries again.
    static std::once_flag started;
    std::call_once(started, [] {
        // The base runtime comes first, since the registry fetched next belongs to the core
        // manager.
        DovizIded::Bench::StartRuntime();
        const SP<EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        // The implementation name given here must match the one WithImpl puts into the settings.
        // Vibrance is not registered, as its entry names an OpenCV implementation instead; colour
        // replacement is not either, and is measured only through DirectEffects.
        registry->RegisterOneInputEffect(SettingsEffectBalanceLuma::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateBalanceLuma, 0);
        registry->RegisterOneInputEffect(SettingsEffectTintTemperature::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateTintTemperature, 0);
        registry->RegisterOneInputEffect(SettingsEffectWhiteBalance::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateWhiteBalance, 0);
        registry->RegisterOneInputEffect(SettingsEffectBlackWhite::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateBlackWhite, 0);
        registry->RegisterOneInputEffect(SettingsEffectColorBalanceAuto::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateColorBalanceAuto, 0);
        registry->RegisterOneInputEffect(SettingsEffectColorReduce::CLASS_ID, ImplNames::ZELBOR,
                                         &CreateColorReduce, 0);
    });
}

// A one-photo editing session in its own temporary folder. Each benchmark call that needs one
// builds it anew, so no edit history passes from one effect to the next.
struct Document
{
    // Declared first so that it is destroyed last: members go in reverse order, so the drawer and
    // document pointers are released before QTemporaryDir removes the folder.
    QTemporaryDir folder;
    SP<DovizIded::IDovizIded> document;
    SP<DovizIded::IDovizIdedDrawer> drawer;

    Document()
    {
        // Must precede MakePhoto and Create, so that the runtime and the added effects are in
        // place before the session exists.
        StartRuntime();
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "bench";
        initializer.filePath = "photo.png";
        // QTemporaryDir gives its path without a closing slash, so one is added to mark it as a
        // folder.
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = DovizIded::Bench::MakePhoto();
        document = DovizIded::IDovizIded::Create(initializer);
        drawer = document->GetDrawer();
    }
};

// Changes the settings object in place and returns the same pointer, which lets a table entry
// build, tag and return its settings in one expression.
IEffectSettings::Ptr WithImpl(IEffectSettings::Ptr effect, const std::string& implName)
{
    // The setter is reached through the concrete base EffectSettings. The cast is to a reference,
    // so settings of another class would throw std::bad_cast rather than go on with the wrong
    // implementation.
    dynamic_cast<DovizIded::EffectSettings&>(*effect).SetImplName(implName);
    return effect;
}

// The effects measured: each gives its settings for a step number, so that every apply computes anew.
struct Measured
{
    const char* label;
    std::function<IEffectSettings::Ptr(int)> make;
};

// Built on the first call and kept for the life of the process, so references to its entries stay
// valid. The position of an entry is the benchmark's argument: adding or removing one means
// changing the DenseRange of BM_ApplyColourEffect.
const std::vector<Measured>& MeasuredEffects()
{
    static const std::vector<Measured> effects = {
        {"luma balance (per pixel)",
         [](int step) -> IEffectSettings::Ptr {
             // Step 7 gives the values 7, -7 and 0. The closing false keeps this the per-pixel
             // case; the whole-frame entry further down passes true.
             return WithImpl(
                 new DovizIded::BalanceLumaSettings(SettingsEffectBalanceLuma(step, -step, 0, false)),
                 ImplNames::ZELBOR);
         }},
        {"tint and temperature (per pixel)",
         [](int step) -> IEffectSettings::Ptr {
             SettingsEffectTintTemperature settings;
             settings.Tint = step;
             settings.Temperature = -step;
             return WithImpl(new DovizIded::TintTemperatureSettings(settings), ImplNames::ZELBOR);
         }},
        {"white balance (per pixel)",
         [](int step) -> IEffectSettings::Ptr {
             SettingsEffectWhiteBalance settings;
             // Steps run from 1 to 40, so the first channel goes from 151 to 190 and the cast to
             // eight bits never wraps.
             settings.Color = Color(static_cast<std::uint8_t>(150 + step), 150, 100, 255);
             return WithImpl(new DovizIded::WhiteBalanceSettings(settings), ImplNames::ZELBOR);
         }},
        {"black and white (per pixel)",
         [](int step) -> IEffectSettings::Ptr {
             SettingsEffectBlackWhite settings;
             // Steps 1 to 40 give thresholds from 0.31 to 0.70.
             settings.Threshold = 0.3 + step / 100.0;
             // Built by class id through the factory rather than by a typed constructor as in the
             // other entries; the values are then set through the interface before the
             // implementation is chosen.
             IEffectSettings::Ptr effect =
                 DovizIded::EffectSettingsFactory::Create(SettingsEffectBlackWhite::CLASS_ID);
             effect->SetEffectSettings(settings);
             return WithImpl(effect, ImplNames::ZELBOR);
         }},
        {"vibrance (per pixel)",
         [](int step) -> IEffectSettings::Ptr {
             // This entry has no counterpart in DirectEffects, so from here on the two tables'
             // numbers differ: automatic contrast is 5 here and 4 there.
             SettingsEffectVibrance settings;
             settings.Strength = step;
             return WithImpl(new DovizIded::VibranceSettings(settings), ImplRudidNames::OPENCV);
         }},
        {"luma balance with automatic contrast (whole frame)",
         [](int step) -> IEffectSettings::Ptr {
             return WithImpl(new DovizIded::BalanceLumaSettings(SettingsEffectBalanceLuma(step, 0, 0, true)),
                             ImplNames::ZELBOR);
         }},
        {"automatic colour balance (whole frame)",
         [](int step) -> IEffectSettings::Ptr {
             SettingsEffectColorBalanceAuto settings;
             settings.ChannelStretch = true;
             settings.LumaStretch = true;
             // Cycles through 0 to 4. Neighbouring steps always differ, also at the wrap, where
             // step 40 gives 0 and step 1 gives 1.
             settings.Exposure = step % 5;
             return WithImpl(new DovizIded::ColorBalanceAutoSettings(settings), ImplNames::ZELBOR);
         }},
        {"colour reduction (whole frame)",
         [](int step) -> IEffectSettings::Ptr {
             SettingsEffectColorReduce settings;
             settings.RatioThreshold = 1.0 + step / 100.0;
             return WithImpl(new DovizIded::ColorReduceSettings(settings), ImplNames::ZELBOR);
         }},
    };
    return effects;
}

DovizIded::EffectsSettings Package(const IEffectSettings::Ptr& effect)
{
    // Name and index are the same for each effect and step, so successive applies differ only in
    // the effect they carry.
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(effect);
    package.GetPackage().SetName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    package.GetPackage().SetIndex(0);
    return package;
}

BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

// One apply of the effect as the adjust package's step: the step is replaced each time, so the history
// stays one step.
void BM_ApplyColourEffect(benchmark::State& state)
{
    Document d;
    // The index is not checked, so the registered range must stay within the table.
    const Measured& measured = MeasuredEffects()[static_cast<std::size_t>(state.range(0))];
    int step = 1;
    // Created after the document and reported straight after the loop, so that it brackets the
    // applies and not the set-up.
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state) {
        d.drawer->ApplyEffectsSettings(Package(measured.make(step)), {});
        // Counts 1 to 40 and returns to 1 (39 gives 40, 40 gives 1), which keeps the derived
        // colours and thresholds in range however many iterations run.
        step = step % 40 + 1;
    }
    cpu.Report(state);
    state.SetLabel(measured.label);
}
// DenseRange includes both ends: 0 to 7 covers the eight entries. Real time is needed because the
// main thread's processor time would miss the work of the other threads.
BENCHMARK(BM_ApplyColourEffect)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The effects alone, without the editing core's step around them: each effect's Process on the photo,
// with settings that change every iteration. cpu_ms: the processor time of all threads per apply.
struct Direct
{
    const char* label;
    // A plain function pointer with the signature of the library's Create functions, the same ones
    // StartRuntime registers; here they are called directly, without the registry.
    SP<IOneInputEffectVideo> (*create)(const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&);
    // Puts new settings into an effect that already exists, so one effect object serves a whole
    // run.
    std::function<void(IOneInputEffectVideo&, int)> set;
};

const std::vector<Direct>& DirectEffects()
{
    static const std::vector<Direct> effects = {
        {"luma balance", &CreateBalanceLuma,
         [](IOneInputEffectVideo& effect, int step) {
             effect.SetSettings(SettingsEffectBalanceLuma(step, -step, 0, false));
         }},
        {"tint and temperature", &CreateTintTemperature,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectTintTemperature settings;
             settings.Tint = step;
             settings.Temperature = -step;
             effect.SetSettings(settings);
         }},
        {"white balance", &CreateWhiteBalance,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectWhiteBalance settings;
             settings.Color = Color(static_cast<std::uint8_t>(150 + step), 150, 100, 255);
             effect.SetSettings(settings);
         }},
        {"black and white", &CreateBlackWhite,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectBlackWhite settings;
             settings.Threshold = 0.3 + step / 100.0;
             effect.SetSettings(settings);
         }},
        {"luma balance with automatic contrast", &CreateBalanceLuma,
         [](IOneInputEffectVideo& effect, int step) {
             effect.SetSettings(SettingsEffectBalanceLuma(step, 0, 0, true));
         }},
        {"automatic colour balance", &CreateColorBalanceAuto,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectColorBalanceAuto settings;
             settings.ChannelStretch = true;
             settings.LumaStretch = true;
             settings.Exposure = step % 5;
             effect.SetSettings(settings);
         }},
        {"colour reduction", &CreateColorReduce,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectColorReduce settings;
             settings.RatioThreshold = 1.0 + step / 100.0;
             effect.SetSettings(settings);
         }},
        {"colour replacement (luma kept)", &CreateReplaceChroma,
         [](IOneInputEffectVideo& effect, int step) {
             // The first colour stays fixed while the second one's first channel goes from 201 to
             // 240, still within eight bits.
             SettingsEffectReplaceChroma settings(Color(20, 160, 150),
                                                  Color(static_cast<std::uint8_t>(200 + step), 120, 60));
             settings.OuterRadius = 0.5;
             effect.SetSettings(settings);
         }},
        {"colour replacement (brightness matched)", &CreateReplaceChroma,
         [](IOneInputEffectVideo& effect, int step) {
             SettingsEffectReplaceChroma settings(Color(20, 160, 150),
                                                  Color(static_cast<std::uint8_t>(200 + step), 120, 60));
             settings.OuterRadius = 0.5;
             settings.MatchBrightness = true;
             // The sample point is the middle of the 6000x4000 photo; it has to stay inside the
             // frame if the photo's size changes.
             settings.SampleX = 3000;
             settings.SampleY = 2000;
             effect.SetSettings(settings);
         }},
    };
    return effects;
}

void BM_ProcessColourEffect(benchmark::State& state)
{
    // Needed although the effect is created directly: the two factories come from the core
    // manager.
    StartRuntime();
    const Direct& direct = DirectEffects()[static_cast<std::size_t>(state.range(0))];
    Core::CoreManager& manager = Core::CoreManager::Instance();
    const SP<IOneInputEffectVideo> effect =
        direct.create(manager.GetEffectFactory(), manager.GetDataVideoFFFactory());
    // Made once and shared by all the runs, so building the photo is not repeated for each effect.
    // It comes after StartRuntime for the same reason as in Document.
    static const SP<IDataVideo> photo = DovizIded::Bench::MakePhoto();
    int step = 1;
    const auto apply = [&] {
        direct.set(*effect, step);
        // A new local pointer to the same photo, with no pixels copied. Whatever Process puts in
        // it, photo still points to the source, and the result is released at the end of the
        // apply, within the measured time.
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        // Keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(frame.get());
        step = step % 40 + 1;
    };
    // As in an editing session, the frames of the last apply are gone and their buffers kept; the first
    // apply of the process (untimed) gets fresh pages.
    apply();
    const DovizIded::Bench::ProcessCpu cpu;
    for (auto _ : state)
        apply();
    cpu.Report(state);
    state.SetLabel(direct.label);
}
// Nine entries, 0 to 8; the upper end must follow the size of DirectEffects.
BENCHMARK(BM_ProcessColourEffect)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
