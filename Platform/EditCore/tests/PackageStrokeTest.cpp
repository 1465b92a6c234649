#include "DocumentTestSupport.h"

#include "Render/EffectRunner.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

constexpr int MAX = PainterConstants::MAX_POS;
const std::string& PACKAGE = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
const std::string PRESET = "preset-a";

// Keeps the temporary frames of the runs.
struct Previews : EventRecorder
{
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        frames.push_back(event.frame);
    }

    // Waits (a minute at most) for the count-th temporary frame and gives its checksum.
    std::uint32_t WaitChecksum(std::size_t count)
    {
        for (int i = 0; i < 600; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (frames.size() >= count)
                    return Checksum(*frames[count - 1]);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no temporary frame " << count;
        return 0;
    }

    std::mutex mutex;
    std::vector<SP<Proc::IDataVideo>> frames;
};

template <class Painter>
SP<ISettingsPainter> PackagePainter(const std::string& package = PACKAGE)
{
    SP<Painter> painter = Painter::Create();
    painter->SetPackageName(package);
    painter->SetPresetId(PRESET);
    painter->SetRunFlag(true);
    return painter;
}

std::uint32_t Shifted(const SP<Proc::IDataVideo>& picture, int amount)
{
    const SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, amount);
    return Checksum(*expected);
}

std::uint32_t ShiftedBlend(const SP<Proc::IDataVideo>& picture, int amount, int blend)
{
    const SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, amount);
    EffectRunner::Blend(*expected, *picture, blend);
    return Checksum(*expected);
}

class PackageStrokeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartRuntime(); }

    PackageStrokeTest() : picture(MakePicture(48, 32)), f(picture)
    {
        f.Document().GetEventRegistration().RegisterDrawerEventHandler(&previews);
    }
    ~PackageStrokeTest() override
    {
        f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&previews);
    }

    // The preset as applied: its package at full strength, or blended by blend.
    void ApplyPreset(int amount, int blend = 0)
    {
        EffectsSettings settings = Package(Shift(amount), PACKAGE);
        settings.GetPackage().SetPresetId(PRESET);
        settings.GetPackage().SetBlendValue(blend);
        f.Drawer().ApplyEffectsSettings(settings, {});
    }

    SP<Proc::IDataVideo> picture;
    DocumentFixture f;
    Previews previews;
};

// A slider drag over the applied preset previews its effects once, over the package's basic frame, and
// ends as the package's next step; undo brings back the preset as it was.
TEST_F(PackageStrokeTest, EffectsRunReplacesThePackagesEffects)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    ApplyPreset(20);
    const unsigned steps = drawer.GetStepCount();
    ASSERT_EQ(f.CurrentChecksum(), Shifted(picture, 20));

    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageOneInput>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(Package(Shift(30)), false);
    EXPECT_EQ(previews.WaitChecksum(1), Shifted(picture, 30)) << "the preset shows once";
    drawer.PaintEffect(Package(Shift(10)), false);
    EXPECT_EQ(previews.WaitChecksum(2), Shifted(picture, 10));
    drawer.PaintStop(MAX, MAX, false);

    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), Shifted(picture, 10));
    const EffectsSettings ended = drawer.GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(ended.GetPackage().GetName(), PACKAGE);
    EXPECT_EQ(ended.GetPackage().GetPresetId(), PRESET);
    EXPECT_EQ(ended.GetEffects().size(), 1u);
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), Shifted(picture, 20));
}

// A blending drag keeps the package's effects and changes how much of the source shows through.
TEST_F(PackageStrokeTest, BlendRunChangesTheBlendValueOnly)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    ApplyPreset(40);
    const unsigned steps = drawer.GetStepCount();

    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageBlendSource>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    for (const int blend : {128, 200, 64}) {
        EffectsSettings value;
        value.GetPackage().SetBlendValue(blend);
        const std::size_t seen = previews.frames.size();
        drawer.PaintEffect(value, false);
        EXPECT_EQ(previews.WaitChecksum(seen + 1), ShiftedBlend(picture, 40, blend)) << blend;
    }
    drawer.PaintStop(MAX, MAX, false);

    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), ShiftedBlend(picture, 40, 64));
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetBlendValue(), 64);
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), Shifted(picture, 40));
}

// Without the package in the image: a blending drag has nothing to blend and adds no step; an effects
// drag begins the package.
TEST_F(PackageStrokeTest, RunsWithoutThePackage)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    const unsigned steps = drawer.GetStepCount();
    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageBlendSource>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    EffectsSettings value;
    value.GetPackage().SetBlendValue(100);
    drawer.PaintEffect(value, false);
    EXPECT_EQ(previews.WaitChecksum(1), Checksum(*picture));
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps);

    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageOneInput>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    EffectsSettings effects = Package(Shift(15));
    effects.GetEffects().push_back(nullptr);
    drawer.PaintEffect(effects, false);
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), Shifted(picture, 15));
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName(), PACKAGE);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
