// The pixmap group: its scale and the "Reset size" entry, turning within [-180, 180), proportional and
// side resizing about the fixed corner or side, the limit on growing, the size magnet's directions and
// the corner grip's snapping and minimum on a real group.
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/PixmapGroupItemBase.h>
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>
#include <TirvaneDrawingTools/SceneItems/ShapeProvider.h>

#include <gtest/gtest.h>

#include <QAction>

#include <cmath>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::PixmapGroupItemBase;
using TirvaneDrawingTools::PixmapItem;
using TirvaneDrawingTools::ResizeRotate;

// Supplies the group with the bounds of its one pixmap item, taken with the item's transform
// applied so that they follow the current scale.
class PixmapGroupProvider : public TirvaneDrawingTools::ShapeProvider
{
public:
    using ShapeProvider::ShapeProvider;
    QRectF GetItemBoundingRect() const override { return m_item->GetTransformedBoundingRect(); }
};

// A pasted picture of a given size on the edited record.
class PastedPicture : public PixmapGroupItemBase
{
public:
    // The record is cloned, so edits change the group's own copy and not the caller's. The steps
    // depend on each other: the pixmap item must exist before the provider that measures it, and
    // the base is given pointers into the clone before the record's scale is applied at the end.
    PastedPicture(QGraphicsView& view, DovizIded::IDovizIdedDrawer& drawer,
                  const DovizIded::ShapeInfo& record, const QSize& size)
        : PixmapGroupItemBase(view, drawer, nullptr), m_record(record.Clone())
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::darkCyan);
        item = new PixmapItem(this, pixmap);
        AddItem(SceneItemType::MainItem, item);
        m_provider = std::make_unique<PixmapGroupProvider>(item);
        SetShapeProvider(m_provider.get());
        SetInfoBase(m_record.GetImpl().get());
        SetInfoScale(&m_record->scale);
        view.scene()->addItem(this);
        SetScaleImpl(m_record->scale);
    }
    ~PastedPicture() override
    {
        // The item leaves the scene while it is still a complete PastedPicture, before the base
        // destructors run. A scene deletes the items it still holds, and this one belongs to its
        // test stage.
        if (scene())
            scene()->removeItem(this);
    }

    void Setup(const DovizIded::ShapeInfoBase& record) override { *m_record = record; }
    const DovizIded::ShapeInfoBase& GetSettings() const override { return *m_record; }
    DovizIded::ShapeInfoBase& GetSettings() override { return *m_record; }
    void ScaleChanged() override { ++scaleChanges; }

    QRectF SceneBounds() const { return mapToScene(boundingRect()).boundingRect(); }
    // The result is null when the grip at this index is not a ResizeRotate. Index 3 is the grip
    // the tests below drag away from the top-left corner.
    ResizeRotate* Corner(int index)
    {
        return dynamic_cast<ResizeRotate*>(GetItems(SceneItemType::CornerResizer).at(index));
    }

    PixmapItem* item = nullptr;
    int scaleChanges = 0;

private:
    DovizIded::ShapeInfo m_record;
    std::unique_ptr<PixmapGroupProvider> m_provider;
};

// A 1000 x 500 picture shown one to one with a 200 x 100 pasted picture centred on (500, 250).
struct PixmapGroupStage : ViewStage
{
    // At scale 1 the pasted picture covers x 400 to 600 and y 200 to 300 of the scene. The tests
    // below count on these numbers.
    explicit PixmapGroupStage(double scaleX = 1.0, double scaleY = 1.0, double angle = 0.0)
        : ViewStage(QRectF(0, 0, 1000, 500), 1.0, QSize(1000, 500)), store(new ShapeStore(1000, 500))
    {
        StartRuntime();
        DovizIded::ShapeInfo record = MakeRecord(3, QPointF(500, 250), QSizeF(1000, 500), angle);
        record->scale = DovizIded::ScaleType(scaleX, scaleY);
        group = std::make_unique<PastedPicture>(view, *store, record, QSize(200, 100));
        group->SetActive(true);
        group->SetEnabled(true);
    }

    // The group is built with a reference to the store, so the store is declared first and is
    // released after the group.
    SP<ShapeStore> store;
    std::unique_ptr<PastedPicture> group;
};

