// The rectangle selection tool over a recording drawer: the band it previews (painted into a picture and
// compared with the expected pens), how the press, moves and release reach the frame and the companion,
// and its cursor.
#include "AdjustTestSupport.h"
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneAdjust/DrawingTool/DrawingToolBaseBrushEffect.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolRectangle.h>
#include <TirvaneAdjust/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;

// Sends the panel's corner rounding.
class RadiusSender : public QObject
{
    Q_OBJECT

public:
    // The string form of a Qt signal starts with "2", the code the SIGNAL macro puts there. What
    // follows has to match the signal declared below in name and argument type, because a string
    // is not checked by the compiler.
    RadiusSender()
    {
        Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::ADJUST_RECT_RADIUS_CHANGED, this,
                                                "2rectRadiusChanged(int)", false);
    }

signals:
    void rectRadiusChanged(int radius);
};

// Members are destroyed in reverse order, so the tool goes first, while the drawer, the radius
// sender and the bus probe still exist. The view belongs to the base and outlives them all.
struct RectangleStage : ViewStage
{
    RectangleStage() : drawer(new AdjustDrawer())
    {
        StartRuntime();
        // The image size is set on the drawer before the tool is built over it, so the tool never
        // meets a drawer without one.
        drawer->imageSize = QSize(200, 150);
        tool = SP<DrawingToolRectangle>(new DrawingToolRectangle(view, drawer));
    }
    // The band being drawn between two scene points, painted into a clear picture of the viewport.
    QImage Preview(const QPointF& first, const QPointF& second)
    {
        // The three setters put the tool straight into the drawing state, with no mouse event and
        // no companion stroke. The size keeps its sign: from (60,60) to (20,30) it is -40 by -30.
        tool->SetVisible(true);
        tool->SetState(DrawingToolFrame::StateCreate);
        tool->SetFrameArea(QRectF(first, QSizeF(second.x() - first.x(), second.y() - first.y())));
        return Paint();
    }
    QImage Paint()
    {
        // A new QImage holds undefined pixels, so it is filled with transparent before the tool
        // paints. The paint event is null; the picture is passed as the target instead.
        QImage picture(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        tool->HandlePaintEvent(nullptr, &picture);
        return picture;
    }
    QImage Blank() const
    {
        // Size and format equal those of Paint(), because QImage's comparison fails on a different
        // size or format before it looks at pixels.
        QImage picture(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        return picture;
    }
    bool Press(const QPointF& at)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, At(at), Qt::LeftButton, Qt::LeftButton);
        return tool->HandleMousePressEvent(&event);
    }
    bool Move(const QPointF& at)
    {
        // Qt reports a move with no button as its cause and the held buttons apart, so a drag is
        // NoButton with the left button held.
        QMouseEvent event = Mouse(QEvent::MouseMove, At(at), Qt::NoButton, Qt::LeftButton);
        return tool->HandleMouseMoveEvent(&event);
    }
    bool Release(const QPointF& at)
    {
        // On a release the button is the cause and is no longer among the held ones, the reverse
        // of a move.
        QMouseEvent event = Mouse(QEvent::MouseButtonRelease, At(at), Qt::LeftButton, Qt::NoButton);
        return tool->HandleMouseReleaseEvent(&event);
    }

    BusProbe panel;
    RadiusSender radius;
    SP<AdjustDrawer> drawer;
    SP<DrawingToolRectangle> tool;
};

