// The shape tool: which presses select, deselect, hand the selection to another tool or join; the arrow
// keys and their one commit; the core's shape events and the selection they take or leave; hand mode and
// rendering; aligning; temporary frames; joining and splitting; and what a failing core call leaves.
#include "BusProbe.h"
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupItem.h>

#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::DrawingToolBaseShape;
using ShapeEvent = DovizIded::IDrawerEventHandler::DrawerEventShapeItem;
using Log = std::vector<std::string>;

// A view at a fixed 100 percent whose scaling calls do nothing. Only the drag mode has a real
// effect, because the hand mode test switches it.
class ScalableTestView : public QGraphicsView, public IScalableView
{
public:
    void ScaleToFit(bool) override {}
    void ScaleToPercent(double) override {}
    double GetCurrentScalePercent() const override { return 100.0; }
    int CanScale() const override { return 0; }
    bool SetRestrictionForScale(ScalePolicy, double) override { return false; }
    double GetRestrictionForScale(ScalePolicy) const override { return 0.0; }
    void SetScaleStep(double) override {}
    double GetScaleStep() const override { return 1.0; }
    void SetDragMode(bool on) override
    {
        setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    }
    void EnableDragTip(bool) override {}
    // The interface asks for a non-const pointer from a const method, which is why the emitter is
    // mutable.
    ScalableViewEmitter* GetEmitter() const override { return &emitter; }
    QRectF GetSceneRect() const override { return sceneRect(); }
    QRect GetViewRect() const override { return rect(); }
    void HandleWheelEvent(QWheelEvent*) override {}

    mutable ScalableViewEmitter emitter;
};

// The store with a history when a test closes steps: each step keeps the records the store held then.
class ToolStore : public ShapeStore
{
public:
    using ShapeStore::ShapeStore;
    // The store names the text tool as current throughout, the same tool ID that TextShapeTool
    // passes to its base.
    Value GetCurrentToolID() const override { return DovizIded::IToolsId::Text; }

    // Closes a history step by cloning every stored record, so that a later Keep or edit leaves
    // the closed steps as they were. Call it after the change that the step is to contain.
    void CloseStep()
    {
        std::map<std::int32_t, DovizIded::ShapeInfo> copies;
        for (const auto& entry : stored)
            copies[entry.first] = entry.second.Clone();
        steps.push_back(copies);
    }
    // The index of the last closed step: three closed steps give 2. With no steps it is 0, the
    // same value as after the first one, so GetShape also looks at whether the history is empty.
    int GetCurrentPosition() const override { return steps.empty() ? 0 : static_cast<int>(steps.size()) - 1; }
    DovizIded::ShapeInfo GetShape(std::int32_t id, int step) const override
    {
        // A negative step, or a store without history, is answered from the live records. Past
        // this point a step beyond the last closed one makes at() throw std::out_of_range, while
        // an id missing from a valid step yields an empty ShapeInfo.
        if (step < 0 || steps.empty())
            return ShapeStore::GetShape(id, step);
        const auto& records = steps.at(static_cast<std::size_t>(step));
        const auto found = records.find(id);
        return found == records.end() ? DovizIded::ShapeInfo() : found->second.Clone();
    }

private:
    std::vector<std::map<std::int32_t, DovizIded::ShapeInfo>> steps;
};

// A text tool: its texts are member groups, its groups of texts shape group items.
class TextShapeTool : public DrawingToolBaseShape
{
public:
    TextShapeTool(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingToolBaseShape(view, drawer, DovizIded::IToolsId::Text)
    {
    }
    using DrawingToolBaseShape::HandleChangeShapeItemInternal;
    using DrawingToolBaseShape::HandleFrameTemporaryInternal;
    // Sets the option bits inherited from the base tool, which decide what a press on empty space
    // or on another tool's item does to the selection.
    void SetPressOptions(std::uint8_t options) { pressOptions = options; }
    void updateCursor() override {}

protected:
    ISceneItem* CreateItem(const DovizIded::ShapeInfo& record) override
    {
        // Text records become MemberGroup items, which Group() relies on in its cast. Other types
        // go to the base, which makes a ShapeGroupItem of a group record, as the splitting test
        // checks.
        if (record->GetShapeType() == DovizIded::ShapeTypeText)
            return new MemberGroup(m_view, *m_drawer, *record);
        return DrawingToolBaseShape::CreateItem(record);
    }
};

// A 1000 x 500 picture shown one to one, the tool on it (active) and what it says.
struct ShapeToolStage
{
    ShapeToolStage() : store(new ToolStore(1000, 500))
    {
        StartRuntime();
        RegisterMemberItems();
        scene.setSceneRect(0, 0, 1000, 500);
        // The view is as large as the scene rectangle and has no frame or scroll bars to take
        // space from the viewport. One scene unit is therefore one viewport pixel, and the tests
        // can write positions in pixels of the picture.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setScene(&scene);
        view.resize(1000, 500);
        tool = SP<TextShapeTool>(new TextShapeTool(view, store));
        // The signals are logged as short strings in the order they arrive, so a test can compare
        // both content and order. The handlers are connected before the tool is activated, so that
        // nothing it says from then on is lost.
        QObject::connect(tool.get(), &DrawingToolBaseShape::itemSelected,
                         [this](int id) { log.push_back("selected " + std::to_string(id)); });
        QObject::connect(tool.get(), &DrawingToolBaseShape::changeCurrentItem, [this](int owner, int id) {
            log.push_back("change " + std::to_string(owner) + " " + std::to_string(id));
        });
        QObject::connect(tool.get(), &DrawingToolBaseShape::emulateUserClick,
                         [this](int owner, int) { log.push_back("activate " + std::to_string(owner)); });
        tool->setActive(true);
    }

