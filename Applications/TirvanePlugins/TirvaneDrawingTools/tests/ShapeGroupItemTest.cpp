// The group of shapes: its members laid out on their frame positions, its bounds from (0, 0), the close
// button that stays upright while the grip turns with the group, turning by the record's angle, what a
// hidden state and unknown members do to the layout, and that it never changes size.
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupItem.h>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::ShapeGroupItem;

// A group of text members on a 1000 x 800 picture shown one to one.
struct GroupItemStage : ViewStage
{
    GroupItemStage()
        : ViewStage(QRectF(0, 0, 1000, 800), 1.0, QSize(1000, 800)), store(new ShapeStore(1000, 800))
    {
        StartRuntime();
        RegisterMemberItems();
    }
    // Runs before the store and the base's scene and view are destroyed, so the group is taken out
    // of a live scene and deleted while everything it refers to still exists.
    ~GroupItemStage()
    {
        if (group)
            scene.removeItem(group);
        delete group;
    }

    // Takes the centre as fractions of the picture: (0.25, 0.5) becomes (250, 400) in pixels.
    static DovizIded::ShapeInfo Member(std::int32_t id, double x, double y, double angle = 0.0)
    {
        return MakeRecord(id, QPointF(x * 1000, y * 800), QSizeF(1000, 800), angle);
    }
    // The group record of the members, centred on the given fractions.
    static DovizIded::GroupInfo Record(const std::vector<DovizIded::ShapeInfo>& members, double x = 0.5,
                                       double y = 0.5, double angle = 0.0)
    {
        DovizIded::GroupInfo record(DovizIded::IToolsId::Text);
        record.id = 7;
        record.position.x = x;
        record.position.y = y;
        record.position.angle = angle;
        record.stackOrder = 30;
        record.RenderingSettings().children = members;
        return record;
    }
    // Call it once per stage: the pointer is overwritten, and the destructor deletes only the
    // group held last.
    ShapeGroupItem& Make(const DovizIded::GroupInfo& record)
    {
        ISceneItem* item = ShapeGroupItem::Create(view, *store, DovizIded::ShapeInfo(record));
        group = dynamic_cast<ShapeGroupItem*>(item);
        scene.addItem(group);
        return *group;
    }
    // The tests index the result in the order of the record's children, so members[0] is the one
    // with id 0.
    std::vector<MemberItem*> Members() const
    {
        std::vector<MemberItem*> members;
        for (ISceneItem* item : group->GetItems(SceneItemType::MainItem))
            members.push_back(dynamic_cast<MemberItem*>(item));
        return members;
    }
    // Maps through all parent transforms, so the result includes the group's own rotation and
    // offset.
    static QPointF Centre(const QGraphicsItem* item)
    {
        return item->mapToScene(item->boundingRect().center());
    }

    SP<ShapeStore> store;
    ShapeGroupItem* group = nullptr;
};

// Uses non-fatal checks so that a failure in x does not hide one in y.
void ExpectPointNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(ShapeGroupItemTest, LaysTheMembersOnTheirFramePositions)
{
    GroupItemStage stage;
    ShapeGroupItem& group = stage.Make(
        GroupItemStage::Record({GroupItemStage::Member(0, 0.25, 0.5), GroupItemStage::Member(1, 0.75, 0.5)}));
    const std::vector<MemberItem*> members = stage.Members();
    ASSERT_EQ(members.size(), 2u);
    ExpectPointNear(GroupItemStage::Centre(members[0]), QPointF(250, 400));
    ExpectPointNear(GroupItemStage::Centre(members[1]), QPointF(750, 400));
    // Members of 100 x 60: the union spans 200 ... 800 and 370 ... 430.
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 600, 60));
    EXPECT_EQ(group.GetItems(SceneItemType::ResizeRotateGrip).size(), 1u);
    EXPECT_EQ(group.GetItems(SceneItemType::CloseButton).size(), 1u);
    // The grip only turns the group: a resize changes nothing.
    group.Resize(50.0, QPointF(0, 0));
    // Both overloads are tried, the one taking a number and the one taking a size, since either
    // could alter the bounds.
    group.Resize(QSizeF(40, 40), QPointF(300, 30));
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 600, 60));
    // The diagonal of a 20 x 20 square, about 28.28.
    EXPECT_DOUBLE_EQ(group.GetMetrics().minDiagonal(), 20.0 * std::sqrt(2.0));
}

TEST(ShapeGroupItemTest, TheCloseButtonStaysUprightWhileTheGripTurns)
{
    GroupItemStage stage;
    ShapeGroupItem& group = stage.Make(
        GroupItemStage::Record({GroupItemStage::Member(0, 0.25, 0.5), GroupItemStage::Member(1, 0.75, 0.5)}));
    group.SetActive(true);
    group.SetEnabled(true);
    QGraphicsItem* close = group.GetItem(SceneItemType::CloseButton)->ToGraphicsItem()->GetGraphics();
    QGraphicsItem* grip = group.GetItem(SceneItemType::ResizeRotateGrip)->ToGraphicsItem()->GetGraphics();
    group.Rotate(30.0);
    EXPECT_DOUBLE_EQ(group.rotation(), 30.0);
    EXPECT_NEAR(close->sceneTransform().map(QLineF(0, 0, 1, 0)).angle(), 0.0, 1e-6);
    // QLineF measures angles counter-clockwise while a positive item rotation turns clockwise on
    // screen, so a turn of 30 reads as 360 - 30 = 330.
    EXPECT_NEAR(grip->sceneTransform().map(QLineF(0, 0, 1, 0)).angle(), 330.0, 1e-6);
}

