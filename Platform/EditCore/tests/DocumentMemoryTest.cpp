#include "DocumentTestSupport.h"
#include "History/FrameCache.h"
#include "Memory/KeyframeWriter.h"

#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterClone.h>

#include <Testing/Sanitizers.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// Waits (a minute at most) until count steps keep their frames in complete files: keyframes leaving
// memory are written in the background.
bool WaitForKeptFiles(IDovizIdedDrawer& drawer, std::size_t count)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        const Core::Property history = drawer.GetDebugEngine()->GetHistoryState();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < history["steps"].Count(); ++i)
            kept += history["steps"][i]["onDisk"].GetBool() ? 1 : 0;
        if (kept >= count)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
}

// A 24-megapixel picture, 30 cheap steps and 2 expensive ones. The document holds at most four frames
// (the picture as opened, the current frame, the basic frame of the current package and one keyframe),
// and one more while a keyframe leaving memory is on its way to disk;
// every undo and redo shows exactly what rendering the steps from scratch gives, and the expensive
// effect never runs again: its frames are kept, on disk once they leave memory.
TEST(DocumentMemoryTest, LargePictureStaysWithinBudgetAndNeverRerunsExpensiveSteps)
{
    // The budget counts frames, and which steps are keyframes goes by their time: under ThreadSanitizer,
    // which makes every step many times slower, a picture of 1.5 megapixels walks the same history in
    // minutes rather than an hour.
    constexpr std::uint32_t WIDTH = Zelbor::Testing::UNDER_THREAD_SANITIZER ? 1500 : 6000;
    constexpr std::uint32_t HEIGHT = Zelbor::Testing::UNDER_THREAD_SANITIZER ? 1000 : 4000;
    constexpr std::uint64_t FRAME_BYTES = std::uint64_t{WIDTH} * HEIGHT * 4;
    constexpr std::uint64_t BUDGET = 5 * FRAME_BYTES;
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
    EXPECT_TRUE(WaitForKeptFiles(drawer, 2));
    EXPECT_FALSE(QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files).isEmpty());

    // Dropping the steps (a new step after undoing them all) deletes their kept frames.
    f.Undo().ResetEffectsPackage(ResetPackageRequest(0, false, true, ToolsId()));
    drawer.ApplyEffectsSettings(Package(Shift(1)), {});
    EXPECT_TRUE(QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files).isEmpty());
    GetCounters().slowMilliseconds = 0;
}

// A history of 30 cheap steps walked back and forth in several patterns: every step reached shows what
// rendering the steps from scratch gives, and reaching it renders at most FrameCache::REPLAY_STEPS steps
// again, however far the walk went (keyframes read back from disk included), walking twice over the same
// steps included (a replay must not write into a frame it started from).
TEST(DocumentMemoryTest, WalkingTheHistoryShowsEveryStepWithBoundedReplays)
{
    constexpr int STEPS = 30;
    const SP<Proc::IDataVideo> picture = MakePicture(640, 480);
    DocumentFixture f(picture);
    IDovizIdedDrawer& drawer = f.Drawer();
    std::vector<std::uint32_t> expected{Checksum(*picture)};
    const SP<Proc::IDataVideo> reference = CopyOf(*picture);
    for (int step = 1; step <= STEPS; ++step) {
        const int amount = step % 4 == 0 ? -3 : 1 + step % 3;
        drawer.ApplyEffectsSettings(Package(Shift(amount)), {});
        ShiftPixels(*reference, amount);
        expected.push_back(Checksum(*reference));
    }
    ASSERT_EQ(f.CurrentChecksum(), expected.back());
    ASSERT_TRUE(WaitForKeptFiles(drawer, 2));

    struct Walk
    {
        const char* name;
        // Positive: that many redos; negative: undos.
        std::vector<int> moves;
    };
    const Walk walks[] = {
        {"back to the start", {-STEPS}},
        {"forward to the end", {STEPS}},
        {"back and forth", {-7, 3, -9, 2, -11, 5, -6}},
        {"forward in small strides", {4, -1, 6, -2, 9, -3, 10}},
        {"back again", {-STEPS}},
    };
    int position = STEPS;
    for (const Walk& walk : walks) {
        for (const int move : walk.moves) {
            for (int i = 0; i < std::abs(move); ++i) {
                if (move < 0)
                    f.Undo().Undo();
                else
                    f.Undo().Redo();
                position += move < 0 ? -1 : 1;
                SCOPED_TRACE(std::string(walk.name) + ", at step " + std::to_string(position));
                ASSERT_EQ(drawer.GetCurrentPosition(), position);
                EXPECT_EQ(f.CurrentChecksum(), expected[static_cast<std::size_t>(position)]);
                const Core::Property history = drawer.GetDebugEngine()->GetHistoryState();
                EXPECT_LE(history["replayed"].GetInt(), FrameCache::REPLAY_STEPS);
            }
        }
    }
}