    // The event of a change that the document holds.
    void Event(const DovizIded::ShapeInfo& record, int kind = DovizIded::IDrawerEventHandler::ShapeChanged)
    {
        // The record is in the store before the tool hears of it, as the tool may read the
        // document while it handles the event. LateEvent skips this step, which lets a test
        // deliver an event that the store has already moved past.
        store->Keep(*record);
        LateEvent(record, kind);
    }
    // The event of a change, reaching the tool whatever the document holds by now.
    void LateEvent(const DovizIded::ShapeInfo& record,
                   int kind = DovizIded::IDrawerEventHandler::ShapeChanged)
    {
        ShapeEvent event;
        // The event carries its own clone, so the tool cannot change the caller's record through
        // it, and a test can send the same record again.
        event.shapeInfo = record.Clone();
        event.changeKind = kind;
        tool->HandleChangeShapeItemInternal(event);
    }
    // A text of the tool centred on a point, added by the core.
    MemberGroup& Add(std::int32_t id, const QPointF& centre, double stackOrder = 20.0)
    {
        // MakeRecord turns the pixel centre into fractions of the picture: (200, 200) in 1000 x
        // 500 is stored as 0.2 and 0.4. The added text also becomes the current item, so the order
        // of Add calls decides which text a test starts with.
        DovizIded::ShapeInfo record = MakeRecord(id, centre, QSizeF(1000, 500), 0.0, stackOrder);
        store->Keep(*record);
        Event(record, DovizIded::IDrawerEventHandler::ShapeAdded);
        return Group(id);
    }
    // The id must belong to a text that the tool shows. An item of another class makes the
    // reference cast throw std::bad_cast.
    MemberGroup& Group(std::int32_t id) const { return dynamic_cast<MemberGroup&>(*tool->GetItem(id)); }
    bool Press(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The point is given in scene coordinates and mapped to the view, as a real mouse event
        // would carry it.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(view.mapFromScene(at)), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        return tool->HandleMousePressEvent(&event);
    }
    bool Key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        // autoRepeat marks the releases that Qt sends while a key is held down, as against the one
        // sent when it is let go.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        return type == QEvent::KeyPress ? tool->HandleKeyPressEvent(&event)
                                        : tool->HandleKeyReleaseEvent(&event);
    }
    const std::vector<ShapeStore::Commit>& Commits() const { return store->commits; }

    QGraphicsScene scene;
    ScalableTestView view;
    SP<ToolStore> store;
    SP<TextShapeTool> tool;
    Log log;
};

