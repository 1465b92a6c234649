#include "DocumentTestSupport.h"

#include "Render/EffectRunner.h"

#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>

#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/Settings/ImplNames.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

// The image-effects library's per-pixel colour effects in the runtime, as its plug-in registers them.
void RegisterColourEffects()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        registry->RegisterOneInputEffect(Proc::SettingsEffectBalanceLuma::CLASS_ID, Proc::ImplNames::ZELBOR,
                                         &Proc::CreateBalanceLuma, 0);
        registry->RegisterOneInputEffect(Proc::SettingsEffectTintTemperature::CLASS_ID,
                                         Proc::ImplNames::ZELBOR, &Proc::CreateTintTemperature, 0);
        registry->RegisterOneInputEffect(Proc::SettingsEffectWhiteBalance::CLASS_ID, Proc::ImplNames::ZELBOR,
                                         &Proc::CreateWhiteBalance, 0);
        registry->RegisterOneInputEffect(Proc::SettingsEffectBlackWhite::CLASS_ID, Proc::ImplNames::ZELBOR,
                                         &Proc::CreateBlackWhite, 0);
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

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
