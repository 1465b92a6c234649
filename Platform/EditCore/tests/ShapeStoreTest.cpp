/*
 * Drives a document through its drawer and undo interfaces and checks how shape records, their
 * pictures and the lasso selection live in the step history. Each test builds its own document,
 * takes a mark in the event recorder, runs an operation and waits for the events after that mark
 * before it compares them and the state the drawer reports. The script rows, the history moves and
 * the picture checks run in order on one document, so each expectation depends on the rows before
 * it and rows cannot be reordered alone. The photo effects instead get a fresh document per row.
 * Positions are fractions of the photo, and a step argument of -1 asks for the current step.
 */
#include "ShapeTestSupport.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// One row of a script: an operation and what the document reports and holds after it.
struct Row
{
    // Names the row in the trace of a failing check, since the rows share the same checks.
    const char* operation;
    std::function<void(RecordedDocument&)> run;
    // The change kinds of the shape events the operation reports, in order.
    std::vector<std::int32_t> codes;
    // Totals for the document after the row, not the change the row makes: a row that adds no step
    // repeats the number of the row before.
    unsigned steps;
    int shapes;
};

// Runs the rows in order, checking the shape events of each and the steps and shapes after it.
void RunScript(RecordedDocument& d, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        // Taken before the operation runs, so that events of earlier rows are left out of this
        // row's codes.
        const std::size_t mark = d.events.Mark();
        row.run(d);
        // Waits for as many events as the row expects but gets back every shape event found after
        // the mark, so a surplus one that has arrived makes the code lists differ.
        const std::vector<ShapeEventRecorder::Event> shapes = d.events.Since(mark, row.codes.size(), "shape");
        std::vector<std::int32_t> codes;
        for (const ShapeEventRecorder::Event& event : shapes)
            codes.push_back(event.code);
        // Comparing whole lists checks the order of the events as well as their number and kinds.
        EXPECT_EQ(codes, row.codes);
        EXPECT_EQ(d.Drawer().GetStepCount(), row.steps);
        EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeMask::ALL), row.shapes);
    }
}

// A saved-by-default lasso record holding one closed-looking square of four corners, given in
// pixels. The far corners are at left + size - 1 and top + size - 1, so Square(10, 10, 8) has its
// corners on pixels 10 and 17.
LassoInfo Square(int left, int top, int size)
{
    LassoInfo record(IToolsId::BackgroundRemove);
    LassoInfoDetails::Lasso lasso;
    lasso.points = {{left, top, true},
                    {left + size - 1, top, true},
                    {left + size - 1, top + size - 1, true},
                    {left, top + size - 1, true}};
    record.RenderingSettings().lassos = {lasso};
    record.RenderingSettings().currentLasso = 0;
    return record;
}

