// Runs without points of a selection painter of a named package (a slider drag of a tool whose effects are
// limited to a selection) on a real document: they edit the package from its basic frame, a selection
// made under the painter keeps the package, the reset flag begins the package anew, and clearing the
// package drops the selection with it in one undoable change. SHIFT (add to every channel) stands for the
// brightness, the invert of SLOW for a second adjustment.
#include "DocumentTestSupport.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

constexpr int MAX = PainterConstants::MAX_POS;
constexpr std::uint32_t WIDTH = 48;
constexpr std::uint32_t HEIGHT = 32;
const std::string& ADJUST = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST;

// The blender a panel sends: the adjustments through the selection, or over the whole image without one.
EffectsSettings Adjustment(const std::vector<IEffectSettings::Ptr>& effects)
{
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    for (const IEffectSettings::Ptr& effect : effects)
        blender.Effects.push_back(effect);
    return EffectsSettings(IEffectSettings::ConstPtr(new EffectsPackageWithBrushSettings(blender)));
}

SP<SettingsPainterOneInputEffectBrush> AdjustPainter(bool reset = false)
{
    SP<SettingsPainterOneInputEffectBrush> painter = SettingsPainterOneInputEffectBrush::Create();
    painter->SetPackageName(ADJUST);
    painter->SetResetBasicFrame(reset);
    return painter;
}

// The picture with the operations, where selected (x, y) says so (everywhere without it).
std::uint32_t Expected(const SP<Proc::IDataVideo>& picture,
                       const std::function<void(Proc::IDataVideo&)>& operations,
                       const std::function<bool(int, int)>& selected = nullptr)
{
    const SP<Proc::IDataVideo> changed = CopyOf(*picture);
    operations(*changed);
    if (selected) {
        const cv::Mat before = PixelsOf(*picture);
        cv::Mat after = PixelsOf(*changed);
        for (int y = 0; y < after.rows; ++y)
            for (int x = 0; x < after.cols; ++x)
                if (!selected(x, y))
                    after.at<cv::Vec4b>(y, x) = before.at<cv::Vec4b>(y, x);
    }
    return Checksum(*changed);
}

bool LeftHalf(int x, int)
{
    return x < static_cast<int>(WIDTH) / 2;
}

// A document of the generated picture and the gestures of a tool of the package.
struct Stage
{
    Stage() : picture(MakePicture(WIDTH, HEIGHT)), f(picture) {}

    // One slider gesture under the painter.
    void Run(const SP<ISettingsPainter>& painter, const EffectsSettings& settings)
    {
        f.Drawer().SetSettingsPainter(painter, nullptr);
        f.Drawer().PaintStart(MAX, MAX);
        f.Drawer().PaintEffect(settings, false);
        f.Drawer().PaintStop(MAX, MAX, false);
    }
    // The left half selected under the painter, as a tool of the package selects.
    void SelectLeftHalf(const SP<ISettingsPainter>& painter)
    {
        MaskInfo::MaskInfoEx record;
        record.SetSettingsPainter(painter);
        f.Drawer().SetSelectionMask(MakeMask(WIDTH, HEIGHT, cv::Rect(0, 0, WIDTH / 2, HEIGHT), 255), record);
    }
    std::string CurrentPackage()
    {
        return f.Drawer().GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName();
    }

    SP<Proc::IDataVideo> picture;
    DocumentFixture f;
};

