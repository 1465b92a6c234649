#include "DocumentTestSupport.h"

#include "History/FrameCache.h"
#include "ShapeTestSupport.h"

#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/PainterConstants.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

// What a caller can see of a document's history, frames and saved state.
struct Seen
{
    unsigned steps = 0;
    int position = 0;
    bool canUndo = false;
    bool canRedo = false;
    bool saved = false;
    bool changed = false;

    bool operator==(const Seen& other) const
    {
        return steps == other.steps && position == other.position && canUndo == other.canUndo &&
               canRedo == other.canRedo && saved == other.saved && changed == other.changed;
    }
};

Seen SeenOf(DocumentFixture& f)
{
    Seen seen;
    seen.steps = f.Drawer().GetStepCount();
    seen.position = f.Drawer().GetCurrentPosition();
    seen.canUndo = f.Undo().CanUndo();
    seen.canRedo = f.Undo().CanRedo();
    seen.saved = f.Document().GetIOEngine().IsSaved();
    seen.changed = f.Document().GetIOEngine().HasChanged();
    return seen;
}

// Arms SHIFT's failure for the life of the object.
class FailingShift
{
public:
    explicit FailingShift(int failure) { GetCounters().shiftFailure = failure; }
    ~FailingShift() { GetCounters().shiftFailure = 0; }
};

// Arms the frame cache's failure to take a frame in for the life of the object.
class FailingKeep
{
public:
    explicit FailingKeep(int failure) { FrameCache::SetKeepFailure(failure); }
    ~FailingKeep() { FrameCache::SetKeepFailure(0); }
};

// The events from the failed operation on: the preparing steps report only frames, undo states, tools
// and changes to save, all before it (the events go out in order).
std::vector<std::string> EventsOfFailure(EventRecorder& recorder)
{
    std::vector<EventRecorder::Record> records = recorder.WaitFor(1);
    while (std::none_of(records.begin(), records.end(),
                        [](const EventRecorder::Record& r) { return r.what == "throw"; }))
        records = recorder.WaitFor(records.size() + 1);
    auto first = std::find_if(records.begin(), records.end(), [](const EventRecorder::Record& r) {
        return r.what == "wait" || r.what == "throw";
    });
    if (first->what == "wait" && records.back().what != "done") {
        const std::size_t offset = static_cast<std::size_t>(first - records.begin());
        records = recorder.WaitFor(records.size() + 1);
        first = records.begin() + static_cast<std::ptrdiff_t>(offset);
    }
    std::vector<std::string> events;
    for (auto record = first; record != records.end(); ++record)
        events.push_back(record->what);
    return events;
}

}  // namespace

