// Inpainting of a 12-megapixel photo with 5 % of it masked (one blob, as the object-removal tool
// masks an object), through the runtime's inpaint effect and with cv::inpaint called directly on the
// whole picture, for radii 3 and 15. Both start from a fresh copy of the photo in every iteration; the
// copy is not timed. Then a 24-megapixel BGRA photo of a smooth sky with film grain and an object of
// 420 x 380 pixels masked in it, source distance 15: the effect beside cv::inpaint on the same picture
// (its colours) and mask.

#include <RuntimeFxOps/Registrator.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <PictureParams/SettingsEffectInpaint.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <cmath>
#include <map>
#include <string>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;
// The object-removal tool's default source distance is 15; OpenCV's examples use 3.

cv::Mat Photo()
{
    cv::Mat photo(HEIGHT, WIDTH, CV_8UC3);
    cv::RNG generator(3);
    cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(255));
    // The noise is independent from pixel to pixel; blurring it with sigma 6 ties neighbours
    // together, which gives the inpainting soft structure to continue into the hole.
    cv::GaussianBlur(photo, photo, cv::Size(), 6.0);
    return photo;
}

// Takes the two-input creators the plug-in registers, the first of each class.
class TwoInputRegistry : public IEffectRegistry
{
public:
    void RegisterMuxerCreator(const SP<IMuxerCreator>&) override {}
    void RegisterOneInputEffect(const std::string&, const std::string&, OneInputCreator, int) override {}
    void RegisterTwoInputEffect(const std::string& classId, const std::string&, TwoInputCreator creator,
                                int) override
    {
        // The first creator under a class identifier stays, because emplace does not overwrite an
        // entry.
        m_creators.emplace(classId, std::move(creator));
    }
    void RegisterVarInputEffect(const std::string&, const std::string&, VarInputCreator, int) override {}

    // Makes a ready-to-use effect: the creator is found by the settings' class identifier, called
    // with a null effect factory, and the settings are applied before the effect is handed out. An
    // identifier that Registrator did not register makes at throw std::out_of_range.
    SP<ITwoInputEffectVideo> Create(const Settings& settings, const SP<const IFactoryDataVideo>& frames) const
    {
        SP<ITwoInputEffectVideo> effect =
            m_creators.at(settings.GetClassId())(SP<const IEffectFactory>(), frames);
        effect->SetSettings(settings);
        return effect;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    std::map<std::string, TwoInputCreator> m_creators;
    RefCountImpl m_refCount;
};

// An ellipse covering 5 % of the picture.
cv::Mat Mask()
{
    cv::Mat mask = cv::Mat::zeros(HEIGHT, WIDTH, CV_8U);
    const double area = 0.05 * WIDTH * HEIGHT;
    // An ellipse's area is pi * a * b, and the factor 1.5 makes a about one and a half times b.
    // Here the area is 600000, so a = sqrt(190986 * 1.5) = 535 and b = 190986 / 535 = 356 after
    // truncation, which covers 4.99 % of the picture.
    const int a = static_cast<int>(std::sqrt(area / 3.14159265358979 * 1.5));
    const int b = static_cast<int>(area / 3.14159265358979 / a);
    cv::ellipse(mask, cv::Point(WIDTH / 2, HEIGHT / 2), cv::Size(a, b), 20.0, 0.0, 360.0, cv::Scalar(255),
                cv::FILLED);
    return mask;
}

// Gives a matrix header over plane 0 that shares the frame's memory, so the frame has to stay
// alive while it is used. One byte becomes one channel: GRAY8 gives CV_8UC1, BGR24 CV_8UC3 and
// BGRA CV_8UC4. For a BGR24 row of 12000 bytes the width is 12000 / 3 = 4000.
cv::Mat PlaneOf(IDataVideo& frame)
{
    const Plane plane = frame.GetPlane(0);
    const int bytes = PixFmtDescription::Find(frame.GetPixelFormat())->bytesPerPixel[0];
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / bytes, CV_8UC(bytes),
                   plane.data, static_cast<std::size_t>(plane.stride));
}

void BM_InpaintEffect(benchmark::State& state)
{
    const SP<TwoInputRegistry> registry(new TwoInputRegistry());
    Registrator(registry.get());
    const SP<const IFactoryDataVideo> frames(new FactoryDataVideo());
    SettingsEffectInpaint settings;
    // The benchmark's argument, 3 or 15, is the radius; the direct benchmark passes the same
    // number to cv::inpaint.
    settings.Value = static_cast<double>(state.range(0));
    const SP<ITwoInputEffectVideo> effect = registry->Create(settings, frames);

    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    const cv::Mat photo = Photo();
    const cv::Mat mask = Mask();
    SP<IDataVideo> maskFrame = frames->CreateDataVideo(PIX_FMT_GRAY8, &info);
    cv::Mat maskPlane = PlaneOf(*maskFrame);
    // The mask is written once, before the loop, and the same frame goes into every iteration. The
    // copy lands in maskFrame because maskPlane already has the mask's size and type; otherwise
    // copyTo would allocate a separate matrix.
    mask.copyTo(maskPlane);
    SP<IDataVideo> frame = frames->CreateDataVideo(PIX_FMT_BGR24, &info);
    cv::Mat pixels = PlaneOf(*frame);
    for (auto _ : state) {
        state.PauseTiming();
        photo.copyTo(pixels);
        state.ResumeTiming();
        // Process may put another frame into the pointer it is given, so it gets a copy. The next
        // iteration then still refills the buffer that pixels refers to.
        SP<IDataVideo> handle = frame;
        effect->Process(handle, maskFrame);
        benchmark::DoNotOptimize(handle);
    }
}