// A new record is given an id and reported added; a record with that id replaces the shape; an unchanged
// record adds no step but is reported again; a record that is not saved removes the shape, which stays
// in the full list; a new record that is not saved stores nothing.
TEST(ShapeStoreTest, RecordsAreAddedReplacedAndRemovedStepByStep)
{
    RecordedDocument d(MakePicture(64, 48));
    ShapeInfoBase::Ptr stored;
    std::int32_t id = -1;
    // Holds id by reference and reads it at each call, so it can be made here, before the first
    // row has set the id. It also finds the record after its removal, which is what lets the last
    // row bring it back.
    const auto current = [&d, &id] { return d.Drawer().GetShape(id, -1); };

    RunScript(d, {
                     {"store a new text",
                      [&](RecordedDocument& doc) {
                          doc.Drawer().StoreShape(Text(0.5, 0.5), stored);
                          // An ASSERT leaves only this lambda, not the test; it keeps the next
                          // line from reading through an empty pointer, and the rows after it
                          // still run.
                          ASSERT_TRUE(stored);
                          // Kept apart from stored, which is handed to the later calls as well;
                          // all later rows address the shape by this id.
                          id = stored->id;
                      },
                      {IDrawerEventHandler::ShapeAdded},
                      1,
                      1},
                     {"move it",
                      [&](RecordedDocument& doc) {
                          // The copy keeps the id of the current record, and that makes this a
                          // replacement of the shape and not a second one. Only x changes; y stays
                          // 0.5.
                          doc.Drawer().ApplyShape(
                              Changed(current(), [](ShapeInfoBase& r) { r.position.x = 0.25; }), stored);
                      },
                      {IDrawerEventHandler::ShapeChanged},
                      2,
                      1},
                     {"the same record again",
                      [&](RecordedDocument& doc) { doc.Drawer().ReapplyShape(current(), stored); },
                      {IDrawerEventHandler::ShapeChanged},
                      2,
                      1},
                     {"remove it",
                      [&](RecordedDocument& doc) {
                          // Removal is an ordinary change of the record: the same id with the
                          // saved flag off. It takes a step of its own, from 2 to 3.
                          doc.Drawer().ApplyShape(
                              Changed(current(), [](ShapeInfoBase& r) { r.SetSaved(false); }), stored);
                      },
                      {IDrawerEventHandler::ShapeRemoved},
                      3,
                      0},
                     {"a new record that is not saved",
                      [&](RecordedDocument& doc) {
                          // This record comes from Text and not from current(), so it has nothing
                          // to remove; hence no event, and steps and shapes stay at 3 and 0.
                          doc.Drawer().StoreShape(
                              Changed(Text(0.1, 0.1), [](ShapeInfoBase& r) { r.SetSaved(false); }), stored);
                      },
                      {},
                      3,
                      0},
                     {"bring the removed one back",
                      [&](RecordedDocument& doc) {
                          // The record has the id of the removed shape, yet the event is
                          // ShapeAdded and not ShapeChanged, because the shape was not among the
                          // saved ones before this step.
                          doc.Drawer().StoreShape(
                              Changed(current(), [](ShapeInfoBase& r) { r.SetSaved(true); }), stored);
                      },
                      {IDrawerEventHandler::ShapeAdded},
                      4,
                      1},
                 });

    // The id starts at -1, so this fails if the first row did not get as far as setting it.
    EXPECT_GE(id, 0);
    const ShapeInfo shape = current();
    ASSERT_FALSE(shape.IsEmpty());
    EXPECT_EQ(shape->id, id);
    EXPECT_EQ(shape->imageId, id);
    // The x set by the second row has come through the removal and the return, so the record was
    // brought back as it last was and not as first stored.
    EXPECT_DOUBLE_EQ(shape->position.x, 0.25);
    EXPECT_EQ(shape->GetCurrentToolID(), IToolsId::Text);
    // A second new shape never takes an id used before.
    d.Drawer().StoreShape(Text(0.7, 0.7), stored);
    EXPECT_NE(stored->id, id);

    // The events carry the record with its tool, id and saved flag.
    const std::vector<ShapeEventRecorder::Event> events = d.events.Since(0, 6, "shape");
    // Six events were awaited: five from the script (added, changed, changed, removed, added) and
    // one from the second text. Indexes 0 and 3 below are the first addition and the removal.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].shape->id, id);
    EXPECT_EQ(events[0].shape->GetCurrentToolID(), IToolsId::Text);
    EXPECT_TRUE(events[0].shape->IsSaved());
    EXPECT_FALSE(events[3].shape->IsSaved());
}

