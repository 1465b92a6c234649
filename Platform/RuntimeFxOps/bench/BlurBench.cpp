// The skin brush's blur (algorithm 1, sigma 25) on a 24-megapixel BGRA portrait with film grain, through
// the runtime's blur effect, beside its baseline: cv::GaussianBlur of sigma 25 on the same pixels, which
// is what the effect did before it kept edges. Both start from a fresh copy of the photo in every
// iteration; the copy is not timed.

#include <RuntimeFxOps/Registrator.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <Testing/DrawnFaces.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <map>
#include <string>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;

constexpr int PORTRAIT_WIDTH = 6000;
constexpr int PORTRAIT_HEIGHT = 4000;
constexpr double SKIN_SIGMA = 25.0;

// A drawn portrait filling the frame, with grain, BGRA.
cv::Mat LargePortrait()
{
    // The centre comes out at (3000, 2000) and the argument after it at 4000 / 280, about 14.3.
    // Both follow the size constants, so another frame size moves them along.
    const cv::Mat bgr = Testing::DrawnPortrait(cv::Size(PORTRAIT_WIDTH, PORTRAIT_HEIGHT),
                                               cv::Point2f(PORTRAIT_WIDTH / 2.0f, PORTRAIT_HEIGHT / 2.0f),
                                               PORTRAIT_HEIGHT / 280.0f, 6.0);
    cv::Mat bgra;
    // The conversion fills the added fourth channel with 255, so the picture is opaque.
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return bgra;
}

// Takes the one-input creators the plug-in registers, the first of each class.
class OneInputRegistry : public IEffectRegistry
{
public:
    void RegisterMuxerCreator(const SP<IMuxerCreator>&) override {}
    void RegisterOneInputEffect(const std::string& classId, const std::string&, OneInputCreator creator,
                                int) override
    {
        // emplace leaves an existing entry alone, so a later creator under the same class
        // identifier is dropped.
        m_creators.emplace(classId, std::move(creator));
    }
    void RegisterTwoInputEffect(const std::string&, const std::string&, TwoInputCreator, int) override {}
    void RegisterVarInputEffect(const std::string&, const std::string&, VarInputCreator, int) override {}

    // Looks up the creator by the settings' class identifier and gives the new effect its settings
    // before returning it. Registrator must have filled this registry first: at throws
    // std::out_of_range for an identifier that was not registered. The creator receives a null
    // effect factory.
    SP<IOneInputEffectVideo> Create(const Settings& settings, const SP<const IFactoryDataVideo>& frames) const
    {
        SP<IOneInputEffectVideo> effect =
            m_creators.at(settings.GetClassId())(SP<const IEffectFactory>(), frames);
        effect->SetSettings(settings);
        return effect;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    std::map<std::string, OneInputCreator> m_creators;
    RefCountImpl m_refCount;
};

// Wraps plane 0 in a matrix header without copying, so writes through it reach the frame, and the
// frame must outlive it. The width comes from the bytes of a row: 24000 / 4 = 6000 for BGRA. The
// stride is passed on its own because rows may be padded.
cv::Mat PixelsOf(IDataVideo& frame)
{
    const Plane plane = frame.GetPlane(0);
    const int bytes = PixFmtDescription::Find(frame.GetPixelFormat())->bytesPerPixel[0];
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / bytes, CV_8UC(bytes),
                   plane.data, static_cast<std::size_t>(plane.stride));
}

void BM_SkinBlurEffect24MP(benchmark::State& state)
{
    const SP<OneInputRegistry> registry(new OneInputRegistry());
    Registrator(registry.get());
    const SP<const IFactoryDataVideo> frames(new FactoryDataVideo());
    SettingsEffectBlur settings(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
    settings.SigmaX = SKIN_SIGMA;
    const SP<IOneInputEffectVideo> effect = registry->Create(settings, frames);

    Conf::FrameInfo info;
    info.width = PORTRAIT_WIDTH;
    info.height = PORTRAIT_HEIGHT;
    const cv::Mat portrait = LargePortrait();
    SP<IDataVideo> frame = frames->CreateDataVideo(PIX_FMT_BGRA, &info);
    cv::Mat pixels = PixelsOf(*frame);
    for (auto _ : state) {
        state.PauseTiming();
        portrait.copyTo(pixels);
        state.ResumeTiming();
        // Process takes the pointer by reference and can replace it. Passing a copy keeps frame,
        // and the memory behind pixels, in place for the next iteration.
        SP<IDataVideo> handle = frame;
        effect->Process(handle);
        benchmark::DoNotOptimize(handle);
    }
}

void BM_GaussianBlurOpenCv24MP(benchmark::State& state)
{
    const cv::Mat portrait = LargePortrait();
    cv::Mat pixels(PORTRAIT_HEIGHT, PORTRAIT_WIDTH, CV_8UC4);
    for (auto _ : state) {
        state.PauseTiming();
        portrait.copyTo(pixels);
        state.ResumeTiming();
        // The empty size makes OpenCV derive the kernel from sigma: for 8-bit pixels 25 * 6 + 1 =
        // 151 in both directions. The result overwrites the input, so the loop has to restore the
        // pixels first.
        cv::GaussianBlur(pixels, pixels, cv::Size(), SKIN_SIGMA, SKIN_SIGMA, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(pixels.data);
    }
}

}  // namespace

// The count is fixed at three iterations, and wall-clock time is reported, so work done on other
// threads is included.
BENCHMARK(BM_SkinBlurEffect24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GaussianBlurOpenCv24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
