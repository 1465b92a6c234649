#include "DocumentTestSupport.h"

#include "Paint/LivePreview.h"
#include "Paint/PreviewRender.h"
#include "Paint/PreviewScale.h"
#include "Render/EffectRunner.h"
#include "Render/MaskBlender.h"

#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <ImageFx/Effects/DetailsEnhance.h>

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Settings/ImplNames.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;
using Clock = std::chrono::steady_clock;

// A one-pixel frame that carries a number.
SP<Proc::IDataVideo> Tagged(std::int64_t tag)
{
    StartRuntime();
    Conf::FrameInfo info;
    info.width = 1;
    info.height = 1;
    SP<Proc::IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    frame->SetPts(tag);
    return frame;
}

// Records what the worker delivers.
struct Deliveries
{
    std::mutex mutex;
    std::vector<std::int64_t> tags;

    LivePreview::Deliver Recorder()
    {
        return [this](std::uint64_t, const SP<Proc::IDataVideo>& frame) {
            std::lock_guard<std::mutex> lock(mutex);
            tags.push_back(frame->GetPts());
        };
    }
    std::vector<std::int64_t> Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return tags;
    }
};

// A job that works for up to duration, giving up when stopped, and returns a frame with the tag.
LivePreview::Job Working(std::int64_t tag, std::chrono::microseconds duration)
{
    return [tag, duration](const std::function<bool()>& stop) -> SP<Proc::IDataVideo> {
        const Clock::time_point end = Clock::now() + duration;
        while (Clock::now() < end) {
            if (stop())
                return Tagged(tag);
            std::this_thread::yield();
        }
        return Tagged(tag);
    };
}

// Submits faster than the jobs run: jobs not yet started are replaced, so fewer run than were submitted,
// and the last job's frame is the last delivered.
TEST(LivePreviewTest, LatestJobWins)
{
    Deliveries deliveries;
    LivePreview preview(deliveries.Recorder());
    std::uint64_t last = 0;
    for (int i = 0; i < 100; ++i)
        last = preview.Submit(Working(i, std::chrono::microseconds(500)));
    preview.WaitIdle();
    const std::vector<std::int64_t> tags = deliveries.Get();
    EXPECT_TRUE(preview.IsCurrent(last));
    EXPECT_LE(tags.size(), preview.RendersStarted());
    EXPECT_LE(preview.RendersStarted(), 100u);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.back(), 99);
}

// A caller that holds the lock the delivery takes submits without waking and wakes the worker once the
// lock is free: the job then runs and is delivered, whether the worker was idle or busy with an older job.
TEST(LivePreviewTest, AJobSubmittedWithoutWakingRunsOnWake)
{
    std::mutex document;
    Deliveries deliveries;
    LivePreview preview([&](std::uint64_t generation, const SP<Proc::IDataVideo>& frame) {
        std::lock_guard<std::mutex> lock(document);
        if (preview.IsCurrent(generation))
            deliveries.Recorder()(generation, frame);
    });
    const auto delivered = [&](std::int64_t tag) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            const std::vector<std::int64_t> tags = deliveries.Get();
            if (!tags.empty() && tags.back() == tag)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy worker" : "idle worker");
        const std::int64_t tag = busy ? 2 : 1;
        if (busy)
            preview.Submit(Working(-1, std::chrono::milliseconds(20)));
        {
            std::unique_lock<std::mutex> lock(document);
            preview.Submit(Working(tag, std::chrono::microseconds(100)), false);
            lock.unlock();
            preview.Wake();
        }
        EXPECT_TRUE(delivered(tag));
    }
    preview.WaitIdle();
}

