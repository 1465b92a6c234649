#include "DocumentTestSupport.h"

#include "Render/EffectRunner.h"
#include "Render/MaskBlender.h"

#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorReduceSettings.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/ColorReduce.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

// The image-effects library's effects under an implementation name that hides what they say of
// themselves: the runner bands them when they are per-pixel and copies the frame before the others, as
// it does for any effect that says nothing.
const std::string PLAIN = "TEST_PLAIN";

class WithoutCapabilities : public virtual Proc::IOneInputEffectVideo
{
public:
    explicit WithoutCapabilities(SP<Proc::IOneInputEffectVideo> effect) : m_effect(std::move(effect)) {}

    Core::Property GetSettings() const override { return m_effect->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_effect->SetSettings(settings); }
    void Reset() override { m_effect->Reset(); }
    Core::Property GetStatistic() const override { return m_effect->GetStatistic(); }
    void SetSettings(const Proc::Settings& settings) override { m_effect->SetSettings(settings); }
    const Proc::Settings& GetSettingsBase() const override { return m_effect->GetSettingsBase(); }
    void Process(SP<Proc::IDataVideo>& frame) override { m_effect->Process(frame); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override
    {
        m_effect->UpdateFormatCodec(codec);
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    SP<Proc::IOneInputEffectVideo> m_effect;
    RefCountImpl m_refCount;
};

// The image-effects library's colour effects in the runtime, as its plug-in registers them, and each
// again under PLAIN.
void RegisterColourEffects()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        using Create = SP<Proc::IOneInputEffectVideo> (*)(const SP<const Proc::IEffectFactory>&,
                                                          const SP<const Proc::IFactoryDataVideo>&);
        const std::pair<std::string, Create> effects[] = {
            {Proc::SettingsEffectBalanceLuma::CLASS_ID, &Proc::CreateBalanceLuma},
            {Proc::SettingsEffectTintTemperature::CLASS_ID, &Proc::CreateTintTemperature},
            {Proc::SettingsEffectWhiteBalance::CLASS_ID, &Proc::CreateWhiteBalance},
            {Proc::SettingsEffectBlackWhite::CLASS_ID, &Proc::CreateBlackWhite},
            {Proc::SettingsEffectColorBalanceAuto::CLASS_ID, &Proc::CreateColorBalanceAuto},
            {Proc::SettingsEffectColorReduce::CLASS_ID, &Proc::CreateColorReduce},
        };
        for (const auto& effect : effects) {
            const Create create = effect.second;
            registry->RegisterOneInputEffect(effect.first, Proc::ImplNames::ZELBOR, create, 0);
            registry->RegisterOneInputEffect(
                effect.first, PLAIN,
                [create](const SP<const Proc::IEffectFactory>& effectFactory,
                         const SP<const Proc::IFactoryDataVideo>& frameFactory) {
                    return SP<Proc::IOneInputEffectVideo>(
                        new WithoutCapabilities(create(effectFactory, frameFactory)));
                },
                0);
        }
    });
}

IEffectSettings::Ptr WithImpl(IEffectSettings::Ptr effect, const std::string& implName)
{
    dynamic_cast<EffectSettings&>(*effect).SetImplName(implName);
    return effect;
}

// A BGRA picture whose brightness grows from top to bottom, so that every band has a range of its own.
SP<Proc::IDataVideo> GradientPicture(std::uint32_t width, std::uint32_t height)
{
    SP<Proc::IDataVideo> frame = MakePicture(width, height);
    cv::Mat pixels = PixelsOf(*frame);
    for (int y = 0; y < pixels.rows; ++y) {
        const int level = y * 200 / pixels.rows;
        cv::Vec4b* row = pixels.ptr<cv::Vec4b>(y);
        for (int x = 0; x < pixels.cols; ++x) {
            for (int c = 0; c < 3; ++c)
                row[x][c] = static_cast<std::uint8_t>(std::min(255, level + row[x][c] / 4 + 10 * c));
        }
    }
    return frame;
}