TEST(DrawingToolBaseShapeTest, PressesSelectDeselectAndHandOver)
{
    struct Case
    {
        const char* name;
        QPointF at;
        Qt::KeyboardModifiers modifiers;
        std::uint8_t options;
        // What the handler returns. A plain press is not consumed even when it changes the
        // selection; the control press is.
        bool consumed;
        Log log;
        std::int32_t current;  // -1 for none
    };
    // Text 1 at (200, 200) is current; text 2 at (600, 200); another tool's text 9 at (800, 400).
    const std::vector<Case> cases = {
        {"own current item", {200, 200}, Qt::NoModifier, 0, false, {}, 1},
        {"another own item", {600, 200}, Qt::NoModifier, 0, false, {"selected 2"}, 2},
        {"empty space", {400, 450}, Qt::NoModifier, 0, false, {"selected -1"}, -1},
        {"empty space, selection kept",
         {400, 450},
         Qt::NoModifier,
         DrawingToolBaseShape::KeepSelectionOnEmptyPress,
         false,
         {},
         1},
        {"another tool's item", {800, 400}, Qt::NoModifier, 0, false, {"selected -1", "change 5 9"}, -1},
        {"another tool's item, ignored",
         {800, 400},
         Qt::NoModifier,
         DrawingToolBaseShape::IgnoreForeignItemPress,
         false,
         {},
         1},
        {"control on the current item", {200, 200}, Qt::ControlModifier, 0, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        // Text 2 goes in first, so that text 1, added last, is the current one.
        stage.Add(2, QPointF(600, 200));
        stage.Add(1, QPointF(200, 200));
        // A text of the copy-and-paste tool lies on the same scene.
        DovizIded::ShapeInfo foreign = MakeRecord(9, QPointF(800, 400), QSizeF(1000, 500));
        foreign->SetCurrentTool(DovizIded::IToolsId::CopyPaste);
        // The item lives on this stack frame, but addItem makes the scene its owner. It is taken
        // off the scene again at the end of the loop body, before either of them is destroyed.
        MemberGroup other(stage.view, *stage.store, *foreign);
        stage.scene.addItem(&other);
        stage.tool->SetPressOptions(c.options);
        // Drops the selections logged while the texts were added, leaving just what the press
        // causes.
        stage.log.clear();

        EXPECT_EQ(stage.Press(c.at, c.modifiers), c.consumed);
        EXPECT_EQ(stage.log, c.log);
        ISceneItem* current = stage.tool->GetCurrentItem();
        EXPECT_EQ(current ? current->ToShapeGroup()->GetSettings().id : -1, c.current);
        if (c.current == 2) {
            // Only the new item shows its handles. The previous one, as the document holds it, is not
            // sent again: the core would report it back as changed and make it current again.
            EXPECT_TRUE(stage.Commits().empty());
            // Enabled stands for showing the handles: the choice moves from text 1 to text 2, and
            // at no time do both keep them.
            EXPECT_FALSE(stage.Group(1).IsEnabled());
            EXPECT_TRUE(stage.Group(2).IsEnabled());
        } else {
            EXPECT_TRUE(stage.Commits().empty());
        }
        stage.scene.removeItem(&other);
    }
}

TEST(DrawingToolBaseShapeTest, APressCommitsThePreviousItemsPreviewedChange)
{
    ShapeToolStage stage;
    stage.Add(2, QPointF(600, 200));
    stage.Add(1, QPointF(200, 200));
    // Text 1 is current; a panel previews a move of it, which the document does not hold yet.
    stage.tool->OnItemPreview(MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500)));
    EXPECT_TRUE(stage.Commits().empty());
    stage.Press(QPointF(600, 200));
    ASSERT_EQ(stage.Commits().size(), 1u);
    ASSERT_EQ(stage.Commits()[0].records.size(), 1u);
    // The commit carries text 1, the item being left, and not the one just pressed.
    EXPECT_EQ(stage.Commits()[0].records[0]->id, 1);
    EXPECT_NEAR(stage.Commits()[0].records[0]->position.x, 0.3, 1e-12);
    EXPECT_EQ(stage.tool->GetCurrentItem(), &stage.Group(2));
}

// An edited record reaches the item of its own shape, whichever item is current: text 1 typed into while
// text 2 is current changes text 1 alone, and a record of a shape the tool does not show changes nothing.
TEST(DrawingToolBaseShapeTest, AnEditedRecordReachesTheItemOfItsShape)
{
    // Both entry points find their item by the id in the record. They differ in that a state
    // change also commits, while a preview does not.
    struct Case
    {
        const char* name;
        bool commit;
    };
    for (const Case& c : {Case{"state change", true}, Case{"preview", false}}) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        stage.Add(1, QPointF(200, 200));
        MemberGroup& second = stage.Add(2, QPointF(600, 200));
        ASSERT_EQ(stage.tool->GetCurrentItem(), &second);
        const auto send = [&](const DovizIded::ShapeInfo& record) {
            if (c.commit)
                stage.tool->OnItemStateChanged(record);
            else
                stage.tool->OnItemPreview(record);
        };

        // Text 2 is current here. Had the record gone to the current item, text 2 would have taken
        // id 1 and the position 0.3.
        send(MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500)));
        EXPECT_NEAR(stage.Group(1).GetSettings().position.x, 0.3, 1e-12);
        EXPECT_EQ(second.GetSettings().id, 2);
        EXPECT_NEAR(second.GetSettings().position.x, 0.6, 1e-12);
        ASSERT_EQ(stage.Commits().size(), c.commit ? 1u : 0u);
        if (c.commit)
            EXPECT_EQ(stage.Commits()[0].records[0]->id, 1);

        // No item has id 7. The record neither creates one nor reaches the current item, and it
        // adds no commit, so the count stays at what the first record left.
        send(MakeRecord(7, QPointF(900, 400), QSizeF(1000, 500)));
        EXPECT_EQ(stage.tool->GetItems().size(), 2u);
        EXPECT_EQ(second.GetSettings().id, 2);
        EXPECT_NEAR(second.GetSettings().position.x, 0.6, 1e-12);
        EXPECT_EQ(stage.Commits().size(), c.commit ? 1u : 0u);
        EXPECT_EQ(stage.tool->GetCurrentItem(), &second);
    }
}

TEST(DrawingToolBaseShapeTest, ControlPressWithoutACurrentItemJoinsNothing)
{
    ShapeToolStage stage;
    stage.Add(1, QPointF(200, 200));
    stage.tool->OnResetSelection();
    // The press is consumed although there is no partner to join with. Consuming it and sending
    // something are separate matters.
    EXPECT_TRUE(stage.Press(QPointF(200, 200), Qt::ControlModifier));
    EXPECT_TRUE(stage.Commits().empty());
}