TEST(PixmapGroupItemBaseTest, ResetSizeIsOfferedOnlyAwayFromOneToOne)
{
    PixmapGroupStage stage;
    QAction* reset = stage.group->ResetSizeAction();
    ASSERT_NE(reset, nullptr);
    // The menu holds the entry alone, without the stacking entries.
    const QList<QAction*> actions = stage.group->ContextMenu().actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "Reset size");
    EXPECT_EQ(stage.group->SceneBounds(), QRectF(400, 200, 200, 100));

    struct Case
    {
        double x;
        double y;
        bool offered;
    };
    // One axis away from 1 is enough to offer the entry, as in (1.0, 2.0), while a difference of
    // 0.000005 still counts as one to one.
    const std::vector<Case> cases = {
        {0.5, 0.5, true}, {1.0, 2.0, true}, {1.000005, 0.999995, false}, {2.0, 2.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        stage.group->SetScaleImpl(DovizIded::ScaleType(c.x, c.y));
        EXPECT_EQ(reset->isEnabled(), c.offered);
        EXPECT_DOUBLE_EQ(stage.group->GetScale().X, c.x);
        // The centre stays on the record's position.
        EXPECT_EQ(stage.group->SceneBounds().center(), QPointF(500, 250));
    }
    // The count is taken here because scale changes before this point may already have raised it.
    // The last case left the scale at 2.0, so the entry is enabled; QAction ignores a trigger
    // while it is disabled.
    const int changes = stage.group->scaleChanges;
    reset->trigger();
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(stage.group->scaleChanges, changes + 1);
    EXPECT_EQ(stage.group->SceneBounds(), QRectF(400, 200, 200, 100));
    // A single commit also shows that the SetScaleImpl calls in the loop committed nothing.
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_DOUBLE_EQ(stage.store->commits[0].records[0]->scale.X, 1.0);
}

TEST(PixmapGroupItemBaseTest, TurnsWithinAHalfTurnEitherWay)
{
    struct Case
    {
        double angle;
        double delta;
        double expected;
    };
    // 170 + 20 gives 190, which becomes -170. A sum of 180.000005 is left alone, so the upper end
    // has a small tolerance. -90 - 450 gives -540, which one full turn brings to -180.
    const std::vector<Case> cases = {
        {170, 20, -170}, {-170, -20, 170}, {30, 15, 45}, {180, 0.000005, 180.000005}, {-90, -450, 180 - 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle + c.delta);
        PixmapGroupStage stage(1.0, 1.0, c.angle);
        stage.group->Rotate(c.delta);
        EXPECT_NEAR(stage.group->GetRotation(), c.expected, 1e-9);
        // The angle is kept by the group and also by the graphics item that draws it, and the two
        // must agree after a turn.
        EXPECT_NEAR(stage.group->rotation(), c.expected, 1e-9);
    }
}

