// The denoise presets on a seeded noisy 4000 x 3000 photo, side by side in one run: "Illuminated Room"
// applied through a document to its frame event beside OpenCV's bilateral filter then non-local means on
// the same BGR picture with the same parameters; "Dusk" beside OpenCV's DCT denoise then non-local means;
// "Concert" (wavelet shrinkage and smart blur) beside the non-local means alone.
#include <Testing/RuntimeEffectsBench.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/xphoto.hpp>

#include <QImage>

#include <memory>
#include <vector>

namespace {

using namespace Zelbor;

// Times each denoise preset as a user would wait for it, from handing the package to the drawer
// until the frame event arrives, next to plain OpenCV calls on the same pixels. A single seeded
// picture feeds both sides: the OpenCV runs read the matrix directly, and the document runs share
// one document opened from a QImage copy of it. RunPreset undoes each denoise before the next
// pass, so every pass starts from the noisy photo. The small settings builders hold the preset
// values, and these must stay in step with the numbers in the OpenCV calls for the pairs to be
// comparable.
constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;

// Two flat halves with a step between them and Gaussian noise of deviation 12, seeded.
const cv::Mat& NoisyPicture()
{
    // Built once, on the first call, and then shared. The callers fetch it before their timing
    // loops, so making the noise is not measured.
    static const cv::Mat picture = [] {
        cv::Mat clean(HEIGHT, WIDTH, CV_8UC3, cv::Scalar(70, 80, 90));
        clean.colRange(WIDTH / 2, WIDTH).setTo(cv::Scalar(190, 180, 170));
        // Signed 16-bit, because the noise is centred on zero and an unsigned 8-bit matrix would
        // lose its negative half.
        cv::Mat noise(clean.size(), CV_16SC3);
        // The fixed seed gives the same noise in each run, which keeps timings comparable.
        cv::RNG random(4000);
        random.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(12));
        cv::Mat noisy;
        clean.convertTo(noisy, CV_16SC3);
        noisy += noise;
        // The conversion saturates: a sum of 260 becomes 255 and -2 becomes 0, where wrapping
        // around would create false bright and dark dots.
        noisy.convertTo(noisy, CV_8UC3);
        return noisy;
    }();
    return picture;
}

QImage NoisyPhoto()
{
    const cv::Mat& bgr = NoisyPicture();
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The QImage constructor only wraps the matrix memory, which is freed on return, so the deep
    // copy is required. The row length is passed explicitly as the matrix's own step.
    return QImage(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888).copy();
}

// The class id of the settings selects the kind of effect to create, so one helper serves all the
// settings types below.
DovizIded::IEffectSettings::ConstPtr Effect(const Proc::Settings& settings)
{
    const DovizIded::IEffectSettings::Ptr effect =
        DovizIded::IEffectSettings::CreateEffectSettings(settings.GetClassId());
    effect->SetEffectSettings(settings);
    return effect;
}

// The same 2.9 and 70 go to cv::bilateralFilter below; change both together.
Proc::SettingsEffectBlurAdaptive Adaptive()
{
    Proc::SettingsEffectBlurAdaptive s;
    s.Radius = 2.9;
    s.Sigma = 70.0;
    return s;
}

Proc::SettingsEffectDenoiseChromaLuma ChromaLuma(double luma, double chroma)
{
    Proc::SettingsEffectDenoiseChromaLuma s;
    s.LumaStrength = luma;
    s.ChromaStrength = chroma;
    return s;
}

Proc::SettingsEffectDenoiseDct Dct()
{
    Proc::SettingsEffectDenoiseDct s;
    s.Sigma = 20.0;
    return s;
}

Proc::SettingsEffectDenoiseOvercompleteWavelet Wavelet()
{
    Proc::SettingsEffectDenoiseOvercompleteWavelet s;
    s.Depth = 8;
    s.LumaStrength = 15.0;
    s.ChromaStrength = 45.0;
    return s;
}

// One amount for luma and chroma: 0 in Illuminated Room and Dusk, 30 in Concert.
Proc::SettingsEffectSmartBlur Sharpen(int amount)
{
    Proc::SettingsEffectSmartBlur s;
    s.LumaSharpen = amount;
    s.ChromaSharpen = amount;
    return s;
}