TEST(DrawingToolBaseShapeTest, ArrowKeysCommitOneShiftOnRelease)
{
    // Each arrow press moves the item by one pixel on the view, and the sum goes out on release.
    // Up, left, up adds up to (-1, -2); down and up cancel out, so there is nothing to send.
    struct Case
    {
        const char* name;
        std::vector<int> presses;
        bool autoRepeatRelease;
        std::size_t commits;
        QPointF shift;  // in pixels
    };
    const std::vector<Case> cases = {
        {"three right", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, false, 1, {3, 0}},
        {"up and left", {Qt::Key_Up, Qt::Key_Left, Qt::Key_Up}, false, 1, {-1, -2}},
        {"nothing pressed", {}, false, 0, {}},
        {"there and back", {Qt::Key_Down, Qt::Key_Up}, false, 0, {}},
        {"auto-repeated release", {Qt::Key_Right}, true, 0, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        MemberGroup& group = stage.Add(1, QPointF(200, 200));
        const QPointF before = group.pos();
        for (int key : c.presses)
            EXPECT_TRUE(stage.Key(QEvent::KeyPress, key));
        // The shift is visible on the view before any commit. In the auto-repeat case it stays
        // there uncommitted, because that release does not count as the end of the move.
        EXPECT_EQ(group.pos() - before, c.shift);
        // The right key is released in every case, even where it was never pressed, so the commit
        // does not depend on which arrow key is let go. The handler returns true just when it
        // commits.
        EXPECT_EQ(stage.Key(QEvent::KeyRelease, Qt::Key_Right, c.autoRepeatRelease), c.commits == 1);
        ASSERT_EQ(stage.Commits().size(), c.commits);
        if (!c.commits)
            continue;
        EXPECT_EQ(stage.Commits()[0].call, "ApplyShape");
        const DovizIded::ShapeInfo& record = stage.Commits()[0].records[0];
        // Pixels become fractions of each side: three to the right is 0.2 + 3/1000 = 0.203, and
        // two up is 0.4 - 2/500 = 0.396.
        EXPECT_NEAR(record->position.x, 0.2 + c.shift.x() / 1000.0, 1e-12);
        EXPECT_NEAR(record->position.y, 0.4 + c.shift.y() / 500.0, 1e-12);
        EXPECT_FALSE(record->position.flag);
    }
}

TEST(DrawingToolBaseShapeTest, ShapeEventsUpdateAddOrLeaveTheItems)
{
    ShapeToolStage stage;
    stage.Add(1, QPointF(200, 200));
    MemberGroup& second = stage.Add(2, QPointF(600, 200));
    // A text added by the core is selected at once, so text 2 is current when the cases below
    // begin.
    EXPECT_EQ(stage.log, (Log{"selected 1", "selected 2"}));
    stage.log.clear();

    // Another tool's record and an unsaved record without an item change nothing.
    DovizIded::ShapeInfo foreign = MakeRecord(3, QPointF(100, 100), QSizeF(1000, 500));
    foreign->SetCurrentTool(DovizIded::IToolsId::Collage);
    stage.Event(foreign, DovizIded::IDrawerEventHandler::ShapeAdded);
    DovizIded::ShapeInfo removed = MakeRecord(4, QPointF(100, 100), QSizeF(1000, 500));
    // An unsaved record stands for a removed shape. With no item to remove, it must not create
    // one, even though the event kind says that it was added.
    removed->saved = false;
    stage.Event(removed, DovizIded::IDrawerEventHandler::ShapeAdded);
    EXPECT_EQ(stage.tool->GetItems().size(), 2u);
    EXPECT_TRUE(stage.log.empty());

    // The change role and the event kind together decide about the selection. Role 2 leaves it
    // alone on an ordinary change but takes it on an undo; role 1 takes it on an ordinary change.
    struct Case
    {
        const char* name;
        int changeRole;
        int kind;
        bool takesSelection;
    };
    const std::vector<Case> cases = {
        {"moved along", 2, DovizIded::IDrawerEventHandler::ShapeChanged, false},
        {"moved along, undone", 2, DovizIded::IDrawerEventHandler::ShapeUndo, true},
        {"changed by the user", 1, DovizIded::IDrawerEventHandler::ShapeChanged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes text 2 current again before each case, since an earlier case may have moved the
        // selection to text 1. What this logs is cleared, so that the log shows the event's own
        // effect.
        stage.tool->OnCurrentItemChanged(DovizIded::IToolsId::Text, 2);
        stage.tool->setActive(true);
        stage.log.clear();
        DovizIded::ShapeInfo changed = MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500));
        changed->changeRole = c.changeRole;
        stage.Event(changed, c.kind);
        EXPECT_NEAR(stage.Group(1).GetSettings().position.x, 0.3, 1e-12);
        // The item keeps 0 whatever role the event carried: the role describes one change and must
        // not be sent along with the next commit.
        EXPECT_EQ(stage.Group(1).GetSettings().changeRole, 0);
        EXPECT_EQ(stage.tool->GetCurrentItem() == &stage.Group(1), c.takesSelection);
        EXPECT_EQ(stage.log, c.takesSelection ? Log{"selected 1"} : Log{});
        EXPECT_EQ(second.IsEnabled(), !c.takesSelection);
    }

    // A removed shape clears the selection.
    stage.log.clear();
    DovizIded::ShapeInfo gone = MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500));
    // The same kind of record as above, but now for a shape that has an item: the selection ends
    // in -1 and does not pass to text 2.
    gone->saved = false;
    stage.Event(gone);
    EXPECT_EQ(stage.tool->GetCurrentItem(), nullptr);
    EXPECT_EQ(stage.log, Log{"selected -1"});
}

