/*
 * Drives a document's history through its public interfaces and compares steps, packages, undo
 * state and pixels with written expectations. The test effect adds a fixed amount to each colour,
 * so a whole history comes down to one number, and shifting a copy of the opened picture by it
 * gives the pixels to expect. The first test runs a table of operations on a single document, each
 * row going on from the one before. The second builds a short history of two packages and checks
 * that queries hand out copies, find the right frames and refuse steps that do not exist.
 */
#include "DocumentTestSupport.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EmptySettings.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

const std::string A = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
const std::string B = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST;

// One row of the script: an operation on the document and what the document shows after it. shift is
// the amount the whole picture is shifted by (the test effect adds it to every colour).
struct Row
{
    const char* operation;
    std::function<void(DocumentFixture&)> run;
    // Equal to the current position in each row, also after an undo: steps that could be redone
    // are not counted.
    int steps;
    int current;
    std::string package;
    // The opened image has -1. A new package takes the next free index, while a continued one
    // keeps its own: B at step 5 still has index 3, as at step 4.
    int index;
    bool reset;
    bool resetAll;
    bool canUndo;
    bool canRedo;
    // Measured from the opened picture, not from the row before.
    int shift;
};

// An index in use replaces that package's work. With -1 the history decides by name: it continues
// the current package if the name matches and starts a new one otherwise.
void Apply(DocumentFixture& f, int amount, const std::string& name, int index)
{
    f.Drawer().ApplyEffectsSettings(Package(Shift(amount), name, index), {});
}

// As an undo the position moves back and the later steps stay for redo; otherwise a reset step
// showing the wanted image is added at the end.
void ReturnTo(DocumentFixture& f, int index, bool asUndo)
{
    f.Undo().ResetEffectsPackage(ResetPackageRequest(index, false, asUndo, ToolsId(IToolsId::NoTool)));
}