// The runtime effect of the settings on a copy of the whole frame.
SP<Proc::IDataVideo> Whole(const IEffectSettings& effect, const SP<Proc::IDataVideo>& picture)
{
    SP<Proc::IOneInputEffectVideo> runtime =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(effect.GetClassId(),
                                                                               effect.GetImplName(), nullptr);
    runtime->SetSettings(effect.GetEffectSettingsRef());
    SP<Proc::IDataVideo> frame = CopyOf(*picture);
    runtime->Process(frame);
    return frame;
}

// Generated photos: a smooth pattern, a sky over a striped field with a soft horizon and a hazy sun,
// and a bright, low-contrast scene whose highlights clip when brightened. (Where pixels a shown pixel
// covers lie far apart on both sides of a level the table clips at, as at a hard edge against a bright
// sky, the scaled render and the render at the shown size part by more: the cost of rendering only what
// the view shows, the same for every slider that maps levels through a table.)
SP<Proc::IDataVideo> SkyAndField(std::uint32_t width, std::uint32_t height)
{
    SP<Proc::IDataVideo> frame = MakePicture(width, height);
    cv::Mat pixels = PixelsOf(*frame);
    const int horizon = pixels.rows * 3 / 5;
    for (int y = 0; y < pixels.rows; ++y) {
        const cv::Vec4b colour = y < horizon
                                     ? cv::Vec4b(static_cast<std::uint8_t>(230 - y * 60 / horizon),
                                                 static_cast<std::uint8_t>(170 - y * 40 / horizon),
                                                 static_cast<std::uint8_t>(110 - y * 30 / horizon), 255)
                                     : cv::Vec4b(40, static_cast<std::uint8_t>(110 + (y % 23)), 70, 255);
        pixels.row(y).setTo(cv::Scalar(colour[0], colour[1], colour[2], colour[3]));
    }
    cv::circle(pixels, cv::Point(pixels.cols * 3 / 4, pixels.rows / 5), pixels.rows / 8,
               cv::Scalar(235, 250, 255, 255), cv::FILLED);
    cv::GaussianBlur(pixels, pixels, cv::Size(0, 0), 12.0);
    return frame;
}

SP<Proc::IDataVideo> BrightScene(std::uint32_t width, std::uint32_t height)
{
    SP<Proc::IDataVideo> frame = MakePicture(width, height, 11);
    cv::Mat pixels = PixelsOf(*frame);
    pixels.convertTo(pixels, CV_8UC4, 0.5, 120.0);
    pixels.forEach<cv::Vec4b>([](cv::Vec4b& pixel, const int*) { pixel[3] = 255; });
    return frame;
}

}  // namespace

// The exposure slider alone drives a per-pixel table: its live preview renders on the picture as the view
// shows it, marked as the whole picture scaled, and equals the full-size step scaled alike within 2
// levels, on generated photos of several kinds and exposures both ways.
TEST(PerPixelColourEffectsTest, ExposurePreviewsAtTheShownSizeLikeTheStepScaled)
{
    RegisterColourEffects();
    struct Photo
    {
        const char* name;
        SP<Proc::IDataVideo> picture;
    };
    const Photo photos[] = {
        {"smooth pattern", MakePicture(240, 160, 5)},
        {"sky and field", SkyAndField(240, 160)},
        {"bright scene", BrightScene(240, 160)},
    };
    const cv::Size sizes[] = {cv::Size(120, 80), cv::Size(97, 65)};
    for (const Photo& photo : photos) {
        for (const int exposure : {-60, 20, 45}) {
            for (const cv::Size& size : sizes) {
                SCOPED_TRACE(::testing::Message() << photo.name << ", exposure " << exposure << ", shown at "
                                                  << size.width << "x" << size.height);
                Proc::SettingsEffectColorBalanceAuto settings;
                settings.Exposure = exposure;
                SettingsEffectMaskBlender blender;
                blender.UseSelection = true;
                blender.WholeImageWithoutSelection = true;
                blender.Effects = {IEffectSettings::Ptr(new ColorBalanceAutoSettings(settings))};
                EffectsSettings package;
                package.GetEffects().push_back(
                    IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender)));
                package.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);

                DocumentFixture f(photo.picture);
                IDovizIdedDrawer& drawer = f.Drawer();
                LastPreview preview;
                f.Document().GetEventRegistration().RegisterDrawerEventHandler(&preview);
                drawer.SetPreviewSize(size.width, size.height);
                drawer.SetSettingsPainter(SettingsPainterOneInputEffectStub::Create(), nullptr);
                drawer.PaintStart(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS);
                drawer.PaintEffect(package, false);
                const SP<Proc::IDataVideo> shown = preview.Wait();
                drawer.PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);
                f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&preview);
                ASSERT_TRUE(shown);
                {
                    std::lock_guard<std::mutex> lock(preview.mutex);
                    EXPECT_TRUE(preview.scaled);
                }
                ASSERT_EQ(shown->GetFrameInfo()->width, static_cast<std::uint32_t>(size.width));
                ASSERT_EQ(shown->GetFrameInfo()->height, static_cast<std::uint32_t>(size.height));
                const SP<Proc::IDataVideo> step = drawer.GetCurrentFrame();
                ASSERT_EQ(step->GetFrameInfo()->width, 240u);
                EXPECT_NE(Checksum(*step), Checksum(*photo.picture));
                cv::Mat expected;
                cv::resize(PixelsOf(*step), expected, size, 0.0, 0.0, cv::INTER_AREA);
                EXPECT_LE(cv::norm(PixelsOf(*shown), expected, cv::NORM_INF), 2.0);
            }
        }
    }
}