// The document's protocol: deliver re-checks IsCurrent under the document's mutex, and Advance is called
// under the same mutex; then nothing is delivered after Advance has returned, however the two race.
TEST(LivePreviewTest, NothingDeliveredAfterAdvance)
{
    std::mutex document;
    bool advanced = false;
    int late = 0;
    int delivered = 0;
    std::unique_ptr<LivePreview> preview;
    preview = std::make_unique<LivePreview>([&](std::uint64_t generation, const SP<Proc::IDataVideo>&) {
        std::lock_guard<std::mutex> lock(document);
        if (!preview->IsCurrent(generation))
            return;
        ++delivered;
        if (advanced)
            ++late;
    });
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard<std::mutex> lock(document);
            advanced = false;
        }
        preview->Submit(Working(i, std::chrono::microseconds(i % 7 * 50)));
        if (i % 3 != 0)
            std::this_thread::sleep_for(std::chrono::microseconds(i % 11 * 20));
        {
            std::lock_guard<std::mutex> lock(document);
            preview->Advance();
            advanced = true;
        }
        preview->WaitIdle();
    }
    preview.reset();
    EXPECT_EQ(late, 0);
    EXPECT_LT(delivered, 1000);
}

// A job that throws delivers nothing, and the worker runs the next job.
TEST(LivePreviewTest, ThrowingJobDeliversNothing)
{
    Deliveries deliveries;
    LivePreview preview(deliveries.Recorder());
    preview.Submit([](const std::function<bool()>&) -> SP<Proc::IDataVideo> {
        throw std::runtime_error("the render failed");
    });
    preview.WaitIdle();
    EXPECT_TRUE(deliveries.Get().empty());
    preview.Submit([](const std::function<bool()>&) -> SP<Proc::IDataVideo> { return nullptr; });
    preview.WaitIdle();
    EXPECT_TRUE(deliveries.Get().empty());
    preview.Submit(Working(7, std::chrono::microseconds(0)));
    preview.WaitIdle();
    EXPECT_EQ(deliveries.Get(), std::vector<std::int64_t>{7});
    EXPECT_EQ(preview.RendersStarted(), 3u);
}

// Destroying the worker while a job runs stops the job and returns; nothing is delivered.
TEST(LivePreviewTest, DestructorStopsRunningJob)
{
    Deliveries deliveries;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    std::atomic<bool> sawStop{false};
    auto preview = std::make_unique<LivePreview>(deliveries.Recorder());
    preview->Submit([&](const std::function<bool()>& stop) -> SP<Proc::IDataVideo> {
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = true;
        }
        changed.notify_all();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
        while (!stop() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = stop();
        return Tagged(1);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return started; }));
    }
    preview.reset();
    EXPECT_TRUE(sawStop);
    EXPECT_TRUE(deliveries.Get().empty());
}

IEffectSettings::Ptr Blended(const IEffectSettings::Ptr& effect, bool useSelection,
                             const IEffectSettings::Ptr& preEffect = nullptr)
{
    SettingsEffectMaskBlender blender;
    blender.UseSelection = useSelection;
    blender.Effects = {effect};
    if (preEffect)
        blender.PreEffects = {preEffect};
    return IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender));
}

EffectsSettings PackageOf(const IEffectSettings::List& effects, int blendValue = 0)
{
    EffectsSettings package;
    package.GetEffects() = effects;
    package.GetPackage().SetBlendValue(blendValue);
    return package;
}

// A smooth BGRA picture (gradients, no hard edges), larger than the proxy.
SP<Proc::IDataVideo> SmoothPicture(std::uint32_t width, std::uint32_t height)
{
    SP<Proc::IDataVideo> frame = MakePicture(width, height);
    cv::Mat pixels = PixelsOf(*frame);
    for (int y = 0; y < pixels.rows; ++y) {
        cv::Vec4b* row = pixels.ptr<cv::Vec4b>(y);
        for (int x = 0; x < pixels.cols; ++x)
            row[x] = cv::Vec4b(static_cast<std::uint8_t>(x * 200 / pixels.cols + 20),
                               static_cast<std::uint8_t>(y * 200 / pixels.rows + 20),
                               static_cast<std::uint8_t>(128 + 100 * std::sin(x / 90.0 + y / 70.0)), 255);
    }
    return frame;
}

// A runner that renders mask blenders, as the document's do.
std::unique_ptr<EffectRunner> StageRunner()
{
    auto runner = std::make_unique<EffectRunner>();
    runner->SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
    return runner;
}

