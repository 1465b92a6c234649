#include "DocumentTestSupport.h"

#include "Paint/MaskOps.h"
#include "Render/EffectRunner.h"

#include <BaseRuntime/Progress/ProgressControllerStub.h>
#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Shapes/ForegroundInfo.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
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

// An effects set painted with its enabled flag off (an enhancement's apply) does not go on from the
// package's basic frame: it begins the package anew over the current image, which stays; the value drags
// after it edit that new step. Undo brings back the package as it was.
TEST_F(PackageStrokeTest, DisabledSetBeginsThePackageOnTheCurrentImage)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    ApplyPreset(20);
    const unsigned steps = drawer.GetStepCount();
    const int preset = drawer.GetCurrentPosition();
    const SP<Proc::IDataVideo> lit = CopyOf(*picture);
    ShiftPixels(*lit, 20);

    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageOneInput>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    EffectsSettings own = Package(Shift(10));
    own.SetEnabled(false);
    drawer.PaintEffect(own, false);
    EXPECT_EQ(previews.WaitChecksum(1), Shifted(lit, 10));
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), Shifted(lit, 10));
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetIndex(), preset);

    // An enabled set goes on from the new step's basic frame: the preset's picture.
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(Package(Shift(5)), false);
    EXPECT_EQ(previews.WaitChecksum(2), Shifted(lit, 5));
    drawer.PaintStop(MAX, MAX, false);
    EXPECT_EQ(f.CurrentChecksum(), Shifted(lit, 5));

    f.Undo().Undo();
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*lit));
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

// The background-removal sliders: a drag over a removal previews the cut-out object over the removal's
// own background and position (each preview is the frame its values give once applied) and ends as one
// step of the removal package that keeps them; undo brings back the removal as it was.
TEST_F(PackageStrokeTest, RemovalRunCutsOutOverTheRemovalsBackground)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::string& removal = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND;
    const SP<Proc::IDataVideo> mask = MaskOps::CreateMask(48, 32);
    MaskOps::View (*mask)(cv::Rect(12, 8, 16, 16)).setTo(BrushConstants::INDEX_SELECT_FOUND);
    drawer.SetSelectionMask(mask, MaskInfo::MaskInfoEx());
    const Proc::Color green(0, 255, 0, 255);
    const auto removalOf = [&](int shift) {
        Proc::SettingsEffectRemoveBackground values;
        values.Value2 = shift;
        values.PositionX = 26.0 / 48.0;
        values.PositionY = 16.0 / 32.0;
        EffectsSettings effects;
        effects.GetEffects().push_back(IEffectSettings::Ptr(new RemoveBackgroundSettings(values)));
        effects.GetPackage().SetName(removal);
        return effects;
    };
    SettingsCore settings;
    settings.SetEffectsSettings(removalOf(0));
    SP<BackgroundSettings> background(new BackgroundSettings());
    background->SetColor(green);
    settings.SetBackgroundSettings(background);
    drawer.ApplySettingsCore(settings, {});
    const std::uint32_t removed = f.CurrentChecksum();
    const unsigned steps = drawer.GetStepCount();
    const auto pixel = [](const Proc::IDataVideo& frame, int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(frame.GetPlane(0).GetOffsetPtr(0, y));
        return std::vector<int>(row + 4 * x, row + 4 * x + 4);
    };
    const std::vector<int> greenPixel = pixel(*f.Drawer().GetCurrentFrame(), 2, 2);

    SP<SettingsPainterEffectsPackageTwoInput> painter = SettingsPainterEffectsPackageTwoInput::Create();
    painter->SetPackageName(removal);
    drawer.SetSettingsPainter(painter, nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(removalOf(2), false);
    const std::uint32_t grown = previews.WaitChecksum(1);
    drawer.PaintEffect(removalOf(-2), false);
    const std::uint32_t shrunk = previews.WaitChecksum(2);
    EXPECT_NE(grown, shrunk);
    EXPECT_NE(shrunk, removed);
    EXPECT_EQ(pixel(*previews.frames[1], 2, 2), greenPixel) << "the removal's background shows";
    drawer.PaintStop(MAX, MAX, false);

    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_EQ(f.CurrentChecksum(), shrunk);
    const SettingsCore ended = drawer.GetSettingsCore(-1);
    EXPECT_EQ(ended.GetEffectsSettings().GetPackage().GetName(), removal);
    ASSERT_TRUE(ended.GetBackgroundSettings());
    EXPECT_EQ(ended.GetBackgroundSettings()->GetColor(), green);
    const std::vector<ShapeInfo> objects = drawer.GetShapes(ShapeTypeForeground);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NEAR(objects[0]->position.x, 26.0 / 48.0, 1e-9);
    EXPECT_EQ(objects[0]->ToForegroundInfo().RenderingSettings().edgeShift, -2);

    // The grown preview is the frame the same values give applied.
    SettingsCore again = drawer.GetSettingsCore(-1);
    again.SetEffectsSettings(removalOf(2));
    drawer.ApplySettingsCore(again, {});
    EXPECT_EQ(f.CurrentChecksum(), grown);
    f.Undo().Undo();
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), removed);
}