TEST(SelectionPackageTest, RunsEditTheirPackageFromItsBasicFrame)
{
    const auto brightness = [](int amount) {
        return [amount](Proc::IDataVideo& frame) { ShiftPixels(frame, amount); };
    };
    const auto then = [](std::function<void(Proc::IDataVideo&)> a, std::function<void(Proc::IDataVideo&)> b) {
        return [a, b](Proc::IDataVideo& frame) {
            a(frame);
            b(frame);
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(Stage&)> act;
        // The current frame, the steps added, and the package the current step reports.
        std::function<void(Proc::IDataVideo&)> frame;
        std::function<bool(int, int)> selected;
        unsigned steps;
        std::string package;
        std::size_t effects;
    };
    const std::vector<Case> cases = {
        {"two runs: one package, the second replaces the first",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.Run(AdjustPainter(), Adjustment({Shift(30)}));
         },
         brightness(30), nullptr, 2, ADJUST, 1},
        {"the reset flag on the second run: over what came before",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.Run(AdjustPainter(true), Adjustment({Shift(30)}));
         },
         brightness(50), nullptr, 2, ADJUST, 1},
        {"a step of another package between: over what came before",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.f.Drawer().ApplyEffectsSettings(
                 Package(Slow(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS), {});
             t.Run(AdjustPainter(), Adjustment({Shift(30)}));
         },
         then(then(brightness(20), InvertPixels), brightness(30)), nullptr, 3, ADJUST, 1},
        {"a selection under the painter keeps the package",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.SelectLeftHalf(AdjustPainter());
         },
         brightness(20), nullptr, 2, ADJUST, 1},
        {"the next run goes on from the basic frame through the selection",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.SelectLeftHalf(AdjustPainter());
             t.Run(AdjustPainter(), Adjustment({Shift(20), Slow()}));
         },
         then(brightness(20), InvertPixels), LeftHalf, 3, ADJUST, 1},
        {"a selection under another painter does not keep the package",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             SP<SettingsPainterOneInputEffectBrush> other = AdjustPainter();
             other->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS);
             t.SelectLeftHalf(other);
         },
         brightness(20), nullptr, 2, "", 0},
        {"clearing the package: the basic frame, no selection",
         [](Stage& t) {
             t.Run(AdjustPainter(), Adjustment({Shift(20)}));
             t.SelectLeftHalf(AdjustPainter());
             t.Run(AdjustPainter(), Adjustment({Shift(20), Slow()}));
             t.f.Drawer().SetSettingsPainter(AdjustPainter(), nullptr);
             t.f.Drawer().ApplyEffectsSettings(Package(IEffectSettings::Ptr(new EmptySettings()), ADJUST),
                                               {});
         },
         [](Proc::IDataVideo&) {}, nullptr, 5, ADJUST, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage t;
        const unsigned before = t.f.Drawer().GetStepCount();
        c.act(t);
        EXPECT_EQ(t.f.Drawer().GetStepCount() - before, c.steps);
        EXPECT_EQ(t.f.CurrentChecksum(), Expected(t.picture, c.frame, c.selected));
        EXPECT_EQ(t.CurrentPackage(), c.package);
        EXPECT_EQ(t.f.Drawer().GetSettingsCore(-1).GetEffectsSettings().GetEffects().size(), c.effects);
    }
}

TEST(SelectionPackageTest, OneUndoBringsBackWhatTheClearTook)
{
    Stage t;
    t.Run(AdjustPainter(), Adjustment({Shift(20)}));
    t.SelectLeftHalf(AdjustPainter());
    t.Run(AdjustPainter(), Adjustment({Shift(20), Slow()}));
    const std::uint32_t adjusted = t.f.CurrentChecksum();
    ASSERT_TRUE(t.f.Drawer().HasSelectedArea());

    t.f.Drawer().ApplyEffectsSettings(Package(IEffectSettings::Ptr(new EmptySettings()), ADJUST), {});
    EXPECT_EQ(t.f.CurrentChecksum(), Checksum(*t.picture));
    EXPECT_FALSE(t.f.Drawer().HasSelectedArea());
    t.f.Undo().Undo();
    EXPECT_EQ(t.f.CurrentChecksum(), adjusted);
    EXPECT_TRUE(t.f.Drawer().HasSelectedArea());
    t.f.Undo().Redo();
    EXPECT_EQ(t.f.CurrentChecksum(), Checksum(*t.picture));
    EXPECT_FALSE(t.f.Drawer().HasSelectedArea());
}