// A list is one step whose events keep the roles the records were given; undo, redo and a return to an
// earlier step bring the shapes of that step back and report each one that differs.
TEST(ShapeStoreTest, ListsAreOneStepAndMovesReportTheRecordsOfTheStep)
{
    RecordedDocument d(MakePicture(64, 48));
    std::size_t mark = d.events.Mark();
    d.Drawer().ApplyShapes({Text(0.2, 0.2, "a"), ShapeInfo(BalloonInfo(IToolsId::Text))});
    // Waiting here also keeps the two additions from arriving after the next mark, where they
    // would be taken for events of the second list.
    EXPECT_EQ(d.events.Since(mark, 2, "shape").size(), 2u);
    std::vector<ShapeInfo> shapes = d.Drawer().GetShapes(ShapeTypeMask::ALL);
    ASSERT_EQ(shapes.size(), 2u);
    // Shapes come back in the order they were stored, so a is the text and b the balloon; the
    // moves below rely on that order for their events too.
    const std::int32_t a = shapes[0]->id;
    const std::int32_t b = shapes[1]->id;

    mark = d.events.Mark();
    d.Drawer().ApplyShapes({Changed(shapes[0],
                                    [](ShapeInfoBase& r) {
                                        // The clones keep their ids, so the list replaces both
                                        // shapes. The stack orders are distinct, and a's value of
                                        // 30 later tells which step's record an event carries.
                                        r.stackOrder = 30.0;
                                        r.changeRole = 1;
                                    }),
                            Changed(shapes[1], [](ShapeInfoBase& r) {
                                r.stackOrder = 20.0;
                                r.changeRole = 2;
                            })});
    std::vector<ShapeEventRecorder::Event> events = d.events.Since(mark, 2, "shape");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, IDrawerEventHandler::ShapeChanged);
    EXPECT_EQ(events[0].shape->changeRole, 1);
    EXPECT_EQ(events[1].shape->changeRole, 2);
    EXPECT_EQ(d.Drawer().GetShape(a, -1)->changeRole, 0) << "the stored record keeps no role";
    // Two lists of two records each have made two steps, not four.
    EXPECT_EQ(d.Drawer().GetStepCount(), 2u);

    struct Move
    {
        const char* name;
        std::function<void(RecordedDocument&)> run;
        std::int32_t code;
        // Expected of both records in the events, and of the shape count after the move: 2 when
        // true, 0 when false.
        bool saved;
        // Where a shape goes away, this is the value it had in the step being left, as the event
        // then carries that record with the saved flag off.
        double stackOrderOfA;
    };
    // The moves go through steps 2, 1, 0, 1, 2 and back to 0. The last two arrivals at step 0
    // differ in a's stack order: the undo leaves step 1, where a still has ZValueMin, while the
    // reset leaves step 2, where it has 30.
    const std::vector<Move> moves = {
        {"undo the list", [](RecordedDocument& doc) { doc.Undo().Undo(); }, IDrawerEventHandler::ShapeUndo,
         true, ShapeInfoBase::ZValueMin},
        {"undo the first list", [](RecordedDocument& doc) { doc.Undo().Undo(); },
         IDrawerEventHandler::ShapeUndo, false, ShapeInfoBase::ZValueMin},
        {"redo it", [](RecordedDocument& doc) { doc.Undo().Redo(); }, IDrawerEventHandler::ShapeRedo, true,
         ShapeInfoBase::ZValueMin},
        {"redo the list", [](RecordedDocument& doc) { doc.Undo().Redo(); }, IDrawerEventHandler::ShapeRedo,
         true, 30.0},
        {"return to the image as opened",
         [](RecordedDocument& doc) {
             doc.Undo().ResetEffectsPackage(ResetPackageRequest(0, false, false, ToolsId()));
         },
         IDrawerEventHandler::ShapeReset, false, 30.0},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        mark = d.events.Mark();
        move.run(d);
        // Both shapes differ between any two steps visited here, so each move reports two events.
        events = d.events.Since(mark, 2, "shape");
        ASSERT_EQ(events.size(), 2u);
        for (const ShapeEventRecorder::Event& event : events) {
            EXPECT_EQ(event.code, move.code);
            EXPECT_EQ(event.shape->IsSaved(), move.saved);
        }
        EXPECT_EQ(events[0].shape->id, a);
        EXPECT_EQ(events[1].shape->id, b);
        EXPECT_DOUBLE_EQ(events[0].shape->stackOrder, move.stackOrderOfA);
        EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeMask::ALL), move.saved ? 2 : 0);
    }
}

