/*
 * Checks the two tool buttons of a shape group: what a click does, how the close button is placed
 * and kept upright, and which interfaces each button offers. A stage builds the group over a fake
 * store and hands it both buttons before the group is positioned and enabled. The tests then act
 * on the buttons or the group and read results from the group's opened count, the store's commit
 * list and the buttons' transforms.
 */
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/AddItem.h>
#include <TirvaneDrawingTools/SceneItems/CloseItem.h>

#include <gtest/gtest.h>

#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::AddItem;
using TirvaneDrawingTools::CloseItem;

// Its bottom-right corner on the group's top-left corner.
const CloseItem::Initializer OutsideTopLeft{0, 0, 0, 0, -1, 0, 0, -1, 1, 1, 0, 0};

struct ButtonStage : ViewStage
{
    ButtonStage()
        : ViewStage(QRectF(0, 0, 1000, 500), 1.0, QSize(1000, 500)), store(new ShapeStore(1000, 500))
    {
        StartRuntime();
        group =
            std::make_unique<TestGroup>(view, *store, *MakeRecord(1, QPointF(500, 250), QSizeF(1000, 500)));
        close = new CloseItem(group.get(), group.get(), OutsideTopLeft, "CloseItemButton");
        add = new AddItem(group.get(), group.get(), view, "AddItemButton");
        group->AddItem(SceneItemType::CloseButton, close);
        group->AddItem(SceneItemType::AddButton, add);
        // Only the close button is registered here, so RotateGroup turns it back by the group's
        // angle.
        group->AddNonRotatible(close);
        group->SetPosition();
        group->SetActive(true);
        group->SetEnabled(true);
    }
    // The button's centre and corner in the group's coordinates.
    QPointF CloseCentre() const { return close->mapToParent(close->boundingRect().center()); }
    QPointF CloseCorner() const { return close->mapToParent(close->boundingRect().bottomRight()); }

    // Declared before the group because members are destroyed in reverse order: the group holds a
    // reference to this store and must go first.
    SP<ShapeStore> store;
    std::unique_ptr<TestGroup> group;
    CloseItem* close = nullptr;
    AddItem* add = nullptr;
};

TEST(ShapeGroupButtonsTest, OneClickOpensOrClosesOnce)
{
    ButtonStage stage;
    // Qt ignores click() on a disabled button, so the counts below also need both buttons enabled.
    static_cast<QToolButton*>(stage.add->widget())->click();
    EXPECT_EQ(stage.group->opened, 1);
    EXPECT_TRUE(stage.store->commits.empty());
    static_cast<QToolButton*>(stage.close->widget())->click();
    EXPECT_EQ(stage.group->opened, 1);
    // Stops the test here if nothing was committed, since the next line indexes the list.
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_FALSE(stage.store->commits[0].records[0]->saved);
    EXPECT_EQ(stage.close->widget()->objectName(), "CloseItemButton");
    EXPECT_EQ(stage.add->widget()->objectName(), "AddItemButton");
}

TEST(ShapeGroupButtonsTest, CloseButtonStaysUprightAboutItsCentre)
{
    ButtonStage stage;
    const QPointF groupCorner = stage.group->boundingRect().topLeft();
    EXPECT_EQ(stage.CloseCorner(), groupCorner);
    stage.close->CancelRotation();
    EXPECT_EQ(stage.close->rotation(), 0.0);
    EXPECT_EQ(stage.CloseCorner(), groupCorner);

    const QPointF centre = stage.CloseCentre();
    stage.group->RotateGroup(30);
    EXPECT_DOUBLE_EQ(stage.close->rotation(), -30.0);
    EXPECT_NEAR(stage.CloseCentre().x(), centre.x(), 1e-9);
    EXPECT_NEAR(stage.CloseCentre().y(), centre.y(), 1e-9);
    // Turning about its centre moves the corner off the group's corner: at distance r from the
    // centre it travels 2r·sin(15°), about 0.52r.
    EXPECT_GT(
        std::hypot(stage.CloseCorner().x() - groupCorner.x(), stage.CloseCorner().y() - groupCorner.y()),
        0.1);
    // Upright on screen: the button's own axes are the scene's.
    const QTransform onScreen = stage.close->sceneTransform();
    // The group's 30 and the button's -30 cancel, leaving no sine terms in the matrix.
    EXPECT_NEAR(onScreen.m12(), 0.0, 1e-9);
    EXPECT_NEAR(onScreen.m21(), 0.0, 1e-9);
}

TEST(ShapeGroupButtonsTest, OnlyTheAddButtonAcceptsDrops)
{
    ButtonStage stage;
    EXPECT_TRUE(stage.add->acceptDrops());
    EXPECT_FALSE(stage.close->acceptDrops());
    // A null from these conversions means the item does not offer that interface.
    EXPECT_EQ(stage.close->ToAdjustableGeometry(), nullptr);
    EXPECT_NE(stage.close->ToPositionable(), nullptr);
    EXPECT_EQ(stage.add->ToPositionable(), nullptr);
    EXPECT_NE(stage.add->ToAdjustableGeometry(), nullptr);
    EXPECT_EQ(stage.add->ToShapeGroup(), nullptr);
    EXPECT_EQ(stage.close->ToShapeItem(), nullptr);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