void BM_InpaintOpenCvDirect(benchmark::State& state)
{
    const cv::Mat photo = Photo();
    const cv::Mat mask = Mask();
    cv::Mat image(HEIGHT, WIDTH, CV_8UC3);
    // Allocated ahead of the loop with the size and type cv::inpaint produces, so the timed call
    // reuses this memory for its output.
    cv::Mat result(HEIGHT, WIDTH, CV_8UC3);
    for (auto _ : state) {
        state.PauseTiming();
        photo.copyTo(image);
        state.ResumeTiming();
        cv::inpaint(image, mask, result, static_cast<double>(state.range(0)), cv::INPAINT_TELEA);
        benchmark::DoNotOptimize(result.data);
    }
}

constexpr int SKY_WIDTH = 6000;
constexpr int SKY_HEIGHT = 4000;

// A smooth gradient with seeded film grain, BGRA.
cv::Mat GrainySky()
{
    cv::Mat sky(SKY_HEIGHT, SKY_WIDTH, CV_8UC4);
    cv::RNG generator(5);
    for (int y = 0; y < SKY_HEIGHT; ++y) {
        auto* row = sky.ptr<cv::Vec4b>(y);
        for (int x = 0; x < SKY_WIDTH; ++x) {
            // One grain value of sigma 3 is added to the three colours of a pixel, so the grain
            // changes brightness and not hue. Near the bottom left corner red is only 90 - 0.02 *
            // 3999, about 10, so stronger negative grain would drop below zero; saturate_cast
            // clamps it instead of letting it wrap round.
            const double grain = generator.gaussian(3.0);
            row[x] = cv::Vec4b(cv::saturate_cast<uchar>(200 - 0.04 * y - 0.004 * x + grain),
                               cv::saturate_cast<uchar>(150 - 0.03 * y + 0.008 * x + grain),
                               cv::saturate_cast<uchar>(90 - 0.02 * y + 0.017 * x + grain), 255);
        }
    }
    return sky;
}

// The object: an ellipse of 420 x 380 pixels in the middle of the sky.
cv::Mat SkyObject()
{
    cv::Mat mask = cv::Mat::zeros(SKY_HEIGHT, SKY_WIDTH, CV_8U);
    // cv::ellipse takes half axes, so 210 and 190 give the 420 x 380 object. It covers about
    // 125000 pixels, roughly 0.5 % of the sky.
    cv::ellipse(mask, cv::Point(SKY_WIDTH / 2, SKY_HEIGHT / 2), cv::Size(210, 190), 0.0, 0.0, 360.0,
                cv::Scalar(255), cv::FILLED);
    return mask;
}

void BM_InpaintEffectBigHoleInGrainySky(benchmark::State& state)
{
    const SP<TwoInputRegistry> registry(new TwoInputRegistry());
    Registrator(registry.get());
    const SP<const IFactoryDataVideo> frames(new FactoryDataVideo());
    SettingsEffectInpaint settings;
    settings.Value = 15.0;
    const SP<ITwoInputEffectVideo> effect = registry->Create(settings, frames);

    Conf::FrameInfo info;
    info.width = SKY_WIDTH;
    info.height = SKY_HEIGHT;
    const cv::Mat sky = GrainySky();
    SP<IDataVideo> maskFrame = frames->CreateDataVideo(PIX_FMT_GRAY8, &info);
    cv::Mat maskPlane = PlaneOf(*maskFrame);
    // SkyObject returns a temporary; its pixels are copied into the mask frame, so nothing refers
    // to it afterwards.
    SkyObject().copyTo(maskPlane);
    SP<IDataVideo> frame = frames->CreateDataVideo(PIX_FMT_BGRA, &info);
    cv::Mat pixels = PlaneOf(*frame);
    for (auto _ : state) {
        state.PauseTiming();
        sky.copyTo(pixels);
        state.ResumeTiming();
        SP<IDataVideo> handle = frame;
        effect->Process(handle, maskFrame);
        benchmark::DoNotOptimize(handle);
    }
}

void BM_InpaintOpenCvTeleaBigHoleInGrainySky(benchmark::State& state)
{
    cv::Mat colours;
    // cv::inpaint accepts one or three 8-bit channels, not four, so alpha is dropped here. The
    // conversion happens before the loop and is not part of the measured time.
    cv::cvtColor(GrainySky(), colours, cv::COLOR_BGRA2BGR);
    const cv::Mat mask = SkyObject();
    cv::Mat image(SKY_HEIGHT, SKY_WIDTH, CV_8UC3);
    cv::Mat result(SKY_HEIGHT, SKY_WIDTH, CV_8UC3);
    for (auto _ : state) {
        state.PauseTiming();
        colours.copyTo(image);
        state.ResumeTiming();
        cv::inpaint(image, mask, result, 15.0, cv::INPAINT_TELEA);
        benchmark::DoNotOptimize(result.data);
    }
}

}  // namespace

// No iteration count is set, so the benchmark library chooses one. Wall-clock time drives that
// choice and the report.
BENCHMARK(BM_InpaintEffectBigHoleInGrainySky)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InpaintOpenCvTeleaBigHoleInGrainySky)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each Arg makes a separate run, whose value the function reads with state.range(0).
BENCHMARK(BM_InpaintEffect)->Arg(3)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InpaintOpenCvDirect)->Arg(3)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