// Text 2 lies over text 1, is typed into, then dragged lower; the document's events of those changes reach
// the tool late, before or after the user presses text 1, where text 2 was. They never show text 2 back at
// its old place over text 1, and never take the choice away from text 1; a change made after the press
// does choose its text.
TEST(DrawingToolBaseShapeTest, LateEventsOfEarlierChangesNeitherMoveATextBackNorTakeTheChoice)
{
    struct Case
    {
        const char* name;
        bool pressFirst;
    };
    for (const Case& c : {Case{"events before the press", false}, Case{"events after the press", true}}) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        stage.Add(1, QPointF(200, 200));
        // Stack order 21 against the default 20 puts text 2 on top, at the same centre. While it
        // lies there, it hides text 1 from a press at (200, 200).
        MemberGroup& second = stage.Add(2, QPointF(200, 200), 21.0);
        // The history grows by one step per change: step 0 holds both texts as added, step 1 text
        // 2 typed into, step 2 text 2 dragged. The events of the last two changes are held back
        // and sent further down.
        stage.store->CloseStep();
        DovizIded::ShapeInfo typed = MakeRecord(2, QPointF(200, 200), QSizeF(1000, 500), 0.0, 21.0);
        typed->name = "typed";
        stage.store->Keep(*typed);
        stage.store->CloseStep();
        // The drag: the group is moved on the view and the document holds it moved.
        DovizIded::ShapeInfo dragged = MakeRecord(2, QPointF(200, 400), QSizeF(1000, 500), 0.0, 21.0);
        dragged->name = "typed";
        // Moves the item and commits the drag, so from here on both the view and the store have
        // text 2 at (200, 400).
        stage.tool->OnItemStateChanged(dragged);
        stage.store->CloseStep();
        ASSERT_EQ(stage.tool->GetCurrentItem(), &second);
        const std::size_t commitsBefore = stage.Commits().size();
        // Asks the tool which of its items is found at a point, the way a press there would meet
        // it.
        const auto at = [&](const QPointF& point) {
            return stage.tool->GetItemAtPos(stage.view.mapFromScene(point));
        };

        if (c.pressFirst)
            stage.Press(QPointF(200, 200));
        // This event still carries y = 200 of 500, that is 0.4, while the item and the document
        // are at 0.8. Taking its position would put text 2 back over text 1, and the hit test at
        // (200, 200) would find the wrong text.
        stage.LateEvent(typed);
        EXPECT_NEAR(second.GetSettings().position.y, 0.8, 1e-12);
        EXPECT_EQ(second.GetSettings().name, "typed");
        EXPECT_EQ(at(QPointF(200, 200)), &stage.Group(1));
        EXPECT_EQ(at(QPointF(200, 400)), &second);
        if (!c.pressFirst)
            stage.Press(QPointF(200, 200));
        // The event of the drag comes after the press in both variants. Its record agrees with
        // what the item shows, so the one thing it could upset is the choice of text 1.
        stage.LateEvent(dragged);
        EXPECT_NEAR(second.GetSettings().position.y, 0.8, 1e-12);
        EXPECT_EQ(stage.tool->GetCurrentItem(), &stage.Group(1));
        EXPECT_TRUE(stage.Group(1).IsEnabled());
        EXPECT_FALSE(second.IsEnabled());
        // Pressing text 1 sent nothing back: the document kept the drag.
        for (std::size_t i = commitsBefore; i < stage.Commits().size(); ++i)
            EXPECT_NE(stage.Commits()[i].records[0]->id, 2) << stage.Commits()[i].call;

        // A change newer than the press, with its own step in the history. It goes through the
        // same LateEvent call as the two before it, yet this one is applied and does choose text
        // 2.
        DovizIded::ShapeInfo renamed = dragged.Clone();
        renamed->name = "renamed";
        stage.store->Keep(*renamed);
        stage.store->CloseStep();
        stage.LateEvent(renamed);
        EXPECT_EQ(stage.tool->GetCurrentItem(), &second);
        EXPECT_EQ(second.GetSettings().name, "renamed");
    }
}