// A keyframe writer that waits until it is let go, or fails every write.
class HeldWriter
{
public:
    explicit HeldWriter(bool failing)
    {
        KeyframeWriter::SetHook([this, failing](const std::string&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_started;
            m_changed.notify_all();
            if (failing)
                throw std::runtime_error("the disk is full");
            m_changed.wait(lock, [this] { return m_released; });
        });
    }
    ~HeldWriter()
    {
        Release();
        KeyframeWriter::SetHook(nullptr);
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool WaitForStarted(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_started >= count; });
    }
    int Started()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    bool m_released = false;
};

// A keyframe that leaves memory is written in the background: the step that let it go returns while its
// file is still being written, and undoing to it meanwhile shows its pixels. A failed write keeps the
// frame in memory; the history stays right.
TEST(DocumentMemoryTest, KeyframesLeaveMemoryInTheBackground)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing writer" : "blocked writer");
        HeldWriter writer(failing);
        GetCounters().slowMilliseconds = 1100;
        DocumentFixture f(MakePicture(200, 100));
        f.Drawer().ApplyEffectsSettings(Package(Slow()), {});
        const std::uint32_t first = f.CurrentChecksum();
        f.Drawer().ApplyEffectsSettings(Package(Slow()), {});
        GetCounters().slowMilliseconds = 0;
        const std::uint32_t second = f.CurrentChecksum();
        // The first expensive step's frame leaves memory: this step returns while it is being written.
        f.Drawer().ApplyEffectsSettings(Package(Shift(3)), {});
        ASSERT_TRUE(writer.WaitForStarted(1));
        const std::uint32_t third = f.CurrentChecksum();
        const int runs = GetCounters().slowRuns;

        f.Undo().Undo();
        f.Undo().Undo();
        ASSERT_EQ(f.Drawer().GetCurrentPosition(), 1);
        EXPECT_EQ(f.CurrentChecksum(), first);
        f.Undo().Redo();
        f.Undo().Redo();
        EXPECT_EQ(f.CurrentChecksum(), third);
        f.Undo().Undo();
        EXPECT_EQ(f.CurrentChecksum(), second);
        EXPECT_EQ(GetCounters().slowRuns, runs) << "no expensive step ran again";
        EXPECT_EQ(f.Drawer().GetCurrentPosition(), 2);
        EXPECT_EQ(f.Drawer().GetDebugEngine()->GetHistoryState()["steps"].Count(), 4u);
        writer.Release();
        if (!failing)
            EXPECT_TRUE(WaitForKeptFiles(f.Drawer(), 1));
        else
            EXPECT_TRUE(QDir(f.Folder().path()).entryList({"*.keyframe"}, QDir::Files).isEmpty());
    }
}

// Bytes of this process's resident memory: now (VmRSS) or at its peak (VmHWM).
std::uint64_t ResidentBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

// Starts the peak (VmHWM) again from the memory in use now; false where the system does not allow it.
bool ResetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good() && ResidentBytes("VmHWM") <= ResidentBytes("VmRSS") + (16u << 20);
}