TEST(PreviewRenderTest, FullSizeRule)
{
    StartRuntime();
    const struct
    {
        const char* name;
        IEffectSettings::List effects;
        bool fullSize;
    } cases[] = {
        {"nothing", {}, true},
        {"a colour effect", {Vibrance(20)}, true},
        {"a blur", {Vibrance(20), Blur(2.0)}, false},
        {"a blender of colour effects", {Blended(Vibrance(20), true, Vibrance(-10))}, true},
        {"a blender of a blur", {Blended(Blur(2.0), true)}, false},
        {"a blender with a blur before", {Blended(Vibrance(20), true, Blur(2.0))}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PreviewRender::IsFullSize(PackageOf(test.effects)), test.fullSize) << test.name;
}

// Per-pixel packages are previewed at full size: the same bytes as a full render.
TEST(PreviewRenderTest, PerPixelPackageEqualsFullRender)
{
    const SP<Proc::IDataVideo> source = MakePicture(2600, 700, 2);
    EffectRunner::Context context;
    context.selectionMask = nullptr;
    for (const EffectsSettings& package :
         {PackageOf({Vibrance(60)}), PackageOf({Blended(Vibrance(60), false)}, 90)}) {
        const auto previewRunner = StageRunner();
        const auto fullRunner = StageRunner();
        const SP<Proc::IDataVideo> preview =
            PreviewRender::Render(*previewRunner, package, source, context, false);
        const SP<Proc::IDataVideo> full = fullRunner->Run(package, source, context);
        EXPECT_EQ(Checksum(*preview), Checksum(*full));
    }
}

// A blur is previewed on a copy scaled to PROXY_SIDE and scaled back: the preview has the source's size
// and is close to the exact render; through a mask blender the pixels outside the selection keep the
// source's exactly; the package's blend value 255 gives the source.
TEST(PreviewRenderTest, BlurPreviewedOnProxy)
{
    const std::uint32_t width = 3000;
    const std::uint32_t height = 900;
    const SP<Proc::IDataVideo> source = SmoothPicture(width, height);
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> selection =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    selection->Fill(Proc::Color{0, 0, 0, 0});
    const Proc::Plane marks = selection->GetPlane(0);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memset(marks.GetOffsetPtr(0, y), 255, width / 2);
    EffectRunner::Context context;
    context.selectionMask = selection;

    const auto exactRunner = StageRunner();
    const auto previewRunner = StageRunner();
    for (const EffectsSettings& package : {PackageOf({Blur(3.0)}), PackageOf({Blended(Blur(3.0), true)})}) {
        const SP<Proc::IDataVideo> exact =
            PreviewRender::Render(*exactRunner, package, source, context, true);
        const SP<Proc::IDataVideo> preview =
            PreviewRender::Render(*previewRunner, package, source, context, false);
        ASSERT_EQ(preview->GetFrameInfo()->width, width);
        ASSERT_EQ(preview->GetFrameInfo()->height, height);
        ASSERT_NE(Checksum(*exact), Checksum(*source));
        cv::Mat difference;
        cv::absdiff(PixelsOf(*preview), PixelsOf(*exact), difference);
        const cv::Scalar mean = cv::mean(difference);
        for (int c = 0; c < 3; ++c)
            EXPECT_LT(mean[c], 1.5) << "channel " << c;
    }

    const SP<Proc::IDataVideo> blended =
        PreviewRender::Render(*previewRunner, PackageOf({Blended(Blur(3.0), true)}), source, context, false);
    const cv::Rect outside(width / 2, 0, width / 2, height);
    EXPECT_EQ(cv::norm(PixelsOf(*blended)(outside), PixelsOf(*source)(outside), cv::NORM_INF), 0.0);

    const SP<Proc::IDataVideo> kept =
        PreviewRender::Render(*previewRunner, PackageOf({Blur(3.0)}, 255), source, context, false);
    EXPECT_EQ(Checksum(*kept), Checksum(*source));
}

// The adjust panel's neighbourhood effects as it sends them: the smart blur of radius 10 pixels on luma
// and chroma, the sharpening, the details (from the image-effects library, registered as its plug-in
// does).
IEffectSettings::Ptr SmartBlur(int amount)
{
    Proc::SettingsEffectSmartBlur settings;
    settings.LumaRadius = 100;
    settings.ChromaRadius = 100;
    settings.LumaBlur = amount;
    settings.ChromaBlur = amount;
    SP<SmartBlurSettings> effect(new SmartBlurSettings(settings));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    return effect;
}

IEffectSettings::Ptr Sharpen(double amplitude)
{
    SP<InverseDiffusionSettings> effect(
        new InverseDiffusionSettings(Proc::SettingsEffectInverseDiffusion(amplitude)));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    return effect;
}

IEffectSettings::Ptr Details(int strength)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterOneInputEffect(
            Proc::SettingsEffectDetailsEnhance::CLASS_ID, Proc::ImplNames::ZELBOR,
            &Proc::CreateDetailsEnhance, 0);
    });
    Proc::SettingsEffectDetailsEnhance settings;
    settings.Strength = strength;
    SP<DetailsEnhanceSettings> effect(new DetailsEnhanceSettings(settings));
    effect->SetImplName(Proc::ImplNames::ZELBOR);
    return effect;
}