TEST(PixmapGroupItemBaseTest, ProportionalResizeKeepsTheOppositeCornerAndStopsGrowingPastTheLimit)
{
    struct Case
    {
        const char* name;
        double scale;
        double delta;
        bool changes;
    };
    // The delta is a change in the length of the diagonal, about 223.6 at scale 1. Adding the
    // whole diagonal doubles the picture, and taking off half of it halves the picture. A diagonal
    // of 1 would leave a width of about 0.89, so that resize is refused. At scale 45 the picture
    // is 9000 wide and may shrink but not grow.
    const double diagonal = std::hypot(200.0, 100.0);
    const std::vector<Case> cases = {
        {"grows", 1.0, diagonal, true},
        {"shrinks", 1.0, -diagonal / 2, true},
        {"below a width of 1", 1.0, -diagonal + 1, false},
        {"9000 wide grows", 45.0, 100.0, false},
        {"9000 wide shrinks", 45.0, -100.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapGroupStage stage(c.scale, c.scale);
        const QRectF before = stage.group->SceneBounds();
        // The bottom-right grip turns about the top-left corner.
        const QPointF anchor = stage.group->GetRotationPoint(ResizerRotaterType::Resize, QPointF(1, 1));
        EXPECT_EQ(anchor, before.topLeft());
        stage.group->Resize(c.delta, anchor);
        const QRectF after = stage.group->SceneBounds();
        if (!c.changes) {
            // The rectangles are compared without a tolerance because a refused resize must leave
            // the group exactly as it was, not clamp it to the nearest allowed size.
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_NEAR(after.left(), before.left(), 1e-6);
        EXPECT_NEAR(after.top(), before.top(), 1e-6);
        EXPECT_NEAR(std::hypot(after.width(), after.height()),
                    std::hypot(before.width(), before.height()) + c.delta, 1e-6);
        EXPECT_NEAR(stage.group->GetScale().X, stage.group->GetScale().Y, 1e-12);
    }
}

TEST(PixmapGroupItemBaseTest, SideResizeKeepsTheOppositeSide)
{
    struct Case
    {
        const char* name;
        double angle;
        QSizeF delta;
        QPointF grip;   // the new centre, in the unturned rectangle
        QPointF fixed;  // a point of the fixed side, in the group's own coordinates before and after
    };
    // The centre moves by half the change, away from the fixed side. Pulling the right side out by
    // 10 gives x 0 to 210 and a centre of 105; pulling the left side out gives -10 to 200 and a
    // centre of 95. The turned case uses the same numbers, since they are measured before the
    // rotation.
    const std::vector<Case> cases = {
        {"right side out", 0.0, QSizeF(10, 0), QPointF(105, 50), QPointF(0, 50)},
        {"left side out", 0.0, QSizeF(10, 0), QPointF(95, 50), QPointF(200, 50)},
        {"bottom side in", 0.0, QSizeF(0, -10), QPointF(100, 45), QPointF(100, 0)},
        {"right side out, turned", 90.0, QSizeF(10, 0), QPointF(105, 50), QPointF(0, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapGroupStage stage(1.0, 1.0, c.angle);
        const QPointF fixedBefore = stage.group->mapToScene(c.fixed);
        stage.group->Resize(c.delta, c.grip);
        const QRectF bounds = stage.group->boundingRect();
        EXPECT_NEAR(bounds.width(), 200 + c.delta.width(), 1e-6);
        EXPECT_NEAR(bounds.height(), 100 + c.delta.height(), 1e-6);
        // The fixed side's point keeps its place: right of it for the left side, and so on.
        const QPointF fixedNow = c.fixed.x() == 200 ? QPointF(bounds.width(), c.fixed.y())
                                 : c.fixed.y() == 0 ? QPointF(bounds.width() / 2, 0)
                                                    : QPointF(0, bounds.height() / 2);
        // The group's own coordinates start again at its top-left corner after a resize. With the
        // left side pulled out, the fixed right side goes from 200 to 210 in them, so the
        // comparison is made in scene coordinates, where it must not move.
        const QPointF now = stage.group->mapToScene(fixedNow);
        EXPECT_NEAR(now.x(), fixedBefore.x(), 1e-6);
        EXPECT_NEAR(now.y(), fixedBefore.y(), 1e-6);
    }
}

TEST(PixmapGroupItemBaseTest, MagnetDirectionsFollowTheScales)
{
    struct Case
    {
        double x;
        double y;
        std::pair<double, double> size;
        std::pair<double, double> aspect;
    };
    // The size pair is what is missing to the natural 200 x 100, and it is zero unless both scales
    // are equal. The aspect pair holds two alternatives, each changing one side alone. At (0.5,
    // 1.0) the picture shows as 100 x 100, and 2 to 1 is reached by 100 more width or by 50 less
    // height. At (2.0, 1.5) it shows as 400 x 150, so the width would lose 100 or the height gain
    // 50.
    const std::vector<Case> cases = {
        {0.5, 0.5, {100, 50}, {0, 0}},
        {1.0, 1.0, {0, 0}, {0, 0}},
        {0.5, 1.0, {0, 0}, {100, -50}},
        {2.0, 1.5, {0, 0}, {-100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PixmapGroupStage stage(c.x, c.y);
        const auto size = stage.group->GetDirectionToOriginalSize();
        const auto aspect = stage.group->GetDirectionToOriginalAspect();
        EXPECT_NEAR(size.first, c.size.first, 1e-9);
        EXPECT_NEAR(size.second, c.size.second, 1e-9);
        EXPECT_NEAR(aspect.first, c.aspect.first, 1e-9);
        EXPECT_NEAR(aspect.second, c.aspect.second, 1e-9);
    }
}

TEST(PixmapGroupItemBaseTest, CornerGripSettlesOnNaturalSizeOnlyWhenScaledUniformly)
{
    struct Case
    {
        const char* name;
        double x;
        double y;
        bool settles;
    };
    // At 0.95 the diagonal is about 212.4 against a natural 223.6. The drag of 2 leaves it about 9
    // short, yet the scale ends at exactly 1. In the non-uniform case the same drag only takes X
    // from 0.95 to about 0.959, and the ratio of the two scales is kept.
    const std::vector<Case> cases = {
        {"uniform, 11 view pixels short", 0.95, 0.95, true},
        {"non-uniform", 0.95, 0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapGroupStage stage(c.x, c.y);
        ResizeRotate* grip = stage.group->Corner(3);
        ASSERT_NE(grip, nullptr);
        const QPointF start = grip->GetOriginScenePosition();
        EXPECT_NEAR(start.x(), stage.group->SceneBounds().right(), 1e-6);
        // The grip's handlers are called directly with scene positions, so the result does not
        // depend on how a view delivers mouse events.
        grip->mousePressEventImpl(start);
        // Two pixels outwards along the diagonal.
        const QPointF direction =
            (start - stage.group->SceneBounds().topLeft()) /
            std::hypot(stage.group->SceneBounds().width(), stage.group->SceneBounds().height());
        ASSERT_TRUE(grip->mouseMoveEventImpl(start + 2 * direction));
        if (c.settles) {
            EXPECT_NEAR(stage.group->GetScale().X, 1.0, 1e-9);
            EXPECT_NEAR(stage.group->GetScale().Y, 1.0, 1e-9);
        } else {
            EXPECT_GT(std::fabs(stage.group->GetScale().X - 1.0), 0.01);
            EXPECT_NEAR(stage.group->GetScale().X / stage.group->GetScale().Y, c.x / c.y, 1e-9);
        }
    }
}

TEST(PixmapGroupItemBaseTest, CornerGripStopsAtHalfTheMinimumDiagonal)
{
    PixmapGroupStage stage;
    // Half of this value, about 1.414, is the shortest diagonal the grip accepts.
    EXPECT_NEAR(stage.group->GetMetrics().minDiagonal(), std::sqrt(8.0), 1e-12);
    ResizeRotate* grip = stage.group->Corner(3);
    const QPointF start = grip->GetOriginScenePosition();
    const QPointF anchor = stage.group->SceneBounds().topLeft();
    // A vector of length 1 from the fixed corner towards the grip, so a move to the anchor plus n
    // units asks for a diagonal of n.
    const QPointF unit = (start - anchor) / std::hypot(start.x() - anchor.x(), start.y() - anchor.y());
    grip->mousePressEventImpl(start);
    // One unit from the anchor is below 1.414: the move is refused.
    EXPECT_FALSE(grip->mouseMoveEventImpl(anchor + unit));
    // A refused move changes nothing, and the drag stays alive: the next move is accepted without
    // a new press.
    EXPECT_EQ(stage.group->SceneBounds().size(), QSizeF(200, 100));
    // Three units are allowed.
    EXPECT_TRUE(grip->mouseMoveEventImpl(anchor + 3 * unit));
    EXPECT_NEAR(std::hypot(stage.group->SceneBounds().width(), stage.group->SceneBounds().height()), 3.0,
                1e-6);
    EXPECT_NEAR(stage.group->SceneBounds().left(), anchor.x(), 1e-6);
}

TEST(PixmapGroupItemBaseTest, CloseCommitsTheRecordAsRemoved)
{
    PixmapGroupStage stage;
    int closed = 0;
    QObject::connect(stage.group.get(), &TirvaneDrawingTools::ShapeGroupBase::itemClosed, [&] { ++closed; });
    // Closing hides the group and announces it but does not destroy it. The stage still owns the
    // item, so its state can be read below.
    stage.group->Close();
    EXPECT_FALSE(stage.group->isVisible());
    ASSERT_EQ(stage.store->commits.size(), 1u);
    // The removal is stored as a commit of the same record with its saved flag off.
    EXPECT_FALSE(stage.store->commits[0].records[0]->saved);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(stage.group->cursor().shape(), Qt::SizeAllCursor);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