// The history rules callers rely on, row by row: packages replaced at an index in use, continued by name,
// ended by EmptySettings; undo and redo; returns that jump or append a reset step; a package leaving the
// document; Reset All; an undo group; steps joined into one afterwards.
TEST(DocumentHistoryTest, ScriptedHistoryKeepsStepsPackagesAndPixels)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    DocumentFixture f(picture);
    const auto next = [&f] { return f.Drawer().GetNextEffectsPackageIndex(); };
    // Gives the index at which the named package can be applied again, or the next free one when
    // the current step carries another name. After A at index 0 it gives 0, so the second apply
    // replaces the first; once EmptySettings has ended A the current name is empty, and A starts
    // anew at index 2.
    const auto currentIndexOf = [&f](const std::string& name) {
        const SettingsCore settings = f.Drawer().GetSettingsCore(-1);
        const EffectsSettingsPackage& package = settings.GetEffectsSettings().GetPackage();
        return package.GetName() == name ? package.GetIndex() : f.Drawer().GetNextEffectsPackageIndex();
    };

    // The shifts show what each apply worked on. A at 10 is replaced by 20 and not raised to 30; a
    // new A adds 5 for 25, and B adds 7 for 32. B applied again starts from the 25 below it, so 9
    // gives 34 and not 41. Rows cannot be moved or dropped on their own, since each starts from
    // the state the last one left.
    const std::vector<Row> rows = {
        {"opened", [](DocumentFixture&) {}, 0, 0, "", -1, false, false, false, false, 0},
        {"apply A at the next index", [&](DocumentFixture& d) { Apply(d, 10, A, next()); },  //
         1, 1, A, 0, false, false, true, false, 10},
        {"apply A again at its index in use: replaced",
         [&](DocumentFixture& d) { Apply(d, 20, A, currentIndexOf(A)); },  //
         1, 1, A, 0, false, false, true, false, 20},
        {"EmptySettings without a name ends A",
         [](DocumentFixture& d) {
             // An empty effect with no package name takes a step of its own but leaves the pixels
             // alone: the shift stays 20.
             d.Drawer().ApplyEffectsSettings(EffectsSettings(IEffectSettings::ConstPtr(new EmptySettings())),
                                             {});
         },
         2, 2, "", 1, false, false, true, false, 20},
        {"apply A after the end: a new package",
         [&](DocumentFixture& d) { Apply(d, 5, A, currentIndexOf(A)); }, 3, 3, A, 2, false, false, true,
         false, 25},
        {"apply B without index: a new package", [](DocumentFixture& d) { Apply(d, 7, B, -1); },  //
         4, 4, B, 3, false, false, true, false, 32},
        {"apply B again without index: B continues on its basic frame",
         [](DocumentFixture& d) { Apply(d, 9, B, -1); },  //
         5, 5, B, 3, false, false, true, false, 34},
        {"undo", [](DocumentFixture& d) { d.Undo().Undo(); }, 4, 4, B, 3, false, false, true, true, 32},
        {"undo", [](DocumentFixture& d) { d.Undo().Undo(); }, 3, 3, A, 2, false, false, true, true, 25},
        {"redo", [](DocumentFixture& d) { d.Undo().Redo(); }, 4, 4, B, 3, false, false, true, true, 32},
        {"return to 2 as an undo", [](DocumentFixture& d) { ReturnTo(d, 2, true); },  //
         2, 2, "", 1, false, false, true, true, 20},
        {"redo after the return", [](DocumentFixture& d) { d.Undo().Redo(); },  //
         3, 3, A, 2, false, false, true, true, 25},
        {"redo", [](DocumentFixture& d) { d.Undo().Redo(); }, 4, 4, B, 3, false, false, true, true, 32},
        {"redo", [](DocumentFixture& d) { d.Undo().Redo(); }, 5, 5, B, 3, false, false, true, false, 34},
        {"return to 3 with a reset step", [](DocumentFixture& d) { ReturnTo(d, 3, false); }, 6, 6,
         DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 5, true, false, true, false, 25},
        {"package A leaves the document",
         [](DocumentFixture& d) { ReturnTo(d, d.Drawer().FindEffectsPackage(A), false); }, 7, 7,
         DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 6, true, false, true, false, 20},
        {"undo the package's leaving", [](DocumentFixture& d) { d.Undo().Undo(); }, 6, 6,
         DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 5, true, false, true, true, 25},
        {"Reset All",
         [](DocumentFixture& d) {
             ToolsId tool(IToolsId::NoTool);
             tool.SetCurrentTool(ToolsId(IToolsId::NoTool, true));
             // Reset All does not go back to step 0. It adds a step with the opened pixels, so it
             // can be undone; being new, it takes the place of the undone step 7 and leaves
             // nothing to redo.
             d.Undo().ResetEffectsPackage(ResetPackageRequest(-1, false, false, tool));
         },
         7, 7, DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 6, true, true, true, false, 0},
        {"two applies in an undo group",
         [&](DocumentFixture& d) {
             // The group's two applies are steps 8 and 9 with a shift of 3 + 4 = 7. They stay
             // separate steps in the count, but one undo goes from 9 to 7 and one redo brings both
             // back.
             d.Undo().BeginGroup();
             Apply(d, 3, A, next());
             Apply(d, 4, B, -1);
             d.Undo().EndGroup();
         },
         9, 9, B, 8, false, false, true, false, 7},
        {"undo the group", [](DocumentFixture& d) { d.Undo().Undo(); }, 7, 7,
         DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 6, true, true, true, true, 0},
        {"redo the group", [](DocumentFixture& d) { d.Undo().Redo(); }, 9, 9, B, 8, false, false, true, false,
         7},
        {"B continued and ended, the steps after 9 joined",
         [](DocumentFixture& d) {
             // B is still the current package, so it starts again from the 3 below it: 3 + 5 = 8,
             // not 7 + 5 = 12.
             Apply(d, 5, B, -1);
             d.Drawer().ApplyEffectsSettings(EffectsSettings(IEffectSettings::ConstPtr(new EmptySettings())),
                                             {});
             // Steps 10 and 11, those after 9, become one for undo, as if they had been made in a
             // group; the count stays 11.
             d.Undo().JoinSteps(9);
         },
         11, 11, "", 10, false, false, true, false, 8},
        {"undo the joined steps", [](DocumentFixture& d) { d.Undo().Undo(); }, 9, 9, B, 8, false, false, true,
         true, 7},
        {"redo the joined steps", [](DocumentFixture& d) { d.Undo().Redo(); }, 11, 11, "", 10, false, false,
         true, false, 8},
        {"joining from the current step or later changes nothing",
         [](DocumentFixture& d) {
             // The current step is 11, so neither call has later steps to join. The undo after
             // them still goes from 11 to 9 at once, which shows that the earlier join was left as
             // it was.
             d.Undo().JoinSteps(11);
             d.Undo().JoinSteps(12);
             d.Undo().Undo();
         },
         9, 9, B, 8, false, false, true, true, 7},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        row.run(f);
        IDovizIdedDrawer& drawer = f.Drawer();
        EXPECT_EQ(drawer.GetStepCount(), static_cast<unsigned>(row.steps));
        EXPECT_EQ(drawer.GetCurrentPosition(), row.current);
        // Index -1 stands for the current step.
        const SettingsCore settings = drawer.GetSettingsCore(-1);
        EXPECT_EQ(settings.GetEffectsSettings().GetPackage().GetName(), row.package);
        EXPECT_EQ(settings.GetEffectsSettings().GetPackage().GetIndex(), row.index);
        EXPECT_EQ(settings.GetEffectsSettings().IsReset(), row.reset);
        EXPECT_EQ(settings.GetEffectsSettings().IsResetAll(), row.resetAll);
        EXPECT_EQ(f.Undo().CanUndo(), row.canUndo);
        EXPECT_EQ(f.Undo().CanRedo(), row.canRedo);
        // In this script the picture is unshifted only when just opened or after Reset All, so a
        // shift other than zero also tells that there is something to reset.
        EXPECT_EQ(drawer.HasAnythingToReset(), row.shift != 0);
        // A fresh copy for each row, because ShiftPixels changes the pixels in place and each
        // shift counts from the opened picture.
        const SP<Proc::IDataVideo> expected = CopyOf(*picture);
        ShiftPixels(*expected, row.shift);
        EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected)) << "shifted by " << row.shift;
    }
}