// Masks select kinds, in the order the shapes were stored; removing all shapes of a mask is one step.
TEST(ShapeStoreTest, MasksSelectKindsInStoreOrder)
{
    RecordedDocument d(MakePicture(64, 48));
    std::size_t mark = d.events.Mark();
    // One record of each of seven kinds. Their order in this list is the order expected by the
    // cases below, so a record moved here needs its kinds moved there.
    d.Drawer().ApplyShapes({ShapeInfo(BorderInfo(IToolsId::Border)), Text(0.3, 0.3),
                            ShapeInfo(CollageInfo(IToolsId::Collage)), ShapeInfo(GroupInfo(IToolsId::Text)),
                            ShapeInfo(Square(4, 4, 8)), ShapeInfo(BalloonInfo(IToolsId::Text)),
                            ShapeInfo(TranscalableImageInfo(IToolsId::Collage))});
    // All seven additions must be in before the mark for the removal is taken further down; a late
    // one would be counted among the three removals.
    EXPECT_EQ(d.events.Since(mark, 7, "shape").size(), 7u);
    const auto kinds = [&d](std::int32_t mask) {
        std::vector<std::int32_t> found;
        for (const ShapeInfo& shape : d.Drawer().GetShapes(mask))
            found.push_back(shape->GetShapeType());
        return found;
    };
    struct Case
    {
        std::int32_t mask;
        std::vector<std::int32_t> kinds;
    };
    // Masks are combined bit by bit, and a mask may cover kinds that are not neighbours in the
    // store: TEXT_TOOL picks the second, fourth and sixth record. The last case asks for a kind
    // that was not stored and expects an empty list.
    const std::vector<Case> cases = {
        {ShapeTypeMask::ALL,
         {ShapeTypeBorder, ShapeTypeText, ShapeTypeCollage, ShapeTypeGroup, ShapeTypeLasso, ShapeTypeBalloon,
          ShapeTypeTranscalableImage}},
        {ShapeTypeMask::TEXT_TOOL, {ShapeTypeText, ShapeTypeGroup, ShapeTypeBalloon}},
        {ShapeTypeBorder, {ShapeTypeBorder}},
        {ShapeTypeCollage | ShapeTypeTranscalableImage, {ShapeTypeCollage, ShapeTypeTranscalableImage}},
        {ShapeTypeLasso, {ShapeTypeLasso}},
        {ShapeTypeForeground, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(kinds(c.mask), c.kinds);
        EXPECT_EQ(d.Drawer().GetShapeCount(c.mask), static_cast<int>(c.kinds.size()));
        // Gives the first match in store order, or an empty pointer when the mask matches nothing,
        // which the check maps to ShapeTypeNone.
        const ShapeInfoBase::Ptr first = d.Drawer().FindShape(c.mask);
        EXPECT_EQ(first ? first->GetShapeType() : ShapeTypeNone,
                  c.kinds.empty() ? ShapeTypeNone : c.kinds.front());
    }

    const unsigned steps = d.Drawer().GetStepCount();
    mark = d.events.Mark();
    d.Drawer().RemoveShapes(ShapeTypeMask::TEXT_TOOL);
    const std::vector<ShapeEventRecorder::Event> removed = d.events.Since(mark, 3, "shape");
    ASSERT_EQ(removed.size(), 3u);
    for (const ShapeEventRecorder::Event& event : removed)
        EXPECT_EQ(event.code, IDrawerEventHandler::ShapeRemoved);
    EXPECT_EQ(d.Drawer().GetStepCount(), steps + 1);
    EXPECT_EQ(kinds(ShapeTypeMask::TEXT_TOOL), std::vector<std::int32_t>());
    // GetAllShapes includes records whose saved flag is off, while GetShapes and GetShapeCount
    // leave them out.
    EXPECT_EQ(d.Drawer().GetAllShapes(ShapeTypeMask::TEXT_TOOL).size(), 3u) << "removed records stay listed";
    d.Drawer().RemoveShapes(ShapeTypeMask::TEXT_TOOL);
    EXPECT_EQ(d.Drawer().GetStepCount(), steps + 1) << "nothing left to remove adds no step";
    // A single undo is enough because the second removal added no step. The three shapes return in
    // their old order, between the records that were never removed.
    d.Undo().Undo();
    EXPECT_EQ(kinds(ShapeTypeMask::TEXT_TOOL),
              (std::vector<std::int32_t>{ShapeTypeText, ShapeTypeGroup, ShapeTypeBalloon}));
}

// Lasso records make the selection of their step as object marks; their revisions count the changes up to
// the current step and keep the one an undo took back.
TEST(ShapeStoreTest, LassoRecordsMakeTheSelectionAndKeepTheirRevisions)
{
    RecordedDocument d(MakePicture(64, 48));
    ShapeInfoBase::Ptr stored;
    std::size_t mark = d.events.Mark();
    d.Drawer().ApplyShape(ShapeInfo(Square(10, 10, 8)), stored);
    // The document's opening frame event was awaited when the fixture was built and lies before
    // the mark, so the first frame event here is the one for the changed selection.
    EXPECT_EQ(d.events.Since(mark, 1, "frame").front().code, IDrawerEventHandler::FrameMaskChanged);
    const std::int32_t id = stored->id;

    // Reads the mask of the current step at one pixel; -1 stands for no mask at all, which keeps
    // it apart from 0, a pixel that is not selected.
    const auto marked = [&d](int x, int y) {
        const SP<Proc::IDataVideo> mask = d.Drawer().GetSelectionMask(-1);
        return mask ? static_cast<int>(mask->GetPlane(0).GetOffsetPtr(0, y)[x]) : -1;
    };
    // The square reaches from 10 to 17 both ways, so (12, 12) is inside it and (30, 30) outside.
    EXPECT_EQ(marked(12, 12), BrushConstants::INDEX_SELECT_FOREGROUND);
    EXPECT_EQ(marked(30, 30), 0);
    EXPECT_TRUE(d.Drawer().HasMarks({BrushConstants::INDEX_SELECT_FOREGROUND}));

    // Giving the new square the id of the first makes it replace that lasso. Had it kept its own,
    // both squares could be selected and (12, 12) would not return to 0.
    d.Drawer().ApplyShape(Changed(ShapeInfo(Square(30, 30, 6)), [id](ShapeInfoBase& r) { r.id = id; }),
                          stored);
    EXPECT_EQ(marked(12, 12), 0);
    EXPECT_EQ(marked(32, 32), BrushConstants::INDEX_SELECT_FOREGROUND);
    // Revisions count the changes of this one shape: the first square is revision 1, the second is
    // revision 2.
    EXPECT_EQ(d.Drawer().GetShapeRevisionCount(id), 2);

    d.Drawer().ApplyShape(Changed(d.Drawer().GetShape(id, -1), [](ShapeInfoBase& r) { r.SetSaved(false); }),
                          stored);
    EXPECT_FALSE(d.Drawer().GetSelectionMask(-1)) << "no saved lasso, no selection";

    // Goes back over the removal, which was revision 3. The count falls to 2 with the current
    // step, but revision 3 can still be fetched and has its saved flag off.
    d.Undo().Undo();
    EXPECT_EQ(marked(32, 32), BrushConstants::INDEX_SELECT_FOREGROUND);
    EXPECT_EQ(d.Drawer().GetShapeRevisionCount(id), 2);
    const ShapeInfo undone = d.Drawer().GetShapeRevision(id, 3);
    ASSERT_FALSE(undone.IsEmpty());
    EXPECT_FALSE(undone->IsSaved());
    EXPECT_EQ(
        d.Drawer().GetShapeRevision(id, 1)->ToLassoInfo().RenderingSettings().lassos.front().points.front().x,
        10);
    // One past the last change ever made to the shape, so there is no record to give.
    EXPECT_TRUE(d.Drawer().GetShapeRevision(id, 4).IsEmpty());
}

// The pictures of shapes belong to the steps: undo and redo bring each step's picture and revision back,
// and the history's pictures count in the document's memory.
TEST(ShapeStoreTest, ShapePicturesSurviveUndoAndRedo)
{
    RecordedDocument d(MakePicture(64, 48));
    // The two pictures differ in size and content, so that their checksums can tell which one a
    // step holds.
    const SP<Proc::IDataVideo> first = MakePicture(20, 10, 1);
    const SP<Proc::IDataVideo> second = MakePicture(12, 16, 2);
    const std::uint64_t before = d.Undo().MemorySize();

    ShapeInfoBase::Ptr stored;
    d.Drawer().AddShape(ShapeInfo(PixmapInfo(IToolsId::CopyPaste)), first, stored);
    ASSERT_TRUE(stored);
    const std::int32_t id = stored->id;
    const int r1 = d.Drawer().GetShapeImageRevision(id, -1);
    // Hands in the unchanged record with another picture: the picture alone makes step 2.
    d.Drawer().ChangeShape(d.Drawer().GetShape(id, -1), second);
    const int r2 = d.Drawer().GetShapeImageRevision(id, -1);
    // A shape with a picture has a revision above 0; the removal row below uses 0 for a shape
    // without one.
    EXPECT_GT(r1, 0);
    EXPECT_NE(r1, r2);
    // At four bytes a pixel the pictures take 20 * 10 * 4 = 800 and 12 * 16 * 4 = 768 bytes, so
    // the size must grow by at least 1568. It is a lower bound because the history may hold more
    // than the pixels.
    EXPECT_GE(d.Undo().MemorySize(), before + 20 * 10 * 4 + 12 * 16 * 4);

    struct Check
    {
        const char* name;
        std::function<void(RecordedDocument&)> run;
        SP<Proc::IDataVideo> picture;
        int revision;
    };
    // The rows walk through steps 1, 2, 3 and 2. An undo or redo must restore the very revision
    // number the step had, not hand out a new one. The last row runs nothing and sees the state
    // the row before it left.
    const std::vector<Check> checks = {
        {"undo the change", [](RecordedDocument& doc) { doc.Undo().Undo(); }, first, r1},
        {"redo it", [](RecordedDocument& doc) { doc.Undo().Redo(); }, second, r2},
        {"remove the picture",
         [id](RecordedDocument& doc) { doc.Drawer().RemoveShapeImage(doc.Drawer().GetShape(id, -1)); },
         nullptr, 0},
        {"undo the removal", [](RecordedDocument& doc) { doc.Undo().Undo(); }, second, r2},
        {"the picture of an earlier step", [](RecordedDocument&) {}, second, r2},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.name);
        check.run(d);
        const SP<Proc::IDataVideo> picture = d.Drawer().GetShapeImage(id, -1);
        EXPECT_EQ(d.Drawer().GetShapeImageRevision(id, -1), check.revision);
        // Ends the test if a picture is there when none is expected or the other way round, so
        // that the comparison below has both.
        ASSERT_EQ(static_cast<bool>(picture), static_cast<bool>(check.picture));
        if (picture) {
            EXPECT_EQ(Checksum(*picture), Checksum(*check.picture));
        }
    }
    // Asks for step 1 by number while the document stands at step 2, whose picture is the second
    // one.
    ASSERT_TRUE(d.Drawer().GetShapeImage(id, 1));
    EXPECT_EQ(Checksum(*d.Drawer().GetShapeImage(id, 1)), Checksum(*first)) << "step 1 keeps its own picture";
}