TEST(DrawingToolBaseShapeTest, SelectionByMessageActivatesTheToolOrReportsAnUnknownItem)
{
    ShapeToolStage stage;
    BusProbe probe;
    stage.Add(1, QPointF(200, 200));
    stage.Add(2, QPointF(600, 200));
    stage.log.clear();
    // Item 1 exists here, but the message names another tool, so the id is not even looked at: the
    // same number may belong to a shape of that tool.
    stage.tool->OnCurrentItemChanged(DovizIded::IToolsId::Collage, 1);
    EXPECT_TRUE(stage.log.empty());
    stage.tool->OnCurrentItemChanged(DovizIded::IToolsId::Text, 1);
    // The tool asks to be activated under its own ID, 9, and logs no "selected" entry for a choice
    // that came by message.
    EXPECT_EQ(stage.log, Log{"activate 9"});
    EXPECT_EQ(stage.tool->GetCurrentItem(), &stage.Group(1));

    stage.tool->OnCurrentItemChanged(DovizIded::IToolsId::Text, 42);
    ASSERT_EQ(probe.thrown.size(), 1u);
    // Only the first line of the report is compared; whatever follows a line break is cut off. The
    // failed lookup leaves the earlier selection in place.
    EXPECT_EQ(probe.thrown[0].substr(0, probe.thrown[0].find('\n')),
              "DrawingTool with toolID (9) must contain item with index 42");
    EXPECT_EQ(stage.tool->GetCurrentItem(), &stage.Group(1));
}