// The preset's package applied to a document of the noisy photo until its frame event has reached the
// interface thread; the undo that restores the photo between runs is not timed.
void RunPreset(benchmark::State& state, const std::vector<DovizIded::IEffectSettings::ConstPtr>& effects)
{
    // Created on first use, outside the timed loop, and shared by the three document benchmarks.
    // It is never deleted, so no destructor runs for it at program exit.
    static Testing::BenchDocument* bench = new Testing::BenchDocument(NoisyPhoto());
    const SP<DovizIded::IDovizIdedDrawer> drawer = bench->document->Drawer();
    for (auto _ : state) {
        // The count is taken before applying, so a frame that arrives quickly is still seen as new
        // by the wait.
        const int before = bench->counter.frames;
        DovizIded::EffectsSettings package;
        package.SetEffectsConst(effects);
        package.GetPackage().SetName(DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
        drawer->ApplyEffectsSettings(package, {});
        bench->WaitForFrame(before);
        state.PauseTiming();
        const int undone = bench->counter.frames;
        bench->document->document->GetUndoEngine()->Undo();
        // Undo brings a frame of its own. Without waiting for it here, the next pass could take
        // that late frame for its denoise and stop the clock too early.
        bench->WaitForFrame(undone);
        state.ResumeTiming();
    }
}

void BM_DocumentIlluminatedRoom(benchmark::State& state)
{
    RunPreset(state, {Effect(Adaptive()), Effect(ChromaLuma(8.0, 8.0)), Effect(Sharpen(0))});
}
// Wall-clock time is used because processor time of the benchmark's thread would miss work done on
// other threads.
BENCHMARK(BM_DocumentIlluminatedRoom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenCvBilateralThenNlMeans(benchmark::State& state)
{
    const cv::Mat& input = NoisyPicture();
    for (auto _ : state) {
        cv::Mat blurred;
        // The arguments are diameter, colour sigma and space sigma. A diameter of 7 reaches 3
        // pixels to each side, close to the preset's radius of 2.9.
        cv::bilateralFilter(input, blurred, 7, 70.0, 2.9);
        cv::Mat denoised;
        cv::fastNlMeansDenoisingColored(blurred, denoised, 8.0f, 8.0f);
        benchmark::DoNotOptimize(denoised.data);
    }
}
BENCHMARK(BM_OpenCvBilateralThenNlMeans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DocumentDusk(benchmark::State& state)
{
    RunPreset(state, {Effect(Dct()), Effect(ChromaLuma(5.0, 5.0)), Effect(Sharpen(0))});
}
BENCHMARK(BM_DocumentDusk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenCvDctThenNlMeans(benchmark::State& state)
{
    const cv::Mat& input = NoisyPicture();
    for (auto _ : state) {
        // Output matrices are made anew in each pass, so their allocation is part of the measured
        // time, here and in the other OpenCV loops.
        cv::Mat transformed;
        cv::xphoto::dctDenoising(input, transformed, 20.0);
        cv::Mat denoised;
        cv::fastNlMeansDenoisingColored(transformed, denoised, 5.0f, 5.0f);
        benchmark::DoNotOptimize(denoised.data);
    }
}
BENCHMARK(BM_OpenCvDctThenNlMeans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DocumentConcert(benchmark::State& state)
{
    RunPreset(state, {Effect(Wavelet()), Effect(Sharpen(30))});
}
BENCHMARK(BM_DocumentConcert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenCvNlMeans(benchmark::State& state)
{
    const cv::Mat& input = NoisyPicture();
    for (auto _ : state) {
        cv::Mat denoised;
        // Works on the noisy input with no step before it, at strength 8 as in the Illuminated
        // Room pair, so it also shows what the non-local means costs by itself there.
        cv::fastNlMeansDenoisingColored(input, denoised, 8.0f, 8.0f);
        benchmark::DoNotOptimize(denoised.data);
    }
}
BENCHMARK(BM_OpenCvNlMeans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
