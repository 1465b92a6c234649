/*
 * Exercises the grips that turn and resize a shape group. A stage puts one grip on a group, and
 * the tests drive it in two ways: scene points handed straight to its press and move handlers for
 * exact angles and distances, or mouse events sent through the view for the whole path to a store
 * commit. The results are read from the group's rotation, its list of resizes and the commits the
 * store recorded. A press has to come before the moves, because turns and resizes are measured
 * from the handle point it is given.
 */
#include "ShapeGroupTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <TirvaneUtil/Utils/Helpers.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::ResizeRotate;

const QPointF Centre(500, 250);
// Above the middle of the group's top edge.
const ResizeRotate::Initializer TopGrip{0.5, 0, 0, 0, -0.5, 0, 0, -1, 0.5, 1, 0, -20};
// Puts the grip's origin, its own middle, on the group's top-left corner: the offsets of minus
// half its width and height cancel the origin at half its size. For the 100 x 100 group about
// (500, 250) that is the scene point (450, 200).
const ResizeRotate::Initializer TopLeftCorner{0, 0, 0, 0, -0.5, 0, 0, -0.5, 0.5, 0.5, 0, 0};

// A 100 x 100 group in the middle of a 1000 x 500 picture, turned by an angle, with one grip.
struct GripStage : ViewStage
{
    GripStage(double angle, ResizerRotaterType type, const ResizeRotate::Initializer& initializer)
        : ViewStage(QRectF(0, 0, 1000, 500), 1.0, QSize(1000, 500)), store(new ShapeStore(1000, 500))
    {
        // At scale 1.0 a scene unit is one view pixel. The group is enabled last, because
        // activating a group does not enable it, and the grip is placed before a test reads its
        // handle point.
        StartRuntime();
        group = std::make_unique<TestGroup>(view, *store, *MakeRecord(1, Centre, QSizeF(1000, 500), angle));
        grip = new ResizeRotate(group.get(), group.get(), type, initializer);
        // The kind decides which list the grip joins: a plain Resize grip counts as a corner
        // resizer, while Rotate and ResizeRotate grips both count as rotate grips.
        group->AddItem(
            type == ResizerRotaterType::Resize ? SceneItemType::CornerResizer : SceneItemType::RotateGrip,
            grip);
        group->SetPosition();
        group->SetActive(true);
        group->SetEnabled(true);
    }

    // The pointer from the handle point turned about the centre by an angle and moved away from it.
    QPointF Turned(const QPointF& from, double angle, double further = 0.0) const
    {
        // The shift runs along the line from the centre through the turned point, so a further of
        // 15 makes the distance to the centre 15 greater and leaves the angle as it was.
        const QPointF turned = RotatePoint(from, angle, Centre);
        return further == 0.0 ? turned : ShiftPoint(turned, further, turned - Centre);
    }