// A change that fails at any stage (the effect cannot be made, its render fails, memory runs out while it
// renders, the new or rendered frame cannot be kept) leaves history, frames and saved state as they were,
// and reports exactly one throw event (a memory shortage with code 9), bracketed by the busy state when one
// went out, and no other event.
TEST(StepTransactionTest, AFailureAtAnyStageChangesNothingAndIsReportedOnce)
{
    enum Stage
    {
        Creation,
        Render,
        Memory,
        Keep,
        KeepMemory
    };
    struct Operation
    {
        const char* name;
        // Brings the document to where the operation must render with SHIFT again.
        std::function<void(DocumentFixture&, Stage)> prepare;
        std::function<void(DocumentFixture&, Stage)> run;
        // The stages the operation goes through.
        std::vector<Stage> stages = {Render, Memory, Keep, KeepMemory};
    };
    const std::vector<Operation> operations = {
        {"apply",
         [](DocumentFixture&, Stage) {},
         [](DocumentFixture& f, Stage stage) {
             f.Drawer().ApplyEffectsSettings(Package(stage == Creation ? Throwing() : Shift(3)), {});
         },
         {Creation, Render, Memory, Keep, KeepMemory}},
        {"undo",
         [](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(Package(Shift(5)), {});
             f.Drawer().ApplyEffectsSettings();
         },
         [](DocumentFixture& f, Stage) { f.Undo().Undo(); }},
        {"redo",
         [](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(Package(Shift(5)), {});
             f.Undo().Undo();
         },
         [](DocumentFixture& f, Stage) { f.Undo().Redo(); }},
        {"return to a step",
         [](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(Package(Shift(5)), {});
             f.Drawer().ApplyEffectsSettings();
             f.Drawer().ApplyEffectsSettings();
         },
         [](DocumentFixture& f, Stage) {
             f.Undo().ResetEffectsPackage(ResetPackageRequest(1, false, false, ToolsId()));
         }},
        {"shape step",
         [](DocumentFixture&, Stage) {},
         [](DocumentFixture& f, Stage) {
             ShapeInfoBase::Ptr stored;
             f.Drawer().ApplyShape(Text(10, 10), stored);
         },
         {Keep, KeepMemory}},
        {"painter stop",
         // An effect blender's effects applied to the selection as it is, when the painter stops.
         [](DocumentFixture& f, Stage stage) {
             SP<SettingsBrush> brush(new SettingsBrush());
             brush->SetSize(6);
             f.Drawer().SetBrush(brush);
             SP<SettingsPainterEffectBlenderWithBrush> blender =
                 SettingsPainterEffectBlenderWithBrush::Create();
             blender->SetEffectsSettings(Package(stage == Creation ? Throwing() : Shift(3),
                                                 DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH));
             f.Drawer().SetSettingsPainter(blender, nullptr);
             f.Drawer().PaintStart(PainterConstants::MAX_POS, PainterConstants::MAX_POS);
         },
         [](DocumentFixture& f, Stage) {
             f.Drawer().PaintStop(PainterConstants::MAX_POS, PainterConstants::MAX_POS, false);
             // The run's render ends on the document's own thread: the failure lasts until the step is
             // added, which the next question to the document waits for.
             f.Drawer().GetCurrentPosition();
         },
         {Creation, Render, Memory, Keep, KeepMemory}},
    };
    // A package of a selection painter, its selection made under the painter, and the package cleared.
    const auto adjustPainter = [] {
        SP<SettingsPainterOneInputEffectBrush> painter = SettingsPainterOneInputEffectBrush::Create();
        painter->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        return painter;
    };
    const auto adjusted = [](const IEffectSettings::Ptr& effect) {
        return Package(effect, DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    };
    const auto selectUnderPainter = [adjustPainter](DocumentFixture& f) {
        MaskInfo::MaskInfoEx record;
        record.SetSettingsPainter(adjustPainter());
        f.Drawer().SetSelectionMask(MakeMask(32, 24, cv::Rect(0, 0, 16, 24), 255), record);
    };
    const std::vector<Operation> packageOperations = {
        {"package continued through a selection that kept it",
         [=](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(adjusted(Shift(5)), {});
             selectUnderPainter(f);
         },
         [=](DocumentFixture& f, Stage stage) {
             f.Drawer().ApplyEffectsSettings(adjusted(stage == Creation ? Throwing() : Shift(3)), {});
         },
         {Creation, Render, Memory, Keep, KeepMemory}},
        {"selection that keeps the package",
         [=](DocumentFixture& f, Stage) { f.Drawer().ApplyEffectsSettings(adjusted(Shift(5)), {}); },
         [=](DocumentFixture& f, Stage) { selectUnderPainter(f); },
         {Keep, KeepMemory}},
        {"package cleared with its selection",
         [=](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(adjusted(Shift(5)), {});
             selectUnderPainter(f);
         },
         [=](DocumentFixture& f, Stage) {
             f.Drawer().ApplyEffectsSettings(adjusted(IEffectSettings::Ptr(new EmptySettings())), {});
         },
         {Keep, KeepMemory}},
    };
    std::vector<Operation> all = operations;
    all.insert(all.end(), packageOperations.begin(), packageOperations.end());

    struct Failure
    {
        const char* name;
        Stage stage;
        int code;
    };
    const std::vector<Failure> failures = {
        {"the effect cannot be made", Creation, EffectOutOfMemory},
        {"the render fails", Render, 0},
        {"memory runs out", Memory, NotEnoughMemory},
        {"the frame cannot be kept", Keep, 0},
        {"memory runs out while the frame is kept", KeepMemory, NotEnoughMemory},
    };

    for (const Operation& operation : all) {
        for (const Failure& failure : failures) {
            if (std::find(operation.stages.begin(), operation.stages.end(), failure.stage) ==
                operation.stages.end())
                continue;
            SCOPED_TRACE(std::string(operation.name) + ": " + failure.name);
            DocumentFixture f(MakePicture(32, 24));
            EventRecorder recorder;
            f.Document().GetEventRegistration().RegisterCoreEventHandler(&recorder);
            f.Document().GetEventRegistration().RegisterDrawerEventHandler(&recorder);
            operation.prepare(f, failure.stage);
            const Seen before = SeenOf(f);
            const std::uint32_t checksum = f.CurrentChecksum();
            {
                const FailingShift failingShift(failure.stage == Render   ? 1
                                                : failure.stage == Memory ? 2
                                                                          : 0);
                const FailingKeep failingKeep(failure.stage == Keep         ? 1
                                              : failure.stage == KeepMemory ? 2
                                                                            : 0);
                operation.run(f, failure.stage);
            }
            const std::vector<std::string> got = EventsOfFailure(recorder);
            const std::vector<std::string> expected = got.size() == 1
                                                          ? std::vector<std::string>{"throw"}
                                                          : std::vector<std::string>{"wait", "throw", "done"};
            EXPECT_EQ(got, expected);
            for (const EventRecorder::Record& record : recorder.WaitFor(1)) {
                if (record.what == "throw") {
                    EXPECT_EQ(ErrorCodeOf(record.error), failure.code);
                }
            }
            f.Document().GetEventRegistration().UnregisterCoreEventHandler(&recorder);
            f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&recorder);

            EXPECT_EQ(SeenOf(f), before);
            EXPECT_EQ(f.CurrentChecksum(), checksum);
        }
    }
}

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