TEST(DrawingToolBaseShapeTest, HandModeAndRenderingSuspendTheItemsUntilBothEnd)
{
    struct Case
    {
        const char* name;
        bool toolActive;
        // The steps run in the order given, each switching one of the two states on or off. The
        // items come back when neither state is left, whichever ended last, and only for an active
        // tool.
        std::vector<std::pair<char, bool>> steps;  // 'h' hand mode, 'r' rendering
        bool restored;
    };
    const std::vector<Case> cases = {
        {"hand mode", true, {{'h', true}, {'h', false}}, true},
        {"rendering", true, {{'r', true}, {'r', false}}, true},
        {"rendering ends during hand mode", true, {{'h', true}, {'r', true}, {'r', false}}, false},
        {"both end", true, {{'h', true}, {'r', true}, {'r', false}, {'h', false}}, true},
        {"hand mode ends during rendering", true, {{'r', true}, {'h', true}, {'h', false}}, false},
        {"inactive tool", false, {{'h', true}, {'h', false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        MemberGroup& group = stage.Add(1, QPointF(200, 200));
        if (!c.toolActive)
            stage.tool->setActive(false);
        stage.log.clear();
        for (const auto& step : c.steps) {
            if (step.first == 'h') {
                // The view is switched before the tool is told, so that the view's drag mode
                // already agrees with the message when the tool reacts.
                stage.view.SetDragMode(step.second);
                stage.tool->OnDragModeActivated(step.second);
            } else {
                stage.tool->OnRenderingStarted(step.second);
            }
            // Each start leaves the item inactive, also when the other state has already suspended
            // it.
            if (step.second) {
                EXPECT_FALSE(group.IsActive());
            }
        }
        EXPECT_EQ(group.IsActive(), c.restored);
        EXPECT_EQ(group.IsEnabled(), c.restored);
        // Coming back announces the selection once, even after two overlapping states. An end that
        // restores nothing is silent.
        EXPECT_EQ(stage.log, c.restored ? Log{"selected 1"} : Log{});
    }
}

TEST(DrawingToolBaseShapeTest, AlignsTheCurrentShapeToThePicture)
{
    struct Case
    {
        const char* name;
        QPointF centre;
        DovizIded::AlignmentDirection direction;
        DovizIded::AlignmentValue value;
        // The store call that the alignment ends in. A shape already in place is sent as well, but
        // through ReapplyShape, so one commit is expected in every case.
        std::string call;
        // The centre that brings the item's edge to the picture's edge. For 100 x 60 in 1000 x
        // 500, left is 100/2 = 50, right is 1000 - 50 = 950 and bottom is 500 - 30 = 470. The
        // other coordinate keeps its value.
        QPointF committed;  // in pixels
    };
    // Member items are 100 x 60.
    const std::vector<Case> cases = {
        {"already centred",
         {500, 300},
         DovizIded::AlignmentHorizontal,
         DovizIded::AlignmentCentre,
         "ReapplyShape",
         {500, 300}},
        {"left edge",
         {500, 300},
         DovizIded::AlignmentHorizontal,
         DovizIded::AlignmentNear,
         "ApplyShape",
         {50, 300}},
        {"right edge",
         {200, 300},
         DovizIded::AlignmentHorizontal,
         DovizIded::AlignmentFar,
         "ApplyShape",
         {950, 300}},
        {"bottom edge",
         {200, 100},
         DovizIded::AlignmentVertical,
         DovizIded::AlignmentFar,
         "ApplyShape",
         {200, 470}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeToolStage stage;
        stage.Add(1, c.centre);
        stage.tool->OnSetShapeAlignment(c.direction, c.value);
        ASSERT_EQ(stage.Commits().size(), 1u);
        EXPECT_EQ(stage.Commits()[0].call, c.call);
        const DovizIded::ShapeInfo& record = stage.Commits()[0].records[0];
        // Whole-pixel bounds: one pixel wider than the item.
        EXPECT_NEAR(record->position.x * 1000, c.committed.x(), 1.0);
        EXPECT_NEAR(record->position.y * 500, c.committed.y(), 1.0);
    }
}

TEST(DrawingToolBaseShapeTest, TemporaryFramesSetTheItemsUpFromTheDocument)
{
    ShapeToolStage stage;
    MemberGroup& group = stage.Add(1, QPointF(500, 250));
    // Changes the document without an event, so the item still stands at x = 500. The temporary
    // frame alone has to bring it to 400.
    stage.store->Keep(*MakeRecord(1, QPointF(400, 250), QSizeF(1000, 500)));
    const int setups = group.setups;

    DovizIded::IDrawerEventHandler::DrawerEventFrameTemporary event;
    event.frame = SolidFrame(1000, 500);
    // The document's frame is the preview's.
    DovizIded::DocumentFrameInfo document;
    // Assigns just the FrameInfo part of the document's description from the preview frame; the
    // members that DocumentFrameInfo adds keep their defaults.
    static_cast<Conf::FrameInfo&>(document) = *event.frame->GetFrameInfo();
    stage.store->SetFrameInfo(document);
    stage.tool->HandleFrameTemporaryInternal(event);
    // One frame means one setup of the item, not several.
    EXPECT_EQ(group.setups, setups + 1);
    EXPECT_NEAR(group.GetSettings().position.x, 0.4, 1e-12);
    EXPECT_NEAR(group.mapToScene(group.boundingRect().center()).x(), 400, 1e-6);

    // A preview of half the width shows the middle of the document: the shape lies at 150 of 500.
    event.frame = SolidFrame(500, 500);
    // The document is still 1000 wide, so a centred preview of 500 leaves out (1000 - 500) / 2 =
    // 250 on the left, and 400 - 250 = 150.
    stage.tool->HandleFrameTemporaryInternal(event);
    EXPECT_NEAR(group.GetSettings().position.x, 150.0 / 500.0, 1e-9);

    // A scaled preview is the whole picture shown over it: nothing is cropped, the shape's record stays
    // at 400 of 1000.
    event.frame = SolidFrame(500, 250);
    event.scaled = true;
    stage.tool->HandleFrameTemporaryInternal(event);
    EXPECT_NEAR(group.GetSettings().position.x, 0.4, 1e-12);
}

TEST(DrawingToolBaseShapeTest, JoiningSendsTheMembersThenTheGroup)
{
    ShapeToolStage stage;
    // Text 2 has the higher stack order and is added first, so text 1 is current. The order of the
    // joined members can then be traced to the stack order.
    stage.Add(2, QPointF(600, 200), 40.0);
    stage.Add(1, QPointF(200, 200), 30.0);
    stage.log.clear();
    // Control-press on 2 with 1 current: 1 has the lower stack order and stays first.
    EXPECT_TRUE(stage.Press(QPointF(600, 200), Qt::ControlModifier));
    ASSERT_EQ(stage.Commits().size(), 1u);
    const auto& commit = stage.Commits()[0];
    EXPECT_EQ(commit.call, "ApplyShapes");
    // Two members and the new group travel in one commit, the members first. They are marked
    // unsaved, which takes them out as shapes of their own, and their stack orders are renumbered
    // to 0 and 1.
    ASSERT_EQ(commit.records.size(), 3u);
    EXPECT_EQ(commit.records[0]->id, 1);
    EXPECT_EQ(commit.records[1]->id, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(commit.records[i]->saved);
        EXPECT_DOUBLE_EQ(commit.records[i]->stackOrder, i);
    }
    const DovizIded::ShapeInfo& group = commit.records[2];
    ASSERT_EQ(group->GetShapeType(), DovizIded::ShapeTypeGroup);
    const auto& children = group->ToGroupInfo().RenderingSettings().children;
    ASSERT_EQ(children.size(), 2u);
    // Inside the group the children are numbered by their place, so the ids 1 and 2 become 0 and
    // 1. Their positions remain fractions of the whole picture: 200/1000 is still 0.2.
    EXPECT_EQ(children[0]->id, 0);
    EXPECT_EQ(children[1]->id, 1);
    EXPECT_NEAR(children[0]->position.x, 0.2, 1e-12);
    // The members' union spans 150 ... 650 and 170 ... 230.
    EXPECT_NEAR(group->position.x * 1000, 400, 1e-9);
    EXPECT_NEAR(group->position.y * 500, 200, 1e-9);
    EXPECT_EQ(group->GetCurrentToolID(), DovizIded::IToolsId::Text);
}

TEST(DrawingToolBaseShapeTest, SplittingSendsTheGroupThenNewMembersInFrameCoordinates)
{
    ShapeToolStage stage;
    DovizIded::GroupInfo record(DovizIded::IToolsId::Text);
    record.id = 5;
    record.position.x = 0.5;
    record.position.y = 0.5;
    record.position.angle = 90.0;
    // The children are stored as they lie before the group's turn; the angle of 90 degrees is kept
    // on the group alone.
    record.RenderingSettings().children = {MakeRecord(0, QPointF(300, 250), QSizeF(1000, 500)),
                                           MakeRecord(1, QPointF(700, 250), QSizeF(1000, 500))};
    stage.Event(DovizIded::ShapeInfo(record), DovizIded::IDrawerEventHandler::ShapeAdded);
    ASSERT_NE(dynamic_cast<TirvaneDrawingTools::ShapeGroupItem*>(stage.tool->GetItem(5)), nullptr);

    // No shape has id 6, so the request is dropped without a commit. The next call names the group
    // itself.
    stage.tool->OnSplitShapeGroup(6);
    EXPECT_TRUE(stage.Commits().empty());
    stage.tool->OnSplitShapeGroup(5);
    ASSERT_EQ(stage.Commits().size(), 1u);
    const auto& records = stage.Commits()[0].records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->id, 5);
    EXPECT_FALSE(records[0]->saved);
    // A quarter turn about (500, 250): (300, 250) goes to (500, 50), (700, 250) to (500, 450).
    const std::vector<QPointF> expected = {{500, 50}, {500, 450}};
    for (int i = 0; i < 2; ++i) {
        // The members come back as new shapes with id -1 in place of their numbers within the
        // group, 0 and 1.
        EXPECT_EQ(records[i + 1]->id, -1);
        EXPECT_NEAR(records[i + 1]->position.x * 1000, expected[i].x(), 1e-9);
        EXPECT_NEAR(records[i + 1]->position.y * 500, expected[i].y(), 1e-9);
        // The group's turn is handed down: 0 degrees of its own plus the group's 90. Without it
        // the texts would stand upright at turned positions.
        EXPECT_NEAR(records[i + 1]->position.angle, 90.0, 1e-12);
    }
}

TEST(DrawingToolBaseShapeTest, BusMessagesAndTheSplitEntryReachTheTool)
{
    ShapeToolStage stage;
    BusProbe probe;
    MemberGroup& group = stage.Add(1, QPointF(500, 300));
    // Sent over the bus and not by calling the tool, so this checks the connection. The text is
    // already centred at x = 500, which is why ReapplyShape is expected.
    emit probe.setShapeAlignment(DovizIded::AlignmentHorizontal, DovizIded::AlignmentCentre);
    ASSERT_EQ(stage.Commits().size(), 1u);
    EXPECT_EQ(stage.Commits()[0].call, "ReapplyShape");

    emit probe.renderingStarted(true);
    EXPECT_FALSE(group.IsActive());
    emit probe.renderingStarted(false);
    EXPECT_TRUE(group.IsEnabled());

    DovizIded::GroupInfo record(DovizIded::IToolsId::Text);
    record.id = 5;
    // One child is enough here, since the test is about the way from the menu entry to the tool
    // and not about the members' coordinates.
    record.RenderingSettings().children = {MakeRecord(0, QPointF(300, 250), QSizeF(1000, 500))};
    stage.Event(DovizIded::ShapeInfo(record), DovizIded::IDrawerEventHandler::ShapeAdded);
    auto* split = dynamic_cast<TirvaneDrawingTools::ShapeGroupBase*>(stage.tool->GetItem(5));
    ASSERT_NE(split, nullptr);
    // The menu is used on a group that is enabled, which it is because the added shape has just
    // become current.
    ASSERT_TRUE(split->IsEnabled());
    split->HandleContextMenu(split->MenuAction(StackOrderAction::Split), QPoint());
    // The alignment above was the first commit and the split is the second; rendering on and off
    // sent nothing. The two records are the removed group and its single member.
    ASSERT_EQ(stage.Commits().size(), 2u);
    EXPECT_EQ(stage.Commits()[1].call, "ApplyShapes");
    EXPECT_EQ(stage.Commits()[1].records.size(), 2u);
}

TEST(DrawingToolBaseShapeTest, AFailedMoveIsReportedAndTheItemShowsTheDocument)
{
    ShapeToolStage stage;
    BusProbe probe;
    MemberGroup& group = stage.Add(1, QPointF(200, 200));
    const QPointF before = group.pos();
    stage.Key(QEvent::KeyPress, Qt::Key_Right);
    // Set after the key press, which only moves the item on the view. The failure therefore hits
    // the commit made on release.
    stage.store->failNext = true;
    // The release is still consumed and the exception does not leave the handler; it arrives as
    // one report on the bus.
    EXPECT_TRUE(stage.Key(QEvent::KeyRelease, Qt::Key_Right));
    ASSERT_EQ(probe.thrown.size(), 1u);
    // The item returns to the document's 0.2, and its place on the view goes back with it. A pixel
    // left over would show a move that the store never took.
    EXPECT_NEAR(group.GetSettings().position.x, 0.2, 1e-12);
    EXPECT_EQ(group.pos(), before);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