// A release renders at full size on the document's finisher, which holds the document's lock until the
// step is there; the view that asks for the frame meanwhile (a frame event of the drag heard late) gets
// the frame it was shown last at once instead of waiting for the render, and the step's frame after.
TEST_F(PackageStrokeTest, TheViewIsAnsweredWhileAReleaseRenders)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    ApplyPreset(20);
    const SP<Proc::IDataVideo> shown = drawer.GetVideoWithMask();
    ASSERT_TRUE(shown);
    const unsigned steps = drawer.GetStepCount();

    drawer.SetSettingsPainter(PackagePainter<SettingsPainterEffectsPackageOneInput>(), nullptr);
    drawer.PaintStart(MAX, MAX);
    drawer.PaintEffect(Package(Slow()), false);
    previews.WaitChecksum(1);
    SlowGate().Close();
    drawer.PaintStop(MAX, MAX, false);
    ASSERT_TRUE(SlowGate().WaitUntilReached());

    std::promise<std::uint32_t> answered;
    std::future<std::uint32_t> answer = answered.get_future();
    std::thread asking([&] { answered.set_value(Checksum(*drawer.GetVideoWithMask())); });
    const bool atOnce = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    SlowGate().Open();
    asking.join();
    EXPECT_TRUE(atOnce) << "the view waited for the render";
    EXPECT_EQ(answer.get(), Checksum(*shown));
    EXPECT_EQ(drawer.GetStepCount(), steps + 1);
    EXPECT_NE(f.CurrentChecksum(), Checksum(*shown));
    EXPECT_EQ(Checksum(*drawer.GetVideoWithMask()), f.CurrentChecksum())
        << "the step's frame once it is there";
}

// An apply renders holding the document's lock, after steps the view has not asked about yet (a selection
// made, the apply's group begun): the window that asks meanwhile gets the frame of the step the history is
// at, its description and whether there is anything to reset, made when that step was made, at once; the
// apply's frame once it is there.
TEST_F(PackageStrokeTest, TheViewIsAnsweredWhileAnApplyRendersAfterAStep)
{
    struct Case
    {
        const char* name;
        bool grouped;
    };
    for (const Case& c :
         {Case{"a selection made before the apply", false}, Case{"the apply in a group of its own", true}}) {
        SCOPED_TRACE(c.name);
        DocumentFixture d(picture);
        IDovizIdedDrawer& drawer = d.Drawer();
        ASSERT_TRUE(drawer.GetVideoWithMask());
        drawer.SetSelectionMask(MakeMask(48, 32, cv::Rect(8, 8, 16, 12), 255), MaskInfo::MaskInfoEx());
        const unsigned steps = drawer.GetStepCount();

        SlowGate().Close();
        std::thread applying([&] {
            if (c.grouped)
                d.Undo().BeginGroup();
            drawer.ApplyEffectsSettings(Package(Slow()), {});
            if (c.grouped)
                d.Undo().EndGroup();
        });
        ASSERT_TRUE(SlowGate().WaitUntilReached());
        std::promise<std::uint32_t> answered;
        std::future<std::uint32_t> answer = answered.get_future();
        std::uint32_t width = 0;
        bool anythingToReset = true;
        std::thread asking([&] {
            width = drawer.GetFrameInfo(-1).width;
            anythingToReset = drawer.HasAnythingToReset();
            answered.set_value(Checksum(*drawer.GetVideoWithMask()));
        });
        const bool atOnce = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        SlowGate().Open();
        asking.join();
        applying.join();
        EXPECT_TRUE(atOnce) << "the view waited for the render";
        EXPECT_EQ(width, 48u) << "the step's description";
        EXPECT_FALSE(anythingToReset) << "only the selection changed before the apply";
        ASSERT_EQ(drawer.GetStepCount(), steps + 1);
        const std::uint32_t shown = answer.get();
        const std::uint32_t applied = Checksum(*drawer.GetVideoWithMask());
        EXPECT_NE(applied, shown) << "the apply's step once it is there";
        d.Undo().Undo();
        EXPECT_EQ(shown, Checksum(*drawer.GetVideoWithMask())) << "the selection's step as shown";
        d.Undo().Redo();
        EXPECT_EQ(Checksum(*drawer.GetVideoWithMask()), applied) << "the apply's step";
    }
}

// A tool shows its bar (a preset clicked while another preset's apply renders): handing the document the
// bar's controller does not wait for the render that holds the document's lock.
TEST_F(PackageStrokeTest, AProgressBarIsSetWhileAnApplyRenders)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    ASSERT_TRUE(drawer.GetVideoWithMask());
    SlowGate().Close();
    std::thread applying([&] { drawer.ApplyEffectsSettings(Package(Slow()), {}); });
    ASSERT_TRUE(SlowGate().WaitUntilReached());
    std::promise<void> set;
    std::future<void> done = set.get_future();
    std::thread showing([&] {
        f.Document().SetProgressController(Core::g_ProgressControllerStub);
        set.set_value();
    });
    const bool atOnce = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    SlowGate().Open();
    showing.join();
    applying.join();
    EXPECT_TRUE(atOnce) << "setting the bar waited for the render";
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
