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

#include <functional>
#include <mutex>
#include <string>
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

}  // namespace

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