    // Sends the event to the viewport, so that view, scene and item each handle it as they would a
    // real one. The point is rounded to a whole view pixel on the way, so exact angles cannot be
    // expected from it.
    void Send(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint at = At(scenePoint);
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    SP<ShapeStore> store;
    // Declared after the store it refers to, so it is destroyed before it.
    std::unique_ptr<TestGroup> group;
    ResizeRotate* grip = nullptr;
};

TEST(ResizeRotateTest, NearestMultipleOf45CountsAngleBelowMinus160AsOneTurnHigher)
{
    // Ties go upwards: 22.5 gives 45 and -22.5 gives 0. For -175 the second result is -175 + 360 =
    // 185, which can be compared directly with the multiple 180 and lies 5 from it.
    const std::vector<std::tuple<double, double, double>> cases = {
        {22.5, 45, 22.5}, {-22.5, 0, -22.5}, {-175, 180, 185},
        {40, 45, 40},     {-100, -90, -100}, {179, 180, 179},
    };
    for (const auto& c : cases) {
        double comparable = 0.0;
        EXPECT_DOUBLE_EQ(ResizeRotate::NearestMultipleOf45(std::get<0>(c), &comparable), std::get<1>(c))
            << std::get<0>(c);
        EXPECT_DOUBLE_EQ(comparable, std::get<2>(c)) << std::get<0>(c);
    }
}

TEST(ResizeRotateTest, TurnsSettleOnMultiplesOf45WithinTheRange)
{
    struct Case
    {
        const char* name;
        double start;
        double turn;
        double further;  // the pointer's change of distance from the anchor, in pixels
        double result;
        bool held;  // the pointer was moved and is held
    };
    // 43 is approaching 45 and settles there, but 41 has moved away from it and stays. 49.6 lies
    // 4.6 past 45 and is not caught, whereas -176 counts as 184, lies 4 from 180 and is. In the
    // last case the angle is again 43, but the changed distance keeps the magnet off.
    const std::vector<Case> cases = {
        {"towards 45", 40, 3, 0, 45, true},
        {"away from 45", 43, -2, 0, 41, false},
        {"outside the range", 40, 9.6, 0, 49.6, false},
        {"round the half turn", -172, -4, 0, -180, true},
        {"changing the distance by a view pixel", 40, 3, 2, 43, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GripStage stage(c.start, ResizerRotaterType::Rotate, TopGrip);
        const QPointF handle = stage.grip->GetOriginScenePosition();
        // Called directly to avoid the rounding to view pixels, which at this short radius would
        // blur turns of a few degrees.
        stage.grip->mousePressEventImpl(handle);
        ASSERT_TRUE(stage.grip->mouseMoveEventImpl(stage.Turned(handle, c.turn, c.further)));
        // Compared modulo a full turn, so that 180 and -180 count as the same result.
        EXPECT_NEAR(std::remainder(stage.group->rotation() - c.result, 360.0), 0.0, 1e-6);
        // While the magnet holds the pointer, moves are not taken.
        EXPECT_EQ(!stage.grip->mouseMoveEventImpl(stage.Turned(handle, c.turn + 1)), c.held);
    }
}

TEST(ResizeRotateTest, CornerGripSettlesAUniformGroupOnItsNaturalSize)
{
    for (bool uniform : {true, false}) {
        SCOPED_TRACE(uniform);
        GripStage stage(0, ResizerRotaterType::Resize, TopLeftCorner);
        stage.group->uniform = uniform;
        stage.group->naturalDiagonal = 30;
        const QPointF handle = stage.grip->GetOriginScenePosition();
        stage.grip->mousePressEventImpl(handle);
        // The handle is moved 15 outwards on its own diagonal, so the first resize must be exactly
        // 15. A uniform group then gets a second one that brings its diagonal to the natural 30;
        // the other group keeps what the pointer gave it.
        ASSERT_TRUE(stage.grip->mouseMoveEventImpl(stage.Turned(handle, 0, 15)));
        ASSERT_FALSE(stage.group->resizes.empty());
        EXPECT_NEAR(stage.group->resizes[0], 15, 1e-9);
        if (uniform) {
            ASSERT_EQ(stage.group->resizes.size(), 2u);
            EXPECT_NEAR(stage.group->diagonal, 30, 1e-9);
        } else {
            EXPECT_EQ(stage.group->resizes.size(), 1u);
        }
    }
}

TEST(ResizeRotateTest, CornerGripStopsAtHalfTheMinimumDiagonal)
{
    GripStage stage(0, ResizerRotaterType::Resize, TopLeftCorner);
    const QPointF handle = stage.grip->GetOriginScenePosition();
    stage.grip->mousePressEventImpl(handle);
    // The metrics' minimum is 2 x 2: half its diagonal is 1.414.
    const QPointF towards = (handle - Centre) / std::hypot(handle.x() - Centre.x(), handle.y() - Centre.y());
    EXPECT_TRUE(stage.grip->mouseMoveEventImpl(Centre + 1.5 * towards));
    // The accepted move may have logged more than one resize, so the count is stored and the
    // refused move must leave it unchanged.
    const size_t taken = stage.group->resizes.size();
    EXPECT_FALSE(stage.grip->mouseMoveEventImpl(Centre + 1.3 * towards));
    EXPECT_EQ(stage.group->resizes.size(), taken);
    // Growing again from there is taken.
    EXPECT_TRUE(stage.grip->mouseMoveEventImpl(Centre + 3.0 * towards));
}

TEST(ResizeRotateTest, DragThroughTheViewCommitsOnceAndReportsItsState)
{
    GripStage stage(0, ResizerRotaterType::ResizeRotate, TopGrip);
    std::vector<bool> states;
    stage.grip->SetStateChangeCallback([&](bool on) { states.push_back(on); });
    const QRectF bounds = stage.grip->mapToScene(stage.grip->boundingRect()).boundingRect();
    ASSERT_GT(bounds.width(), 4);

    // Within half a unit of the border nothing starts.
    stage.Send(QEvent::MouseButtonPress, bounds.topLeft() + QPointF(0.3, bounds.height() / 2), Qt::LeftButton,
               Qt::LeftButton);
    stage.Send(QEvent::MouseButtonRelease, bounds.topLeft() + QPointF(0.3, bounds.height() / 2),
               Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(stage.store->commits.empty());

    stage.Send(QEvent::MouseButtonPress, bounds.center(), Qt::LeftButton, Qt::LeftButton);
    // A move changes no button, hence NoButton, but the held left button must be reported or the
    // grip would see no drag. Turning the point by 20 degrees keeps its distance from the centre.
    stage.Send(QEvent::MouseMove, stage.Turned(bounds.center(), 20), Qt::NoButton, Qt::LeftButton);
    stage.Send(QEvent::MouseButtonRelease, stage.Turned(bounds.center(), 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.store->commits[0].call, "ApplyShape");
    EXPECT_NE(stage.group->rotation(), 0.0);
}

TEST(ResizeRotateTest, ButtonsAreNamedAfterTheirKind)
{
    const std::vector<std::pair<ResizerRotaterType, std::string>> cases = {
        {ResizerRotaterType::ResizeRotate, "ResizeRotateItemButton"},
        {ResizerRotaterType::Rotate, "RotateItemButton"},
        {ResizerRotaterType::Resize, "ResizeItemButton"},
    };
    for (const auto& c : cases) {
        GripStage stage(0, c.first, TopGrip);
        ASSERT_NE(stage.grip->widget(), nullptr);
        EXPECT_EQ(stage.grip->widget()->objectName().toStdString(), c.second);
    }
}

TEST(ResizeRotateTest, AddsFourCornerResizers)
{
    // A Rotate grip is filed apart from the corner resizers, so the stage's own grip does not add
    // to the count below.
    GripStage stage(0, ResizerRotaterType::Rotate, TopGrip);
    ResizeRotate::AddCornerResizers(stage.group.get());
    // The new corners are placed before their origin points are read.
    stage.group->SetPosition();
    // After the test group's own corner item.
    auto corners = stage.group->GetItems(SceneItemType::CornerResizer);
    ASSERT_EQ(corners.size(), 5u);
    corners.erase(corners.begin());
    // The order is part of the expectation: top left, top right, bottom left, bottom right of the
    // square from (450, 200) to (550, 300).
    const std::vector<QPointF> expected = {{450, 200}, {550, 200}, {450, 300}, {550, 300}};
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* grip = dynamic_cast<ResizeRotate*>(corners[i]);
        ASSERT_NE(grip, nullptr);
        const QPointF at = grip->GetOriginScenePosition();
        EXPECT_NEAR(at.x(), expected[i].x(), 1e-6);
        EXPECT_NEAR(at.y(), expected[i].y(), 1e-6);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
