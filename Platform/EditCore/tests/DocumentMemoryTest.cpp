#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// A 24-megapixel picture, 30 cheap steps and 2 expensive ones. The document holds at most four frames
// (the picture as opened, the current frame, the basic frame of the current package and one keyframe);
// every undo and redo shows exactly what rendering the steps from scratch gives, and the expensive
// effect never runs again: its frames are kept, on disk once they leave memory.
TEST(DocumentMemoryTest, LargePictureStaysWithinBudgetAndNeverRerunsExpensiveSteps)
{
    constexpr std::uint32_t WIDTH = 6000;
    constexpr std::uint32_t HEIGHT = 4000;
    constexpr std::uint64_t FRAME_BYTES = std::uint64_t{WIDTH} * HEIGHT * 4;
    constexpr std::uint64_t BUDGET = 4 * FRAME_BYTES;
    constexpr int STEPS = 32;
    const auto expensive = [](int step) { return step == 10 || step == 21; };

    GetCounters().slowMilliseconds = 1100;
    const SP<Proc::IDataVideo> picture = MakePicture(WIDTH, HEIGHT);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();

    // What rendering from scratch gives after each step.
    std::vector<std::uint32_t> expected{Checksum(*picture)};
    const SP<Proc::IDataVideo> reference = CopyOf(*picture);
    const int runsBefore = GetCounters().slowRuns;
    for (int step = 1; step <= STEPS; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (expensive(step)) {
            drawer.ApplyEffectsSettings(Package(Slow()), {});
            InvertPixels(*reference);
        } else {
            const int amount = 1 + step % 3;
            drawer.ApplyEffectsSettings(Package(Shift(amount)), {});
            ShiftPixels(*reference, amount);
        }
        expected.push_back(Checksum(*reference));
        ASSERT_EQ(drawer.GetCurrentPosition(), step);
        EXPECT_LE(f.Undo().MemorySize(), BUDGET);
    }
    EXPECT_EQ(f.CurrentChecksum(), expected.back());
    EXPECT_EQ(GetCounters().slowRuns - runsBefore, 2);
    const Core::Property history = drawer.GetDebugEngine()->GetHistoryState();
    ASSERT_EQ(history["steps"].Count(), static_cast<std::size_t>(STEPS + 1));
    for (int step = 1; step <= STEPS; ++step) {
        if (expensive(step)) {
            EXPECT_TRUE(history["steps"][static_cast<std::size_t>(step)]["keyframe"].GetBool()) << step;
        }
    }

    for (int step = STEPS - 1; step >= 0; --step) {
        SCOPED_TRACE("undo to " + std::to_string(step));
        f.Undo().Undo();
        ASSERT_EQ(drawer.GetCurrentPosition(), step);
        EXPECT_EQ(f.CurrentChecksum(), expected[step]);
        EXPECT_LE(f.Undo().MemorySize(), BUDGET);
    }
    for (int step = 1; step <= STEPS; ++step) {
        SCOPED_TRACE("redo to " + std::to_string(step));
        f.Undo().Redo();
        ASSERT_EQ(drawer.GetCurrentPosition(), step);
        EXPECT_EQ(f.CurrentChecksum(), expected[step]);
        EXPECT_LE(f.Undo().MemorySize(), BUDGET);
    }
    EXPECT_EQ(GetCounters().slowRuns - runsBefore, 2);
    EXPECT_FALSE(QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files).isEmpty());

    // Dropping the steps (a new step after undoing them all) deletes their kept frames.
    f.Undo().ResetEffectsPackage(ResetPackageRequest(0, false, true, ToolsId()));
    drawer.ApplyEffectsSettings(Package(Shift(1)), {});
    EXPECT_TRUE(QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files).isEmpty());
    GetCounters().slowMilliseconds = 0;
}

// A kept frame that was damaged on disk is reported as an error; the document stays where it was.
TEST(DocumentMemoryTest, DamagedKeptFrameIsReportedAndNotShown)
{
    GetCounters().slowMilliseconds = 1100;
    DocumentFixture f(MakePicture(200, 100));
    EventRecorder recorder;
    f.Document().GetEventRegistration().RegisterCoreEventHandler(&recorder);
    for (const IEffectSettings::Ptr& effect : {Slow(), Slow(), Shift(1), Shift(2)})
        f.Drawer().ApplyEffectsSettings(Package(effect), {});
    GetCounters().slowMilliseconds = 0;

    const QStringList kept = QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile file(f.Folder().filePath(kept.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();

    const std::uint32_t shown = f.CurrentChecksum();
    f.Undo().ResetEffectsPackage(ResetPackageRequest(1, false, true, ToolsId()));
    // Busy and done around each expensive step, then around the failed read.
    const std::vector<EventRecorder::Record> records = recorder.WaitFor(7);
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[5].what, "throw");
    EXPECT_EQ(f.Drawer().GetCurrentPosition(), 4);
    EXPECT_EQ(f.CurrentChecksum(), shown);
    f.Document().GetEventRegistration().UnregisterCoreEventHandler(&recorder);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