// The expected preview: the rounded rectangle with the black pen, then with the light grey one.
QImage Expected(QImage picture, const QRect& band, double r)
{
    QPainter painter(&picture);
    // Dash lengths count in pen widths: 2.5 at width 4 and 5 at width 2 are both 10 pixels. The
    // two patterns therefore run in step, and the thinner grey line lies on the black one with a
    // dark rim.
    QPen black(QBrush(QColor(0, 0, 0, 255)), 4.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    black.setDashPattern({2.5, 2.5});
    QPen grey(QBrush(QColor(210, 210, 210, 255)), 2.0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    grey.setDashPattern({5, 5});
    // The order matters: black drawn second would cover the grey. The painter has no brush, so
    // only the outline is drawn.
    for (const QPen& pen : {black, grey}) {
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(band), r, r, Qt::AbsoluteSize);
    }
    return picture;
}

// The radius is a percentage of half the shorter side: a 41 by 31 band at 50 gives 31 * 0.5 * 50 /
// 100 = 7.75 pixels. Both end pixels count, so 20 to 60 is 41 wide. Before any signal the radius
// is -1, which gives -0.155, and QPainter draws a radius of zero or less as a plain rectangle.
TEST(DrawingToolRectangleTest, ThePreviewIsTheRoundedBandDrawnTwice)
{
    struct Case
    {
        const char* name;
        std::optional<int> radius;
        QPointF first;
        QPointF second;
        // The band in view coordinates relative to the first corner's view point, and its radius.
        QRect band;
        double r;
    };
    const std::vector<Case> cases = {
        {"square corners before any radius",
         std::nullopt,
         {20, 20},
         {60, 50},
         {0, 0, 41, 31},
         -31 * 0.5 / 100},
        {"radius 0", 0, {20, 20}, {60, 50}, {0, 0, 41, 31}, 0.0},
        {"radius 50", 50, {20, 20}, {60, 50}, {0, 0, 41, 31}, 31 * 0.5 * 50 / 100},
        {"radius 100 on a square", 100, {20, 20}, {60, 60}, {0, 0, 41, 41}, 41 * 0.5},
        {"drawn up and to the left", 100, {60, 60}, {20, 30}, {-40, -30, 41, 31}, 31 * 0.5},
        {"both corners on one pixel", 100, {30, 30}, {30, 30}, {0, 0, 1, 1}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own stage, so a radius sent in one case cannot reach the next and the
        // unset case really starts at -1.
        RectangleStage stage;
        if (c.radius)
            emit stage.radius.rectRadiusChanged(*c.radius);
        EXPECT_EQ(stage.tool->GetRadius(), c.radius.value_or(-1));
        const QImage preview = stage.Preview(c.first, c.second);
        // The expected band is relative to the first corner, also when that corner is the lower
        // right one: (60,60) to (20,30) starts at -40,-30 from it.
        const QRect band = c.band.translated(stage.At(c.first));
        EXPECT_EQ(preview, Expected(stage.Blank(), band, c.r));
        // Without this check two empty pictures would pass as equal.
        EXPECT_NE(preview, stage.Blank());
    }
}

TEST(DrawingToolRectangleTest, ARoundedSquareIsACircleAndSquareCornersAreFilled)
{
    RectangleStage stage;
    // With radius 100 the band of 41 pixels becomes a circle of radius 20.5. Its outline passes
    // about 8.5 pixels from the corner, out of reach of the 4 pixel pen, while (40,20) is the
    // middle of the top side and stays on it.
    const QPoint corner = stage.At(QPointF(20, 20));
    const QPoint edge = stage.At(QPointF(40, 20));
    QImage preview = stage.Preview(QPointF(20, 20), QPointF(60, 60));
    EXPECT_NE(preview.pixel(corner), 0u);
    emit stage.radius.rectRadiusChanged(100);
    preview = stage.Preview(QPointF(20, 20), QPointF(60, 60));
    EXPECT_EQ(preview.pixel(corner), 0u);
    EXPECT_NE(preview.pixel(edge), 0u);
}

// Since both end pixels count, equal corners still give one pixel, and an empty side needs the
// second corner one before the first: 19 - 20 + 1 = 0. The last two cases begin with a band that
// would be drawn and change one condition.
TEST(DrawingToolRectangleTest, NothingIsDrawnWithoutABandBeingDrawn)
{
    const struct
    {
        const char* name;
        std::function<void(RectangleStage&)> prepare;
    } cases[] = {
        {"zero width", [](RectangleStage& s) { s.Preview(QPointF(20, 20), QPointF(19, 40)); }},
        {"zero height", [](RectangleStage& s) { s.Preview(QPointF(20, 20), QPointF(40, 19)); }},
        {"hidden",
         [](RectangleStage& s) {
             s.Preview(QPointF(20, 20), QPointF(40, 40));
             s.tool->SetVisible(false);
         }},
        {"not drawing a new band",
         [](RectangleStage& s) {
             s.Preview(QPointF(20, 20), QPointF(40, 40));
             s.tool->SetState(DrawingToolFrame::StateMove);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectangleStage stage;
        // The pictures painted while preparing are dropped; the Paint() after it is the one
        // compared.
        c.prepare(stage);
        EXPECT_EQ(stage.Paint(), stage.Blank());
    }
}

TEST(DrawingToolRectangleTest, TheFrameAndTheCompanionSeeEveryEventAndTheReleaseClearsTheBand)
{
    RectangleStage stage;
    // Hidden first, so that the visibility checked after the press can only come from the press.
    stage.tool->SetVisible(false);
    EXPECT_TRUE(stage.Press(QPointF(20, 30)));
    EXPECT_TRUE(stage.tool->IsVisible());
    EXPECT_EQ(stage.tool->GetState(), DrawingToolFrame::StateCreate);
    EXPECT_TRUE(stage.tool->GetCompanion().IsPainting());
    const QCursor cursor = stage.view.viewport()->cursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(cursor.pixmap().toImage(),
              QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/rectangle.png")).toImage());

    stage.Move(QPointF(50, 60));
    EXPECT_EQ(stage.tool->GetSecondPoint(), QPointF(50, 60));
    EXPECT_NE(stage.Paint(), stage.Blank());
    EXPECT_TRUE(stage.Release(QPointF(50, 60)));
    EXPECT_FALSE(stage.tool->IsVisible());
    EXPECT_EQ(stage.tool->GetState(), DrawingToolFrame::StateIdle);
    EXPECT_EQ(stage.tool->GetFrameAreaF(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(stage.Paint(), stage.Blank());
    // One stroke in the companion's order: the press starts it, the move paints, and the release
    // asks about the wait cursor before it stops the stroke.
    EXPECT_EQ(stage.drawer->calls,
              (Calls{"PaintStart(20,30)", "Paint(50,60)", "NeedsWaitCursor", "PaintStop(50,60,false)"}));

    // A release without a press is still consumed; the companion has no stroke to end.
    stage.drawer->calls.clear();
    EXPECT_TRUE(stage.Release(QPointF(10, 10)));
    EXPECT_EQ(stage.drawer->calls, Calls{});
}

TEST(DrawingToolRectangleTest, LeavingTheViewHidesTheMaskOverlay)
{
    RectangleStage stage;
    // Drops whatever was recorded while the stage was built, so the list below holds the two
    // events of this test alone.
    stage.panel.maskViews.clear();
    QMouseEvent hover = Mouse(QEvent::MouseMove, stage.At(QPointF(20, 20)), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(stage.tool->HandleMouseMoveEvent(&hover));
    QEvent leave(QEvent::Leave);
    EXPECT_FALSE(stage.tool->HandleLeaveEvent(&leave));
    // The hover without a button sends the first pair and the leave the second: the first flag
    // falls from true to false while the other stays true. Both handlers return false, so neither
    // event is consumed.
    EXPECT_EQ(stage.panel.maskViews, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

#include "DrawingToolRectangleTest.moc"