// The queries of a history: the settings of each step are the document's own copies, the latest effect of
// a class, the frame a package works on, a region of the current frame, descriptions by step.
TEST(DocumentHistoryTest, QueriesReadTheLiveHistory)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();

    const IEffectSettings::Ptr given = Shift(6);
    drawer.ApplyEffectsSettings(Package(given, A, drawer.GetNextEffectsPackageIndex()), {});
    // Changed after the apply: if the history held the caller's object, the strength read below
    // would be 50 and not 6.
    dynamic_cast<VibranceSettings&>(*given).GetSettings().Strength = 50;
    Apply(f, 4, B, -1);

    // The history keeps copies: changing the caller's object or a returned copy changes nothing.
    const SettingsCore first = drawer.GetSettingsCore(1);
    // Stops the test here if the list is empty, as front() on it would be undefined.
    ASSERT_EQ(first.GetEffectsSettings().GetEffects().size(), 1u);
    auto& copy = dynamic_cast<VibranceSettings&>(*first.GetEffectsSettings().GetEffects().front());
    EXPECT_EQ(copy.GetSettings().Strength, 6);
    // The reference points into the settings returned above, so this changes that copy; the fresh
    // query after it must still give 6.
    copy.GetSettings().Strength = 99;
    EXPECT_EQ(
        dynamic_cast<VibranceSettings&>(*drawer.GetSettingsCore(1).GetEffectsSettings().GetEffects().front())
            .GetSettings()
            .Strength,
        6);

    // The latest effect of the class in the current image, and none for a class no step holds.
    const IEffectSettings::Ptr latest = drawer.GetEffectSettings(Proc::SettingsEffectVibrance::CLASS_ID);
    ASSERT_TRUE(latest);
    // A and B both hold an effect of this class, with strengths 6 and 4; the later one is
    // returned.
    EXPECT_EQ(dynamic_cast<VibranceSettings&>(*latest).GetSettings().Strength, 4);
    EXPECT_FALSE(drawer.GetEffectSettings(Proc::SettingsEffectInpaint::CLASS_ID));

    // A works on the picture as opened, B on A's result; a name without package gives the current frame.
    SP<Proc::IDataVideo> expected = CopyOf(*picture);
    // The expected picture is shifted on as the checks go: 0 for A's frame, 6 for B's and 6 + 4 =
    // 10 for the current one.
    EXPECT_EQ(Checksum(*drawer.GetPackageFrame(A)), Checksum(*expected));
    ShiftPixels(*expected, 6);
    EXPECT_EQ(Checksum(*drawer.GetPackageFrame(B)), Checksum(*expected));
    // The result is the position a package works on, not the step it made: A made step 1 from
    // position 0, B made step 2 from position 1, and a name no step holds gives -1.
    EXPECT_EQ(drawer.FindEffectsPackage(A), 0);
    EXPECT_EQ(drawer.FindEffectsPackage(B), 1);
    EXPECT_EQ(drawer.FindEffectsPackage(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH), -1);
    ShiftPixels(*expected, 4);
    EXPECT_EQ(Checksum(*drawer.GetPackageFrame(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH)),
              Checksum(*expected));

    // A region of the current frame (right and bottom exclusive); all zero is the whole frame.
    const SP<Proc::IDataVideo> region = drawer.GetFrame(Proc::CropInfo(10, 30, 5, 25));
    EXPECT_EQ(region->GetFrameInfo()->width, 20u);
    EXPECT_EQ(region->GetFrameInfo()->height, 20u);
    EXPECT_EQ(cv::norm(PixelsOf(*region), PixelsOf(*expected)(cv::Rect(10, 5, 20, 20)), cv::NORM_INF), 0.0);
    EXPECT_EQ(Checksum(*f.Document().GetCurrentFrame(Proc::CropInfo())), Checksum(*expected));

    const DocumentFrameInfo info = drawer.GetFrameInfo(-1);
    EXPECT_EQ(info.width, 40u);
    EXPECT_EQ(info.height, 30u);
    EXPECT_EQ(info.filePath.utf8string(), "Image_1.png");
    // The name belongs to the document and not to a step: set after both applies, it is reported
    // even for step 0.
    f.Document().GetIOEngine().SetFileName(ioPath("/photos/new.png"));
    EXPECT_EQ(drawer.GetFrameInfo(0).filePath.utf8string(), "/photos/new.png");
    // The opened image and two steps, so the valid indexes are 0 to 2, and 3 is the first that
    // must be refused, both for a query and for a return.
    EXPECT_EQ(drawer.GetFrameCount(), 3u);
    EXPECT_THROW(drawer.GetSettingsCore(3), DovizIdedException);
    EXPECT_THROW(f.Undo().ResetEffectsPackage(ResetPackageRequest(3, false, false, ToolsId())),
                 DovizIdedException);

    // The drawable-item handler keeps what it is given.
    DocumentFrameInfo layout = info;
    layout.width = 7;
    drawer.SetFrameInfo(layout);
    // Without an argument the stored layout comes back; with -1 the size is that of the current
    // frame, which the stored layout does not change.
    EXPECT_EQ(drawer.GetFrameInfo().width, 7u);
    EXPECT_EQ(drawer.GetFrameInfo(-1).width, 40u);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