TEST(ShapeGroupItemTest, TurnsFromTheRecordsAngle)
{
    struct Case
    {
        double recordAngle;
        double delta;
        double expected;
    };
    // Sums past half a turn wrap: 170 + 20 = 190 becomes -170, and -170 - 20 = -190 becomes 170.
    // The last case shows that a value a hair over 180 is left alone instead of jumping to about
    // -180.
    const std::vector<Case> cases = {
        {170, 20, -170}, {-170, -20, 170}, {10, 30, 40}, {180.000005, 0, 180.000005}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordAngle);
        GroupItemStage stage;
        ShapeGroupItem& group = stage.Make(GroupItemStage::Record({GroupItemStage::Member(0, 0.5, 0.5)}));
        // Written straight into the settings, so the record and the item disagree on purpose. In
        // the third case, starting from the item's 5 would give 35, while starting from the
        // record's 10 gives the expected 40.
        group.GetSettings().position.angle = c.recordAngle;
        // The item's own rotation does not count.
        group.setRotation(5.0);
        group.Rotate(c.delta);
        EXPECT_NEAR(group.GetSettings().position.angle, c.expected, 1e-9);
        EXPECT_NEAR(group.rotation(), c.expected, 1e-9);
    }
}

TEST(ShapeGroupItemTest, SetupUpdatesKnownMembersAndKeepsAHiddenGroupsLayout)
{
    GroupItemStage stage;
    ShapeGroupItem& group = stage.Make(
        GroupItemStage::Record({GroupItemStage::Member(0, 0.25, 0.5), GroupItemStage::Member(1, 0.75, 0.5)}));
    const std::vector<MemberItem*> members = stage.Members();
    // Kept as a baseline because creating the group may already have set the members up; only the
    // difference matters below.
    const int setupsBefore = members[0]->setups;

    // Hidden: the members and the bounds stay as they were.
    DovizIded::GroupInfo hidden =
        GroupItemStage::Record({GroupItemStage::Member(0, 0.1, 0.1), GroupItemStage::Member(1, 0.9, 0.9)});
    // An unsaved record hides the group, and the new child positions in it must not reach the
    // members.
    hidden.saved = false;
    group.Setup(hidden);
    EXPECT_FALSE(group.isVisible());
    EXPECT_EQ(members[0]->setups, setupsBefore);
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 600, 60));

    // Shown again with one member moved and an id no member has: the unknown one is skipped.
    group.Setup(GroupItemStage::Record(
        {GroupItemStage::Member(0, 0.25, 0.25), GroupItemStage::Member(5, 0.5, 0.5)}, 0.5, 0.375));
    EXPECT_TRUE(group.isVisible());
    EXPECT_EQ(stage.Members().size(), 2u);
    // Exactly one more setup: the hidden record did not count, and the shown one reached this
    // member once.
    EXPECT_EQ(members[0]->setups, setupsBefore + 1);
    // Member 1 is absent from the new record, yet it is neither dropped nor given the unknown id
    // 5.
    EXPECT_EQ(members[1]->Settings().id, 1);
    ExpectPointNear(GroupItemStage::Centre(members[0]), QPointF(250, 200));
    ExpectPointNear(GroupItemStage::Centre(members[1]), QPointF(750, 400));
    // Member 0 now covers 200 ... 300 by 170 ... 230 and member 1 still covers 700 ... 800 by 370
    // ... 430, so the union is 600 x 260. Its middle is (500, 300), which is why the record is
    // centred on 0.5 and 0.375 (0.375 * 800 = 300).
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 600, 260));

    // Records of another kind are ignored.
    group.Setup(*GroupItemStage::Member(0, 0.1, 0.1));
    ExpectPointNear(GroupItemStage::Centre(members[0]), QPointF(250, 200));
}

TEST(ShapeGroupItemTest, ATurnedGroupKeepsItsMembersAroundItsCentre)
{
    GroupItemStage stage;
    ShapeGroupItem& group = stage.Make(GroupItemStage::Record(
        {GroupItemStage::Member(0, 0.25, 0.5), GroupItemStage::Member(1, 0.75, 0.5)}, 0.5, 0.5, 90.0));
    // The bounds are in the group's own coordinates, so the quarter turn does not swap width and
    // height.
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 600, 60));
    const std::vector<MemberItem*> members = stage.Members();
    // A quarter turn about (500, 400) takes (250, 400) to (500, 150).
    ExpectPointNear(GroupItemStage::Centre(members[0]), QPointF(500, 150));
    // The offset (250, 0) from the centre turns into (0, 250), which puts this member below the
    // centre.
    ExpectPointNear(GroupItemStage::Centre(members[1]), QPointF(500, 650));
}

TEST(ShapeGroupItemTest, CloseHidesAndCommitsTheGroupAsRemoved)
{
    GroupItemStage stage;
    ShapeGroupItem& group = stage.Make(GroupItemStage::Record({GroupItemStage::Member(0, 0.5, 0.5)}));
    int closed = 0;
    // With no receiver object given, the lambda runs directly inside the emit, so the count is up
    // to date as soon as Close returns.
    QObject::connect(&group, &TirvaneDrawingTools::ShapeGroupBase::itemClosed, [&] { ++closed; });
    group.Close();
    EXPECT_FALSE(group.isVisible());
    // Closing commits once; the record is sent with its saved flag cleared, which marks the
    // removal.
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.store->commits[0].call, "ApplyShape");
    EXPECT_FALSE(stage.store->commits[0].records[0]->saved);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