// Texts, balloons and pasted pictures lie on the photo: a turn, flip, crop, resize or straightening moves
// them with the pixels under them, as one step with the photo's change (undo brings both back); the
// border belongs to the frame and stays. Each row starts from a 64 x 48 photo with a text and a pasted
// picture whose centres are on pixel (16, 12), a balloon a quarter of the photo wide around pixel (48, 36)
// and a border.
TEST(ShapeStoreTest, ShapesOnThePhotoFollowItsTurnsFlipsCropsAndResizes)
{
    struct Case
    {
        const char* name;
        IEffectSettings::ConstPtr effect;
        std::uint32_t width;
        std::uint32_t height;
        // Where the text's and the balloon's centres land, in pixels of the new photo, and their turn.
        double textX, textY, balloonX, balloonY, angle;
        // The text's font size and the balloon's width in pixels afterwards.
        int fontSize;
        // In pixels and not as the stored fraction: a quarter of 64 is 16, and a crop to a width
        // of 48 must raise the fraction to 16 / 48 to keep those 16 pixels.
        double balloonWidth;
    };
    Proc::SettingsEffectTranspose right;
    right.AddAngle90();
    Proc::SettingsEffectTranspose left;
    left.SubAngle90();
    Proc::SettingsResizer doubled;
    doubled.Mode = Proc::SettingsResizer::MODE_SIZE;
    doubled.Fit = Proc::SettingsResizer::FIT_EXACT;
    doubled.Width = 128;
    doubled.Height = 96;
    doubled.ExactWidth = true;
    doubled.ExactHeight = true;
    // With AutoCrop off the frame takes the bounds of the turned photo, 48 x 64 for a quarter
    // turn, so this case expects the same numbers as the turn to the right.
    Proc::SettingsEffectRotate straightened(90.0);
    straightened.AutoCrop = false;
    // With the text on (16, 12), the right turn gives (48 - 12, 16) = (36, 16), and the left turn,
    // which takes (x, y) to (y, 64 - x), gives (12, 48). The flip across gives (64 - 16, 12) =
    // (48, 12), and the crop at (8, 4) gives (8, 8). Only the resize changes the font, from 96 to
    // 192, and the balloon, from 16 to 32 pixels.
    const std::vector<Case> cases = {
        // A clockwise quarter turn takes pixel (x, y) of a 64 x 48 photo to (48 - y, x).
        {"turn right", IEffectSettings::ConstPtr(new TransposeSettings(right)), 48, 64, 36, 16, 12, 48, 90,
         96, 16},
        {"turn left", IEffectSettings::ConstPtr(new TransposeSettings(left)), 48, 64, 12, 48, 36, 16, -90, 96,
         16},
        {"flip left to right",
         IEffectSettings::ConstPtr(new FlipSettings(Proc::SettingsEffectFlip(true, false))), 64, 48, 48, 12,
         16, 36, 0, 96, 16},
        {"flip top to bottom",
         IEffectSettings::ConstPtr(new FlipSettings(Proc::SettingsEffectFlip(false, true))), 64, 48, 16, 36,
         48, 12, 0, 96, 16},
        {"crop", IEffectSettings::ConstPtr(new CropSettings(Proc::SettingsEffectCrop(8, 4, 48, 40))), 48, 40,
         8, 8, 40, 32, 0, 96, 16},
        {"resize to twice the size", IEffectSettings::ConstPtr(new ResizeSettings(doubled)), 128, 96, 32, 24,
         96, 72, 0, 192, 32},
        {"turn a quarter by the straightening effect, the frame growing",
         IEffectSettings::ConstPtr(new RotateSettings(straightened)), 48, 64, 36, 16, 12, 48, 90, 96, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d(MakePicture(64, 48));
        BalloonInfo balloon(IToolsId::Text);
        // 0.75 of 64 and of 48 is pixel (48, 36), and the relative width of 0.25 is 16 pixels.
        balloon.position.x = 0.75;
        balloon.position.y = 0.75;
        balloon.RenderingSettings().relativeWidth = 0.25;
        balloon.RenderingSettings().relativeHeight = 0.25;
        PixmapInfo pasted(IToolsId::CopyPaste);
        pasted.position.x = 0.25;
        pasted.position.y = 0.25;
        std::size_t mark = d.events.Mark();
        // This order fixes the indexes into before: 0 the text, 1 the balloon, 2 the border, 3 the
        // pasted picture.
        d.Drawer().ApplyShapes({Text(0.25, 0.25, "TOPLEFT"), ShapeInfo(balloon),
                                ShapeInfo(BorderInfo(IToolsId::Border)), ShapeInfo(pasted)});
        const std::vector<ShapeInfo> before = d.Drawer().GetShapes(ShapeTypeMask::ALL);
        ASSERT_EQ(before.size(), 4u);
        const unsigned steps = d.Drawer().GetStepCount();

        // The four additions have to arrive before the mark is moved, or a late one would pass for
        // a shape moved by the effect.
        ASSERT_EQ(d.events.Since(mark, 4, "shape").size(), 4u);
        mark = d.events.Mark();
        d.Drawer().ApplyEffectsSettings(EffectsSettings(c.effect), {});
        const std::vector<ShapeEventRecorder::Event> moved = d.events.Since(mark, 3, "shape");
        ASSERT_EQ(moved.size(), 3u) << "the text, the balloon and the pasted picture moved, the border not";
        EXPECT_EQ(d.Drawer().GetStepCount(), steps + 1) << "the shapes move in the photo's own step";
        std::int32_t w = 0;
        std::int32_t h = 0;
        // The size after the effect; the fractional positions below are multiplied by it to
        // compare them in pixels of the new photo.
        d.Drawer().GetImageSize(-1, w, h);
        ASSERT_EQ(w, static_cast<std::int32_t>(c.width));
        ASSERT_EQ(h, static_cast<std::int32_t>(c.height));

        // The shapes keep their ids through the effect, so the records taken before it lead to the
        // moved ones.
        const ShapeInfo text = d.Drawer().GetShape(before[0]->id, -1);
        EXPECT_NEAR(text->position.x * w, c.textX, 1e-6);
        EXPECT_NEAR(text->position.y * h, c.textY, 1e-6);
        EXPECT_NEAR(text->position.angle, c.angle, 1e-6);
        EXPECT_EQ(text->ToTextInfo().RenderingSettings().fontSize, c.fontSize);
        EXPECT_EQ(text->ToTextInfo().RenderingSettings().text, "TOPLEFT");
        const ShapeInfo moon = d.Drawer().GetShape(before[1]->id, -1);
        EXPECT_NEAR(moon->position.x * w, c.balloonX, 1e-6);
        EXPECT_NEAR(moon->position.y * h, c.balloonY, 1e-6);
        // The balloon's width is kept in fractions of the photo's width, whichever way the photo turned.
        EXPECT_NEAR(moon->ToBalloonInfo().RenderingSettings().relativeWidth * w, c.balloonWidth, 1e-6);
        const ShapeInfo border = d.Drawer().GetShape(before[2]->id, -1);
        // Compares the whole record, so no field of the border may change, not only its position.
        EXPECT_TRUE(*border == *before[2]);
        // The pasted picture lies where the text does, and grows as the text's font does.
        const ShapeInfo picture = d.Drawer().GetShape(before[3]->id, -1);
        EXPECT_NEAR(picture->position.x * w, c.textX, 1e-6);
        EXPECT_NEAR(picture->position.y * h, c.textY, 1e-6);
        EXPECT_NEAR(picture->position.angle, c.angle, 1e-6);
        // The text's default font size is 96, so the quotient is the factor the photo was scaled
        // by: 192 / 96 = 2 for the resize and 1 for the other cases.
        EXPECT_NEAR(picture->scale.X, c.fontSize / 96.0, 1e-6);
        EXPECT_NEAR(picture->scale.Y, c.fontSize / 96.0, 1e-6);

        mark = d.events.Mark();
        // One undo takes back the effect and the moves together. Every record must then equal the
        // one read before the effect, without a rounding tolerance, so it has to come from the
        // history and not from moving the shapes backwards.
        d.Undo().Undo();
        EXPECT_EQ(d.events.Since(mark, 3, "shape").size(), 3u);
        for (const ShapeInfo& record : before)
            EXPECT_TRUE(*d.Drawer().GetShape(record->id, -1) == *record) << record->id;
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