// A mask blender as the adjust panel sends it: over the selection, the whole image without one.
IEffectSettings::Ptr PanelBlended(const IEffectSettings::Ptr& effect,
                                  const IEffectSettings::Ptr& preEffect = nullptr)
{
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    blender.Effects = {effect};
    if (preEffect)
        blender.PreEffects = {preEffect};
    return IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender));
}

// A photo-like BGRA picture: gradients, waves of several lengths, blocks with hard edges and fine noise.
SP<Proc::IDataVideo> TexturedPicture(std::uint32_t width, std::uint32_t height)
{
    SP<Proc::IDataVideo> frame = MakePicture(width, height);
    cv::Mat pixels = PixelsOf(*frame);
    cv::RNG random(56);
    for (int y = 0; y < pixels.rows; ++y) {
        cv::Vec4b* row = pixels.ptr<cv::Vec4b>(y);
        for (int x = 0; x < pixels.cols; ++x) {
            const double block = ((x / 190 + y / 150) % 2) * 50.0;
            const double wave =
                30.0 * std::sin(x / 23.0) * std::cos(y / 31.0) + 25.0 * std::sin((x + y) / 140.0);
            const double noise = random.uniform(-12.0, 12.0);
            const double base = 60.0 + 80.0 * x / pixels.cols + block + wave;
            row[x] = cv::Vec4b(cv::saturate_cast<std::uint8_t>(base + noise),
                               cv::saturate_cast<std::uint8_t>(base * 0.8 + 40.0 * y / pixels.rows + noise),
                               cv::saturate_cast<std::uint8_t>(220.0 - base * 0.7 + wave + noise), 255);
        }
    }
    return frame;
}

// The mean and the 99th percentile of the colour channels' absolute differences.
std::pair<double, int> Differences(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    int histogram[256] = {};
    double sum = 0.0;
    std::size_t count = 0;
    for (int y = 0; y < difference.rows; ++y) {
        const cv::Vec4b* row = difference.ptr<cv::Vec4b>(y);
        for (int x = 0; x < difference.cols; ++x) {
            for (int c = 0; c < 3; ++c) {
                ++histogram[row[x][c]];
                sum += row[x][c];
                ++count;
            }
        }
    }
    std::size_t seen = 0;
    int percentile = 0;
    while (percentile < 255 && (seen += histogram[percentile]) < count * 99 / 100)
        ++percentile;
    return {sum / static_cast<double>(count), percentile};
}