// Per-pixel effects run band by band give the bytes the effect gives on the whole frame; an effect that
// measures the whole frame is not banded.
TEST(PerPixelColourEffectsTest, BandedEffectsGiveTheBytesOfTheWholeFrame)
{
    RegisterColourEffects();
    const std::string zelbor = Proc::ImplNames::ZELBOR;

    Proc::SettingsEffectTintTemperature tint;
    tint.Tint = 12;
    tint.Temperature = -25;
    Proc::SettingsEffectWhiteBalance white;
    white.Color = Proc::Color(200, 150, 100, 255);
    Proc::SettingsEffectBlackWhite twoTone;
    twoTone.Threshold = 0.4;
    twoTone.ColorDark = Proc::Color(200, 0, 0, 255);
    IEffectSettings::Ptr blackWhite = EffectSettingsFactory::Create(Proc::SettingsEffectBlackWhite::CLASS_ID);
    blackWhite->SetEffectSettings(twoTone);
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = 30;
    Proc::SettingsEffectColorBalanceAuto exposure;
    exposure.Exposure = 35;
    Proc::SettingsEffectColorBalanceAuto stretched = exposure;
    stretched.ChannelStretch = true;

    struct Case
    {
        const char* name;
        IEffectSettings::Ptr effect;
        bool perPixel;
    };
    const Case cases[] = {
        {"luma balance",
         WithImpl(new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(40, -20, 5, false)), zelbor), true},
        {"luma balance with automatic contrast",
         WithImpl(new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(0, 0, 0, true)), zelbor), false},
        {"tint and temperature", WithImpl(new TintTemperatureSettings(tint), zelbor), true},
        {"white balance", WithImpl(new WhiteBalanceSettings(white), zelbor), true},
        {"black and white", WithImpl(blackWhite, zelbor), true},
        {"vibrance", WithImpl(new VibranceSettings(vibrance), Proc::ImplRudidNames::OPENCV), true},
        {"exposure alone", WithImpl(new ColorBalanceAutoSettings(exposure), zelbor), true},
        {"exposure with the channel stretch", WithImpl(new ColorBalanceAutoSettings(stretched), zelbor),
         false},
    };
    // 512 bytes a row: bands of 2048 rows, three of them.
    const SP<Proc::IDataVideo> picture = GradientPicture(128, 5000);
    const std::uint32_t original = Checksum(*picture);
    for (const Case& c : cases) {
        EXPECT_EQ(EffectRunner::AllPerPixel({c.effect}), c.perPixel) << c.name;
        EffectRunner runner;
        const SP<Proc::IDataVideo> result =
            runner.Run(IEffectSettings::List{c.effect}, picture, EffectRunner::Context());
        const SP<Proc::IDataVideo> expected = Whole(*c.effect, picture);
        ASSERT_EQ(result->GetPixelFormat(), Proc::PIX_FMT_BGRA) << c.name;
        EXPECT_EQ(Checksum(*result), Checksum(*expected)) << c.name;
        EXPECT_NE(Checksum(*result), original) << c.name;
        EXPECT_EQ(Checksum(*picture), original) << c.name;
    }
}