// A session save of a document with 20 painted 24-megapixel frames, most of them kept on disk, holds one
// frame at a time: the process's peak grows by at most one frame (and a few megabytes of the compressor).
TEST(DocumentMemoryTest, SessionSaveHoldsOneFrameAtATime)
{
    // Under ThreadSanitizer the save runs on smaller frames, for its threads only: the sanitizer's shadow
    // memory grows with every frame read, so the process's peak is not the program's.
    constexpr std::uint32_t WIDTH = Zelbor::Testing::UNDER_THREAD_SANITIZER ? 2400 : 6000;
    constexpr std::uint32_t HEIGHT = Zelbor::Testing::UNDER_THREAD_SANITIZER ? 1000 : 4000;
    constexpr std::uint64_t FRAME_BYTES = std::uint64_t{WIDTH} * HEIGHT * 4;
    // The compressor's and the decompressor's own buffers.
    constexpr std::uint64_t COMPRESSOR_BYTES = 8u << 20;
    constexpr int PAINTED = 20;
    DocumentFixture f(MakePicture(WIDTH, HEIGHT));
    IDovizIdedDrawer& drawer = f.Drawer();
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(40);
    drawer.SetBrush(brush);
    SP<SettingsPainterClone> clone = SettingsPainterClone::Create();
    clone->SetSourceOffset(200, 0);
    drawer.SetSettingsPainter(clone, nullptr);
    for (int i = 0; i < PAINTED; ++i) {
        drawer.PaintStart(300 + i * 100, 500);
        drawer.PaintStop(300 + i * 100, 900, false);
    }
    ASSERT_EQ(drawer.GetCurrentPosition(), PAINTED);
    const std::uint32_t shown = f.CurrentChecksum();

    if (Zelbor::Testing::UNDER_THREAD_SANITIZER) {
        f.Document().GetIOEngine().SaveSession();
        EXPECT_EQ(f.CurrentChecksum(), shown);
        GTEST_SKIP() << "ThreadSanitizer's shadow memory counts in the resident peak";
    }
    if (!ResetResidentPeak())
        GTEST_SKIP() << "the peak of resident memory cannot be reset here";
    const std::uint64_t before = ResidentBytes("VmRSS");
    f.Document().GetIOEngine().SaveSession();
    const std::uint64_t peak = ResidentBytes("VmHWM");
    EXPECT_LE(peak, before + FRAME_BYTES + COMPRESSOR_BYTES)
        << "the save held " << (peak - before) / (1 << 20) << " MiB more";
    EXPECT_EQ(f.CurrentChecksum(), shown);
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
    ASSERT_TRUE(WaitForKeptFiles(f.Drawer(), 1));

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

// A new step made on the current one lets the frame before the current one go before it is rendered,
// so that the new frame does not join it at the peak: seen after a step that failed while it rendered
// (no trimming after it). The frame comes back when the history reaches it again.
TEST(DocumentMemoryTest, FrameBeforeTheCurrentLeavesMemoryBeforeANewStepIsRendered)
{
    DocumentFixture f(MakePicture(200, 100));
    IDovizIdedDrawer& drawer = f.Drawer();
    std::vector<std::uint32_t> shown{f.CurrentChecksum()};
    for (int amount : {1, 2, 3}) {
        drawer.ApplyEffectsSettings(Package(Shift(amount)), {});
        shown.push_back(f.CurrentChecksum());
    }
    const auto inMemory = [&](int step) {
        return drawer.GetDebugEngine()
            ->GetHistoryState()["steps"][static_cast<std::size_t>(step)]["inMemory"]
            .GetBool();
    };
    ASSERT_TRUE(inMemory(2)) << "the frame before the current one is held";

    GetCounters().shiftFailure = 1;
    drawer.ApplyEffectsSettings(Package(Shift(1)), {});
    GetCounters().shiftFailure = 0;
    ASSERT_EQ(drawer.GetCurrentPosition(), 3);
    EXPECT_FALSE(inMemory(2));
    EXPECT_TRUE(inMemory(0));
    EXPECT_TRUE(inMemory(3));
    EXPECT_EQ(f.CurrentChecksum(), shown[3]);

    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), shown[2]);
    EXPECT_TRUE(inMemory(2));
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
