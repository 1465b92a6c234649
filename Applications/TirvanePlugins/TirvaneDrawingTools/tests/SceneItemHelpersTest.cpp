// The small helpers of scene items: placement over a group, stretching at the view's zoom, turning a
// group, hiding while the document renders, and the scene bounds of an item.
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/AdjustableGeometry.h>
#include <TirvaneDrawingTools/SceneItems/GroupRotatable.h>
#include <TirvaneDrawingTools/SceneItems/Positionable.h>
#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/SceneItems/ShapeBoundingRegion.h>
#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsWidget>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;

// Sends RENDERING_STARTED as the document does.
class RenderingAnnouncer : public QObject
{
    Q_OBJECT

public:
    RenderingAnnouncer()
    {
        // The leading 2 is the code that Qt's SIGNAL macro puts before a signature. The text is
        // matched at run time, so it has to change together with the signal's declaration.
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::RENDERING_STARTED, this,
                                                "2renderingStarted(bool)", false);
    }

signals:
    void renderingStarted(bool started);
};

// A rectangle item without a pen, so that its bounds are the rectangle.
QGraphicsRectItem* PlainRect(double width, double height)
{
    // The caller decides who owns the item: addToGroup hands it to the group, otherwise the caller
    // must delete it.
    auto* item = new QGraphicsRectItem(0, 0, width, height);
    item->setPen(Qt::NoPen);
    return item;
}

TEST(PositionableTest, PlacesTheItemByTheTwelveNumbers)
{
    QGraphicsItemGroup group;
    group.addToGroup(PlainRect(100, 80));                          // G = (0, 0, 100, 80)
    // Kept out of the group, because as a member it would enlarge the bounds it is placed by.
    std::unique_ptr<QGraphicsRectItem> placed(PlainRect(20, 10));  // R = 20 x 10
    QGraphicsRectItem& item = *placed;
    struct Case
    {
        // With group size W x H and item size w x h, the position is (k0 W + k1 H + k4 w + k5 h +
        // k10, k2 W + k3 H + k6 w + k7 h + k11) and the origin is (k8 w, k9 h). In the last case x
        // is 0.5 * 80 + 10 + 3 = 53 and y is 0.25 * 80 + 20 - 4 = 36.
        Positionable::Initializer k;
        QPointF position;
        QPointF origin;
    } const cases[] = {
        // Centred above the group, origin at the bottom centre.
        {{0.5, 0, 0, 0, -0.5, 0, 0, -1, 0.5, 1, 0, 0}, QPointF(40, -10), QPointF(10, 10)},
        // Top-left corner on the group's bottom-right corner.
        {{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, QPointF(100, 80), QPointF(0, 0)},
        // Height-relative offsets and constants.
        {{0, 0.5, 0, 0.25, 0, 1, 1, 0, 1, 0.5, 3, -4}, QPointF(53, 36), QPointF(20, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x() << "," << c.position.y());
        Positionable placement(group, item, c.k);
        placement.SetPosition();
        placement.SetOrigin();
        EXPECT_EQ(item.pos(), c.position);
        EXPECT_EQ(item.transformOriginPoint(), c.origin);
        EXPECT_EQ(placement.GetInitializer(), c.k);
    }
}

TEST(AdjustableGeometryTest, StretchesTheWidgetOverTheGroupAtTheViewsZoom)
{
    ViewStage stage(QRectF(0, 0, 400, 300), 2.0);
    QGraphicsItemGroup group;
    group.addToGroup(PlainRect(60, 30));
    QGraphicsWidget widget;
    AdjustableGeometry geometry(group, widget, stage.view);
    geometry.SetPos(QPointF(5, 7));
    // The group's 60 x 30 becomes 120 x 60 at zoom 2, while the position (5, 7) is taken as it is.
    geometry.AdjustGeometryToGroup();
    EXPECT_EQ(widget.geometry(), QRectF(5, 7, 120, 60));
}

class UprightMember : public INonRotatable
{
public:
    UprightMember(std::vector<std::string>& log, std::string name, QGraphicsItem& group)
        : m_log(log), m_name(std::move(name)), m_group(group)
    {
    }
    void CancelRotation() override
    {
        // Logs the angle the group has at the moment of the call, which proves that the group was
        // turned before its members were asked to undo it.
        m_log.push_back(m_name + "@" + std::to_string(int(m_group.rotation())));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    QGraphicsItem& m_group;
};

TEST(GroupRotatableTest, TurnsTheGroupThenTheMembersUndoItInOrder)
{
    QGraphicsRectItem group(0, 0, 10, 10);
    std::vector<std::string> log;
    UprightMember first(log, "first", group);
    UprightMember second(log, "second", group);
    GroupRotatable rotatable(&group);
    rotatable.RotateGroup(15);
    EXPECT_EQ(group.rotation(), 15);
    // Members hear only of turns made after they were added, and adding one does not call it.
    EXPECT_TRUE(log.empty());
    rotatable.AddNonRotatible(&first);
    rotatable.AddNonRotatible(&second);
    rotatable.RotateGroup(30);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "second@30"}));
}

TEST(UnrenderableTest, HidesWhileRenderingAndShowsOnlyWhatWasVisible)
{
    RenderingAnnouncer document;
    // Each start notes whether the item is visible and hides it, and the end restores what was
    // noted. A second start finds the item already hidden and notes that, so one end leaves it
    // hidden.
    struct Case
    {
        const char* name;
        bool visibleAtStart;
        std::vector<bool> notifications;
        bool visibleDuring;  // after the last start
        bool visibleAtEnd;
    } const cases[] = {
        {"visible", true, {true}, false, true},
        {"hidden", false, {true}, false, false},
        {"two starts, one end", true, {true, true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsRectItem item(0, 0, 5, 5);
        item.setVisible(c.visibleAtStart);
        // Built after the announcer has registered its signal and after the item's visibility is
        // set.
        Unrenderable unrenderable(&item);
        for (bool started : c.notifications)
            emit document.renderingStarted(started);
        EXPECT_EQ(item.isVisible(), c.visibleDuring);
        emit document.renderingStarted(false);
        EXPECT_EQ(item.isVisible(), c.visibleAtEnd);
    }
}

TEST(ShapeBoundingRegionTest, IsTheWholeUnitSceneBoxOfTheTurnedItem)
{
    QGraphicsScene scene;
    auto* item = new SceneGraphicsItemT<QGraphicsRectItem>(nullptr, 0.0, 0.0, 10.0, 10.0);
    scene.addItem(item);
    item->setPen(Qt::NoPen);
    item->setPos(20.25, 30.5);
    // The edges are rounded to whole units: 20.25 becomes 20 and 30.5 goes up to 31, and the size
    // stays 10 x 10.
    EXPECT_EQ(GetShapeBoundingRegion(item), QRectF(20, 31, 10, 10));
    item->setRotation(45);
    // Turned by 45 degrees the square needs a box about 14.14 wide, so the region follows the
    // scene bounds and not the item's own rectangle.
    EXPECT_EQ(GetShapeBoundingRegion(item), QRectF(item->sceneBoundingRect().toRect()));
    EXPECT_EQ(item->GetGroupItem(), nullptr);
    // The way to the interface and back must end at the same item.
    EXPECT_EQ(item->ToGraphicsItem()->GetGraphics(), item);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor

#include "SceneItemHelpersTest.moc"