// Per-pixel effects in a row go through each band together; with an effect that is not per-pixel
// between them, the list gives the bytes of each effect run alone in turn and leaves the source as it was.
TEST(PerPixelColourEffectsTest, PerPixelEffectsInARowGiveTheBytesOfEachInTurn)
{
    RegisterColourEffects();
    Proc::SettingsEffectTintTemperature tint;
    tint.Tint = 12;
    tint.Temperature = -25;
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = 30;
    Proc::SettingsEffectColorBalanceAuto exposure;
    exposure.Exposure = 35;
    const IEffectSettings::List effects = {
        WithImpl(new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(40, -20, 5, false)), PLAIN),
        WithImpl(new TintTemperatureSettings(tint), PLAIN),
        WithImpl(new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(0, 0, 0, true)), PLAIN),
        WithImpl(new VibranceSettings(vibrance), Proc::ImplRudidNames::OPENCV),
        nullptr,
        WithImpl(new ColorBalanceAutoSettings(exposure), PLAIN),
    };
    struct Size
    {
        std::uint32_t width;
        std::uint32_t height;
    };
    // 512 bytes a row: bands of 2048 rows, the last one short.
    for (const Size size : {Size{7, 3}, Size{128, 5000}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        const SP<Proc::IDataVideo> picture = GradientPicture(size.width, size.height);
        const std::uint32_t original = Checksum(*picture);
        SP<Proc::IDataVideo> expected = picture;
        for (const IEffectSettings::Ptr& effect : effects) {
            EffectRunner alone;
            expected = alone.Run(IEffectSettings::List{effect}, expected, EffectRunner::Context());
        }
        EffectRunner runner;
        for (int run = 0; run < 2; ++run) {
            const SP<Proc::IDataVideo> result = runner.Run(effects, picture, EffectRunner::Context());
            ASSERT_EQ(result->GetPixelFormat(), Proc::PIX_FMT_BGRA) << name;
            EXPECT_EQ(Checksum(*result), Checksum(*expected)) << name << ", run " << run;
            EXPECT_NE(Checksum(*result), original) << name;
            EXPECT_EQ(Checksum(*picture), original) << name;
        }
    }
}