// The object removal fills its selection (an inpainting without a mask of its own) and the marks go with
// the step, so that they no longer hide the fill; one undo brings back the object and its marks, redo the
// fill without them.
TEST(SelectionPackageTest, AFillOfTheSelectionUsesItUpInOneUndoableChange)
{
    Stage t;
    SP<SettingsPainterSelBrush> marks = SettingsPainterSelBrush::Create();
    marks->SetCurrentTool(IToolsId::ObjectRemove);
    t.SelectLeftHalf(marks);
    const unsigned steps = t.f.Drawer().GetStepCount();
    SP<InpaintSettings> fill(new InpaintSettings());
    fill->SetImplName(MASKED);

    t.f.Drawer().ApplyEffectsSettings(Package(fill), {});
    // The test's inpainting blacks out what it fills.
    const std::uint32_t filled = Expected(
        t.picture, [](Proc::IDataVideo& frame) { PixelsOf(frame).setTo(cv::Scalar(0, 0, 0, 255)); },
        LeftHalf);
    EXPECT_EQ(t.f.CurrentChecksum(), filled);
    EXPECT_FALSE(t.f.Drawer().HasSelectedArea());
    t.f.Undo().Undo();
    EXPECT_EQ(t.f.CurrentChecksum(), Checksum(*t.picture));
    EXPECT_TRUE(t.f.Drawer().HasSelectedArea());
    EXPECT_EQ(t.f.Drawer().GetStepCount(), steps);
    t.f.Undo().Redo();
    EXPECT_EQ(t.f.CurrentChecksum(), filled);
    EXPECT_FALSE(t.f.Drawer().HasSelectedArea());

    // An inpainting with a mask of its own (a retouch click) leaves the selection as it is.
    t.f.Undo().Undo();
    SP<InpaintSettings> spot(new InpaintSettings());
    spot->SetImplName(MASKED);
    spot->GetHelperSettings().GetMaskInfo().SetMask(MakeMask(WIDTH, HEIGHT, cv::Rect(30, 4, 4, 4), 255));
    t.f.Drawer().ApplyEffectsSettings(Package(spot), {});
    EXPECT_TRUE(t.f.Drawer().HasSelectedArea());
}

TEST(SelectionPackageTest, ABrushStrokeUnderThePainterKeepsThePackage)
{
    Stage t;
    t.Run(AdjustPainter(), Adjustment({Shift(20)}));
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(8);
    t.f.Drawer().SetBrush(brush);
    t.f.Drawer().SetSettingsPainter(AdjustPainter(), nullptr);
    t.f.Drawer().PaintStart(4, 4);
    t.f.Drawer().Paint(4, 28);
    t.f.Drawer().PaintStop(4, 28, false);
    EXPECT_TRUE(t.f.Drawer().HasSelectedArea());
    EXPECT_EQ(t.CurrentPackage(), ADJUST);
    EXPECT_EQ(t.f.CurrentChecksum(),
              Expected(t.picture, [](Proc::IDataVideo& frame) { ShiftPixels(frame, 20); }));

    // The next run renders on the basic frame through the stroke: unselected pixels show the picture.
    t.Run(AdjustPainter(), Adjustment({Shift(20), Slow()}));
    const SP<Proc::IDataVideo> mask = t.f.Drawer().GetSelectionMask(-1);
    ASSERT_TRUE(mask);
    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
    const cv::Mat now = PixelsOf(*t.f.Drawer().GetCurrentFrame());
    const cv::Mat before = PixelsOf(*t.picture);
    int unselected = 0;
    for (int y = 0; y < static_cast<int>(HEIGHT); ++y) {
        for (int x = 0; x < static_cast<int>(WIDTH); ++x) {
            if (*plane.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) != 0)
                continue;
            ++unselected;
            EXPECT_EQ(now.at<cv::Vec4b>(y, x), before.at<cv::Vec4b>(y, x)) << x << ", " << y;
        }
    }
    EXPECT_GT(unselected, 0);
    EXPECT_NE(now.at<cv::Vec4b>(16, 4), before.at<cv::Vec4b>(16, 4));
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