TEST(PreviewRenderTest, ScalableRule)
{
    StartRuntime();
    const IEffectSettings::Ptr implode(
        new ImplodeSettings(Proc::SettingsEffectImplode(0.5, Proc::SettingsEffectImplode::MODE_PINCH)));
    const struct
    {
        const char* name;
        IEffectSettings::List effects;
        bool scalable;
    } cases[] = {
        {"a colour effect", {Vibrance(20)}, true},
        {"the panel's neighbourhood effects", {Blended(SmartBlur(30), true), Sharpen(40), Details(50)}, true},
        {"a blur", {Vibrance(20), Blur(2.0)}, true},
        {"a deformation", {implode}, false},
        {"a blender with a deformation before", {Blended(SmartBlur(30), true, implode)}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PreviewRender::IsScalable(PackageOf(test.effects)), test.scalable) << test.name;
}

// Effects that look at neighbouring pixels are previewed as the result will look: a preview at the shown
// size (RenderAt) and Render's preview on its proxy, both scaled to the shown size, stay close to the
// full-size render scaled alike (pixel area). The source is as wide as a 24-megapixel photo, so that the
// proxy is about a third of it and the shown size less than a quarter. Measured: at the shown size a mean
// difference of at most 0.9 levels and a 99th percentile of at most 5, on the proxy 1.7 and 9; with the
// distances left unscaled the blur was off by 7.7 and 26 on the proxy.
TEST(PreviewRenderTest, NeighbourhoodPreviewLooksLikeTheResult)
{
    const std::uint32_t width = 6000;
    const std::uint32_t height = 1000;
    const cv::Size shown(1326, 221);
    const SP<Proc::IDataVideo> source = TexturedPicture(width, height);
    EffectRunner::Context context;
    const struct
    {
        const char* name;
        IEffectSettings::List effects;
    } cases[] = {
        {"blur", {PanelBlended(SmartBlur(100))}},
        {"sharpen", {PanelBlended(Sharpen(100))}},
        {"details", {PanelBlended(Details(100))}},
        {"a blur of sigma 6", {Blur(6.0)}},
        {"all together",
         {PanelBlended(Vibrance(30), Vibrance(-10)), PanelBlended(SmartBlur(40)), PanelBlended(Sharpen(60)),
          PanelBlended(Details(70))}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const EffectsSettings package = PackageOf(test.effects);
        ASSERT_TRUE(PreviewRender::IsScalable(package));
        const auto runner = StageRunner();
        const SP<Proc::IDataVideo> full = runner->Run(package, source, context);
        ASSERT_NE(Checksum(*full), Checksum(*source));
        const SP<Proc::IDataVideo> result = PreviewScale::ScaleImage(*full, shown);

        PreviewScale scale;
        const SP<Proc::IDataVideo> preview =
            PreviewRender::RenderAt(*runner, package, source, context, false, shown, &scale);
        ASSERT_EQ(static_cast<int>(preview->GetFrameInfo()->width), shown.width);
        ASSERT_EQ(static_cast<int>(preview->GetFrameInfo()->height), shown.height);
        const std::pair<double, int> atShown = Differences(PixelsOf(*preview), PixelsOf(*result));
        EXPECT_LE(atShown.first, 2.0);
        EXPECT_LE(atShown.second, 6);

        const SP<Proc::IDataVideo> proxied = PreviewRender::Render(*runner, package, source, context, false);
        const std::pair<double, int> onProxy =
            Differences(PixelsOf(*PreviewScale::ScaleImage(*proxied, shown)), PixelsOf(*result));
        EXPECT_LE(onProxy.first, 2.0);
        EXPECT_LE(onProxy.second, 10);
    }
}

TEST(PreviewRenderTest, StopCancels)
{
    const SP<Proc::IDataVideo> source = MakePicture(2600, 300);
    EffectRunner::Context context;
    context.stop = [] { return true; };
    const auto runner = StageRunner();
    for (const EffectsSettings& package :
         {PackageOf({Vibrance(20)}), PackageOf({Blended(Blur(2.0), false)})}) {
        // RenderCancelled stays inside the library: its type is known here by name only.
        std::string thrown = "nothing";
        try {
            PreviewRender::Render(*runner, package, source, context, false);
        } catch (const std::exception& e) {
            thrown = typeid(e).name();
        }
        EXPECT_NE(thrown.find("RenderCancelled"), std::string::npos) << thrown;
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