// Effects that spread their own work and keep their input run once on the whole frame, on the source
// itself: through the runner, without and with a selection (the mask blender), on frames of odd sizes
// (one pixel, less than a band, several bands with a short last one), they give the bytes they give when
// the runner bands them or copies the frame first, and leave the source as it was.
TEST(PerPixelColourEffectsTest, EffectsRunWholeGiveTheBytesOfBands)
{
    RegisterColourEffects();

    struct Case
    {
        const char* name;
        std::function<IEffectSettings::Ptr()> make;
        bool perPixel;
    };
    const std::vector<Case> cases = {
        {"luma balance",
         [] {
             return IEffectSettings::Ptr(
                 new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(40, -20, 5, false)));
         },
         true},
        {"luma balance with automatic contrast",
         [] {
             return IEffectSettings::Ptr(
                 new BalanceLumaSettings(Proc::SettingsEffectBalanceLuma(10, 0, 0, true)));
         },
         false},
        {"tint and temperature",
         [] {
             Proc::SettingsEffectTintTemperature tint;
             tint.Tint = 12;
             tint.Temperature = -25;
             return IEffectSettings::Ptr(new TintTemperatureSettings(tint));
         },
         true},
        {"white balance",
         [] {
             Proc::SettingsEffectWhiteBalance white;
             white.Color = Proc::Color(200, 150, 100, 255);
             return IEffectSettings::Ptr(new WhiteBalanceSettings(white));
         },
         true},
        {"black and white",
         [] {
             Proc::SettingsEffectBlackWhite twoTone;
             twoTone.Threshold = 0.4;
             twoTone.ColorDark = Proc::Color(200, 0, 0, 255);
             IEffectSettings::Ptr effect =
                 EffectSettingsFactory::Create(Proc::SettingsEffectBlackWhite::CLASS_ID);
             effect->SetEffectSettings(twoTone);
             return effect;
         },
         true},
        {"automatic colour balance",
         [] {
             Proc::SettingsEffectColorBalanceAuto balance;
             balance.ChannelStretch = true;
             balance.LumaStretch = true;
             balance.Exposure = 2;
             return IEffectSettings::Ptr(new ColorBalanceAutoSettings(balance));
         },
         false},
        {"exposure alone",
         [] {
             Proc::SettingsEffectColorBalanceAuto balance;
             balance.Exposure = -60;
             return IEffectSettings::Ptr(new ColorBalanceAutoSettings(balance));
         },
         true},
        {"colour reduction",
         [] {
             Proc::SettingsEffectColorReduce reduce;
             reduce.RatioThreshold = 1.05;
             return IEffectSettings::Ptr(new ColorReduceSettings(reduce));
         },
         false},
    };
    struct Size
    {
        std::uint32_t width;
        std::uint32_t height;
    };
    // 257 pixels a row: bands of 1020 rows; 1001: bands of 262.
    const Size sizes[] = {{1, 1}, {7, 3}, {257, 2051}, {1001, 523}};

    for (const Case& c : cases) {
        const IEffectSettings::Ptr whole = WithImpl(c.make(), Proc::ImplNames::ZELBOR);
        const IEffectSettings::Ptr plain = WithImpl(c.make(), PLAIN);
        {
            EffectRunner runner;
            EXPECT_FALSE(runner.RunsInBands({whole}, Proc::PIX_FMT_BGRA)) << c.name;
            EXPECT_EQ(runner.RunsInBands({plain}, Proc::PIX_FMT_BGRA), c.perPixel) << c.name;
        }
        for (const Size& size : sizes) {
            const SP<Proc::IDataVideo> picture = GradientPicture(size.width, size.height);
            const std::uint32_t original = Checksum(*picture);
            // Unselected, index marks, plain coverage values and fully selected pixels, in rows and
            // blocks of their own.
            const SP<Proc::IDataVideo> selection =
                MakeSelection(size.width, size.height, [&size](int x, int y) {
                    if (y < static_cast<int>(size.height) / 3)
                        return 0;
                    if (x % 40 < 20)
                        return (x + y) % 5 == 0 ? 255 : (x + y) % 4;
                    return (x * 31 + y * 17) % 256;
                });
            for (const bool selected : {false, true}) {
                const std::string name = std::string(c.name) + " on " + std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + (selected ? " with a selection" : "");
                const auto list = [&](const IEffectSettings::Ptr& effect) {
                    if (!selected)
                        return IEffectSettings::List{effect};
                    SettingsEffectMaskBlender blender;
                    blender.UseSelection = true;
                    blender.Effects = {effect};
                    return IEffectSettings::List{
                        IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender))};
                };
                EffectRunner::Context context;
                if (selected)
                    context.selectionMask = selection;
                EffectRunner bandsRunner;
                bandsRunner.SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
                EffectRunner wholeRunner;
                wholeRunner.SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
                const SP<Proc::IDataVideo> expected = bandsRunner.Run(list(plain), picture, context);
                const SP<Proc::IDataVideo> result = wholeRunner.Run(list(whole), picture, context);
                ASSERT_EQ(result->GetPixelFormat(), expected->GetPixelFormat()) << name;
                EXPECT_EQ(Checksum(*result), Checksum(*expected)) << name;
                if (size.width * size.height > 1000) {
                    EXPECT_NE(Checksum(*result), original) << name;
                }
                EXPECT_EQ(Checksum(*picture), original) << name;
            }
        }
    }
}

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
