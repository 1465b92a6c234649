/*
 * Drives the side grips of a shape group with real mouse events and checks what reaches the group
 * and its store. SideStage builds the view, the store and the group, and its Drag sends a press,
 * one move and a release through the viewport. The tests then read the steps the group recorded in
 * sideResizes and the commits the store recorded. A fresh stage for each drag case keeps those
 * records from mixing. The cursor test calls updateCursor directly and needs no events.
 */
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/BorderResizer.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using namespace TirvaneDrawingTools;

// A 100 x 100 group in the middle of a 1000 x 500 picture with its four side grips.
struct SideStage : ViewStage
{
    SideStage() : ViewStage(QRectF(0, 0, 1000, 500), 1.0, QSize(1000, 500)), store(new ShapeStore(1000, 500))
    {
        StartRuntime();
        group =
            std::make_unique<TestGroup>(view, *store, *MakeRecord(1, QPointF(500, 250), QSizeF(1000, 500)));
        BorderResizer::AddSideResizers(group.get());
        group->SetPosition();
        group->SetActive(true);
        group->SetEnabled(true);
    }
    BorderResizer* Grip(size_t index) const
    {
        return dynamic_cast<BorderResizer*>(group->GetItems(SceneItemType::SideResizer).at(index));
    }
    QPointF GripCentre(size_t index) const
    {
        // Mapped anew on each call, so the point is right even after the group has been moved or
        // resized.
        BorderResizer* grip = Grip(index);
        return grip->mapToScene(grip->boundingRect().center());
    }
    void Send(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint at = At(scenePoint);
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        // sendEvent returns once the event has been handled, so a test can check the outcome on
        // its next line.
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void Drag(size_t grip, const QPointF& by)
    {
        const QPointF from = GripCentre(grip);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // As in Qt's own events, a move names no causing button but lists the held one, and the
        // release no longer lists the button it lets go.
        Send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    }

    SP<ShapeStore> store;
    std::unique_ptr<TestGroup> group;
};

TEST(BorderResizerTest, SidesStretchWithTheOppositeSideInPlace)
{
    struct Case
    {
        const char* name;
        size_t grip;  // left, right, top, bottom
        QPointF by;
        QSizeF step;
        QPointF gripPoint;  // the resized rectangle's centre in the unrotated group's coordinates
    };
    // The step is the change in size, not the pointer's way: the left grip moved by -10 widens the
    // group by 10, from -10 to 100, and the centre falls at 45. Moving it by 130 would leave a
    // width of -30, so the step stops at -98: the left edge lies at 98, the right one still at
    // 100, and the centre at 99.
    const std::vector<Case> cases = {
        {"right by 10", 1, {10, 0}, {10, 0}, {55, 50}},
        {"left by -10", 0, {-10, 0}, {10, 0}, {45, 50}},
        {"bottom by -20", 3, {0, -20}, {0, -20}, {50, 40}},
        {"top by -6", 2, {0, -6}, {0, 6}, {50, 47}},
        // The minimum width is 2.
        {"left past the minimum", 0, {130, 0}, {-98, 0}, {99, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideStage stage;
        stage.Drag(c.grip, c.by);
        ASSERT_EQ(stage.group->sideResizes.size(), 1u);
        EXPECT_EQ(stage.group->sideResizes[0].first, c.step);
        EXPECT_EQ(stage.group->sideResizes[0].second, c.gripPoint);
        EXPECT_EQ(stage.group->Size(), QSizeF(100, 100) + c.step);
        ASSERT_EQ(stage.store->commits.size(), 1u);
    }
}

TEST(BorderResizerTest, SettlesOnEqualScalesWhenCloseAndApproaching)
{
    struct Case
    {
        const char* name;
        double gap;  // what is left to equal scales before the step
        double by;
        std::vector<double> widths;  // the widths of the steps handed over
    };
    // With a gap of 30 a step of 15 leaves 15, which is under 20, so a second step of 15 closes it
    // within the same drag. With 40 the rest is 25 and nothing is added. Moving by -5 from a gap
    // of 10 leaves 15, also under 20, but the gap has grown, so there is no second step.
    const std::vector<Case> cases = {
        {"approaching, within 20 pixels after the step", 30, 15, {15, 15}},
        {"approaching, still 20 or more away", 40, 15, {15}},
        {"moving away", 10, -5, {-5}},
        {"no aspect magnet", 0, 15, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideStage stage;
        stage.group->aspectGap = c.gap;
        stage.Drag(1, QPointF(c.by, 0));
        std::vector<double> widths;
        for (const auto& resize : stage.group->sideResizes)
            widths.push_back(resize.first.width());
        ASSERT_EQ(widths.size(), c.widths.size());
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 1e-9);
    }
}

TEST(BorderResizerTest, ReleaseWithoutPressStillCommits)
{
    SideStage stage;
    // The grab makes the scene deliver the release to this grip although it never saw a press.
    stage.Grip(1)->grabMouse();
    stage.Send(QEvent::MouseButtonRelease, stage.GripCentre(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(stage.group->sideResizes.empty());
    EXPECT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.Grip(0)->widget()->objectName(), "BorderRectItem");
}

TEST(BorderResizerTest, CursorFollowsTheGroupsTurn)
{
    SideStage stage;
    auto* corner = new BorderResizer(stage.group.get(), stage.group.get(), TopLeft,
                                     {0, 0, 0, 0, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0});
    // Turns are clockwise on the screen: the top-left corner turned by 45 degrees points straight
    // up and gets the vertical cursor, while the right side turned by 45 points to the lower right
    // and gets the falling diagonal.
    const std::vector<std::tuple<BorderResizer*, double, Qt::CursorShape>> cases = {
        {stage.Grip(0), 0, Qt::SizeHorCursor}, {stage.Grip(0), 90, Qt::SizeVerCursor},
        {stage.Grip(2), 0, Qt::SizeVerCursor}, {corner, 45, Qt::SizeVerCursor},
        {corner, 0, Qt::SizeFDiagCursor},      {stage.Grip(1), 45, Qt::SizeFDiagCursor},
    };
    for (const auto& c : cases) {
        std::get<0>(c)->updateCursor(std::get<1>(c));
        EXPECT_EQ(std::get<0>(c)->widget()->cursor().shape(), std::get<2>(c)) << std::get<1>(c);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
