// The magnetic lasso on a real document of a generated picture: edge snapping, splitting an outline at
// its crossings, merging the outline set through the traced mask, and the user's gestures as scripts
// with the lasso records they write (a drawer that records them, and can refuse them).
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/throw_exception.hpp>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Tirvane::Testing;
using Record = DovizIded::LassoInfoDetails::Lasso;

// Tool id put on the lasso records that Show and the record test build by hand, so both describe
// the same tool.
constexpr auto LASSO_TOOL = static_cast<DovizIded::IToolsId::Value>(8);

// Keeps every lasso record handed to the document; refuses them while asked to.
class LassoDrawer : public DovizIded::ToolTesting::RecordingDrawer
{
public:
    using RecordingDrawer::RecordingDrawer;
    // Notes the record on its way to the base drawer, which still does the real work of applying
    // the shape and filling in stored.
    void ApplyShape(const DovizIded::ShapeInfo& shape, DovizIded::ShapeInfoBase::Ptr& stored) override
    {
        // The refusal comes before both other steps, so a refused shape is neither listed in
        // records nor passed to the base class. Listing it first would make a failed write look
        // like a completed one.
        if (refuse)
            BOOST_THROW_EXCEPTION(Exception("the document refuses the record"));
        records.push_back(shape->ToLassoInfo());
        RecordingDrawer::ApplyShape(shape, stored);
    }
    // Kept in the order of writing; the gesture test compares this sequence, so an extra or
    // repeated write shows up as a longer list.
    std::vector<DovizIded::LassoInfo> records;
    // Stays in force until it is set back, so a test can let its setup record through first and
    // refuse just the later ones.
    bool refuse = false;
};

// Concrete form of the lasso base that can be created in a test. The using declaration makes
// HandleChangeShapeItem public, which LassoStage::Replay needs in order to hand records to the
// tool directly.
class Lasso : public DrawingToolLassoMagneticBase
{
public:
    using DrawingToolLassoMagneticBase::DrawingToolLassoMagneticBase;
    std::string GetStatisticsParams(DovizIded::ParamListString&) const override { return "lasso"; }
    using DrawingToolLassoMagneticBase::HandleChangeShapeItem;
};

// A picture of the given colours per pixel in a document, a view of it at a scale (the scene may reach
// past the picture) and the lasso on it.
struct LassoStage
{
    // An invalid sceneSize, which is what QSize() and the {} in the case tables give, means the
    // scene is as large as the picture. The view is the scaled picture plus 200 pixels each way:
    // 120 x 90 at scale 2 gives a view of 440 x 380.
    LassoStage(const QImage& picture, double scale = 1.0, const QSize& sceneSize = QSize())
        : view(QRectF(QPointF(0, 0), sceneSize.isValid() ? sceneSize : picture.size()), scale,
               QSize(int(picture.width() * scale) + 200, int(picture.height() * scale) + 200))
    {
        // From here on the order is a chain: the document is made from the initializer, the
        // controller from the document, the drawer from the controller's drawer, and the tool from
        // the view and that drawer. No step can move ahead of the one it takes its argument from.
        StartRuntime();
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "lasso";
        initializer.filePath = "picture.png";
        // The slash is appended because QTemporaryDir::path() returns the directory without a
        // trailing one.
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = Util::ImageUtils::ImageToFrame(picture);
        initializer.imageSource = DovizIded::ImageSourceDrop;
        document = DovizIded::IDovizIded::Create(initializer);
        controller = std::make_shared<WorkspaceController>(nullptr, document);
        drawer = SP<LassoDrawer>(new LassoDrawer(controller->GetTirvaneDrawer()));
        tool = SP<Lasso>(new Lasso(view.view, drawer));
    }
    // Lets go of the tool while the view, drawer and document it was built on are still complete
    // members.
    ~LassoStage() { tool.reset(); }

    // Puts outlines into the tool as if the document had sent them. It bypasses the drawer, so
    // nothing is added to drawer->records; a test that needs the document to hold the outlines has
    // to write them as well, as the refusal test does with OnApply.
    void Show(const std::vector<Record>& lassos, int currentLasso, int currentPoint, bool saved = true)
    {
        DovizIded::LassoInfo record(LASSO_TOOL);
        record.RenderingSettings().lassos = lassos;
        record.RenderingSettings().currentLasso = currentLasso;
        record.RenderingSettings().currentPoint = currentPoint;
        record.SetSaved(saved);
        Replay(record, 0);
    }
    // Wraps the record in the event a drawer sends and calls the tool's handler directly. The kind
    // goes into the event unchanged, so a test can check whether it matters.
    void Replay(const DovizIded::LassoInfo& record, int kind)
    {
        DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
        event.shapeInfo = DovizIded::ShapeInfo(record);
        event.changeKind = kind;
        tool->HandleChangeShapeItem(event);
        // Delivers events posted while the record was handled, so that the caller's checks see the
        // settled state.
        QCoreApplication::processEvents();
    }
    // Takes a scene point and converts it through the view, so the same coordinates work at each
    // scale. No release follows: the lasso takes its points from presses alone.
    void Press(const QPoint& scenePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, view.At(scenePoint), button, button);
        tool->HandleMousePressEvent(&event);
    }
    // Sent with no button held, because an outline being drawn follows the free pointer and not a
    // drag.
    void Move(const QPoint& scenePoint)
    {
        QMouseEvent event = Mouse(QEvent::MouseMove, view.At(scenePoint), Qt::NoButton);
        tool->HandleMouseMoveEvent(&event);
    }
    // Goes straight to the tool's handler, so the result does not depend on which widget has the
    // keyboard focus.
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        tool->HandleKeyPressEvent(&event);
    }
    // Passes false to ToPolygon to get the points between the key points too; with true, a lost or
    // moved automatic point would go unnoticed.
    std::vector<QPolygon> Outlines() const
    {
        std::vector<QPolygon> outlines;
        for (const auto& polygon : tool->Polygons())
            outlines.push_back(polygon->ToPolygon(false));
        return outlines;
    }

    // Members are destroyed in reverse order. The view comes first and therefore goes last, after
    // the tool that was built on it.
    ViewStage view;
    // Declared ahead of the document, so the temporary directory is removed after this stage has
    // let go of the document that was given its path.
    QTemporaryDir folder;
    SP<DovizIded::IDovizIded> document;
    std::shared_ptr<WorkspaceController> controller;
    SP<LassoDrawer> drawer;
    SP<Lasso> tool;
};

// Fills the picture by asking for the colour of each pixel. The format has an alpha channel, which
// the merge tests depend on for their transparent areas.
QImage Picture(int width, int height, const std::function<QColor(int, int)>& colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, colour(x, y));
    return picture;
}

// One opaque colour throughout: there is no colour step to snap to, so points added along a stroke
// land on its midpoint, and no selection is dropped for covering transparent pixels.
QImage Plain(int width = 120, int height = 90)
{
    return Picture(width, height, [](int, int) { return QColor(90, 140, 200); });
}

// Builds the record form of an outline. With allKeys the third value of each point is true,
// marking it as a key point; without it the record carries no key points at all.
Record LassoOf(const QPolygon& outline, bool minus, bool allKeys = true)
{
    Record record;
    for (const QPoint& p : outline)
        record.points.emplace_back(p.x(), p.y(), allKeys);
    record.minus = minus;
    return record;
}

// Every point of the outline in order (a single point included).
QPolygon AllPoints(const LassoPolygon& polygon)
{
    QPolygon points;
    for (int i = 0; i < polygon.GetCount(); ++i)
        points << polygon.at(i).pos;
    return points;
}

// Corners clockwise on screen from the top left, with the first one not repeated at the end. The
// far corners lie at x + size, so Square(10, 10, 40) reaches to 50 and crosses Square(30, 30, 40)
// at (50, 30) and (30, 50).
QPolygon Square(int x, int y, int size)
{
    return QPolygon(
        QVector<QPoint>{QPoint(x, y), QPoint(x + size, y), QPoint(x + size, y + size), QPoint(x, y + size)});
}

// Runs one snapping step at a time. The tool starts from the midpoint between the last point and
// the cursor, and looks across the stroke for the strongest colour step.
TEST(LassoMagneticTest, SnappingPicksTheStrongestStepAcrossTheStroke)
{
    struct Case
    {
        const char* name;
        QImage picture;
        double scale;
        QSize scene;
        QPoint start;
        QPoint cursor;
        std::vector<QPoint> added;  // points after the start point
    };
    const QImage plain = Plain(120, 90);
    // Column 49 is the last black one and column 50 the first white one, so the step lies between
    // them.
    const QImage edge = Picture(100, 80, [](int x, int) { return x < 50 ? Qt::black : Qt::white; });
    // The least stroke length is 20 screen pixels: 19 add nothing and 20 add the midpoint (40,
    // 40). At zoom 2 that is 10 scene pixels, since 9 make 18 on screen. From (45, 20) to (45, 60)
    // the midpoint is (45, 40), and the search sideways moves it to the step at (49, 40). From (2,
    // 2) to (-30, -30) the midpoint (-14, -14) is brought back to (0, 0). Outside the picture 20
    // pixels are not enough: 35 add nothing, 40 do.
    const Case cases[] = {
        {"19 px at zoom 1", plain, 1.0, {}, {30, 40}, {49, 40}, {}},
        {"20 px at zoom 1", plain, 1.0, {}, {30, 40}, {50, 40}, {{40, 40}}},
        {"9 scene px at zoom 2", plain, 2.0, {}, {30, 40}, {39, 40}, {}},
        {"10 scene px at zoom 2", plain, 2.0, {}, {30, 40}, {30, 50}, {{30, 45}}},
        {"vertical edge crossed", edge, 1.0, {}, {45, 20}, {45, 60}, {{49, 40}}},
        {"midpoint beyond the top-left corner", plain, 1.0, {}, {2, 2}, {-30, -30}, {{0, 0}}},
        {"search line reaching the left border", edge, 1.0, {}, {5, 20}, {5, 60}, {{0, 40}}},
        {"outside the picture, far enough", edge, 1.0, {300, 200}, {150, 40}, {150, 80}, {{150, 60}}},
        {"outside the picture, too near", edge, 1.0, {300, 200}, {150, 40}, {150, 75}, {}},
    };
    for (const Case& c : cases) {
        LassoStage stage(c.picture, c.scale, c.scene);
        stage.Press(c.start);
        ASSERT_EQ(stage.tool->GetState(), DrawingToolLassoMagneticBase::Drawing) << c.name;
        // The cursor is set and Magnetize called by hand instead of sending a move, so exactly
        // this one step is measured.
        stage.tool->SetCursorPoint(c.cursor);
        stage.tool->Magnetize();
        QPolygon expected({c.start});
        for (const QPoint& p : c.added)
            expected << p;
        EXPECT_EQ(AllPoints(*stage.tool->GetCurrentPolygon()), expected) << c.name;
        // The current index follows the last point: 0 when nothing was added, 1 after one snapped
        // point.
        EXPECT_EQ(stage.tool->GetCurrentIndex(), expected.size() - 1) << c.name;
    }
}

TEST(LassoMagneticTest, SplittingAFigureEightGivesItsLoopsTheirOwnMode)
{
    LassoStage stage(Plain());
    // The first side runs along y = x and the third along y = 40 - x, so they cross at (20, 20).
    // Cutting there gives two triangles that wind in opposite directions, and the expected modes
    // differ accordingly: one adding, one subtracting.
    const QPolygon eight({QPoint(0, 0), QPoint(40, 40), QPoint(40, 0), QPoint(0, 40)});
    // The record has no key flags and does not contain (20, 20), so a button found at the crossing
    // below must come from the split itself.
    stage.Show({LassoOf(eight, false, false)}, 0, 0);
    ASSERT_EQ(stage.tool->Polygons().size(), 1u);
    // Returns true when it has split something, and replaces the outline in the tool's own set:
    // one polygon before, two after.
    EXPECT_TRUE(stage.tool->CheckSelfIntersection());
    ASSERT_EQ(stage.Outlines().size(), 2u);
    EXPECT_EQ(stage.Outlines()[0], QPolygon({QPoint(40, 40), QPoint(40, 0), QPoint(20, 20)}));
    EXPECT_EQ(stage.Outlines()[1], QPolygon({QPoint(0, 0), QPoint(20, 20), QPoint(0, 40)}));
    EXPECT_FALSE(stage.tool->Polygons()[0]->isMinus());
    EXPECT_TRUE(stage.tool->Polygons()[1]->isMinus());
    // The crossing became a key point of both loops.
    EXPECT_TRUE(stage.tool->Polygons()[0]->at(2).button);
    EXPECT_TRUE(stage.tool->Polygons()[1]->at(1).button);

    // A simple outline stays as it is.
    stage.Show({LassoOf(Square(10, 10, 30), false)}, 0, 0);
    // The second Show has replaced the two loops. With no crossing the call returns false and must
    // leave the point order alone too, since the outlines are compared point by point.
    EXPECT_FALSE(stage.tool->CheckSelfIntersection());
    EXPECT_EQ(stage.Outlines(), std::vector<QPolygon>{Square(10, 10, 30)});
}

TEST(LassoMagneticTest, MergingRebuildsTheSetFromTheTracedSelection)
{
    struct Case
    {
        const char* name;
        QImage picture;
        std::vector<Record> lassos;
        std::vector<bool> minus;  // of the polygons after the merge
    };
    // Columns 0 to 59 are fully transparent, the rest opaque.
    const QImage transparentLeft =
        Picture(120, 90, [](int x, int) { return x < 60 ? QColor(0, 0, 0, 0) : QColor(90, 140, 200); });
    // Overlapping squares of one mode fuse into one outline. A hole survives when it cuts into an
    // adding outline, and is dropped when it lies apart: 60 to 80 against 5 to 35. With no adding
    // outline in the set, the two subtracting ones fuse and stay subtracting. Over the
    // half-transparent picture, the square from 10 to 40 covers nothing visible and vanishes,
    // while the one from 40 to 80 reaches column 60 and stays.
    const Case cases[] = {
        {"a lone adding outline", Plain(), {LassoOf(Square(20, 20, 40), false)}, {false}},
        {"two overlapping adding outlines",
         Plain(),
         {LassoOf(Square(10, 10, 40), false), LassoOf(Square(30, 30, 40), false)},
         {false}},
        {"a subtracting outline inside an adding one",
         Plain(),
         {LassoOf(Square(10, 10, 60), false), LassoOf(Square(30, 30, 20), true)},
         {false, true}},
        {"a subtracting outline off every adding one",
         Plain(),
         {LassoOf(Square(5, 5, 30), false), LassoOf(Square(60, 40, 20), true)},
         {false}},
        {"subtracting outlines first",
         Plain(),
         {LassoOf(Square(10, 10, 40), true), LassoOf(Square(30, 30, 40), true)},
         {true}},
        {"over fully transparent pixels only", transparentLeft, {LassoOf(Square(10, 10, 30), false)}, {}},
        {"reaching visible pixels", transparentLeft, {LassoOf(Square(40, 10, 40), false)}, {false}},
    };
    for (const Case& c : cases) {
        LassoStage stage(c.picture);
        // Makes the last outline current, at its first point, so the merge has a current point to
        // carry over.
        stage.Show(c.lassos, int(c.lassos.size()) - 1, 0);
        ASSERT_EQ(stage.tool->Polygons().size(), c.lassos.size()) << c.name;
        stage.tool->CheckIntersection();
        std::vector<bool> minus;
        for (const auto& polygon : stage.tool->Polygons())
            minus.push_back(polygon->isMinus());
        // Compares the order as well as the count: the adding outline comes before its hole.
        EXPECT_EQ(minus, c.minus) << c.name;
        // An emptied set must leave no current outline and index -1, or later gestures would refer
        // to a polygon that is gone. Otherwise the test asks just that something is current, not
        // which outline.
        if (c.minus.empty()) {
            EXPECT_EQ(stage.tool->GetCurrentPolygon(), nullptr) << c.name;
            EXPECT_EQ(stage.tool->GetCurrentIndex(), -1) << c.name;
        } else {
            EXPECT_NE(stage.tool->GetCurrentPolygon(), nullptr) << c.name;
        }
    }
}

// Only a small patch of the picture is visible; a hole cut around it leaves a selection of transparent
// pixels only, which empties the set; a hole that leaves part of the patch keeps it.
TEST(LassoMagneticTest, AMergeKeepsASelectionOnlyWhereItCoversVisiblePixels)
{
    // The visible patch is 10 x 10 pixels: columns 40 to 49, rows 30 to 39.
    const QImage patch = Picture(120, 90, [](int x, int y) {
        return x >= 40 && x < 50 && y >= 30 && y < 40 ? QColor(90, 140, 200) : QColor(0, 0, 0, 0);
    });
    struct Case
    {
        const char* name;
        std::vector<Record> lassos;
        size_t polygons;
    };
    // The hole from (30, 20) to (60, 50) swallows the patch, so both outlines go. The one from
    // (30, 20) to (42, 32) takes just its corner, so outline and hole stay. An outline starting at
    // column 49 still covers the patch's last column and is kept, which pins the border down to
    // one pixel; one starting at column 55 misses the patch.
    const Case cases[] = {
        {"the hole holds the whole patch",
         {LassoOf(Square(10, 10, 70), false), LassoOf(Square(30, 20, 30), true)},
         0},
        {"the hole holds part of it",
         {LassoOf(Square(10, 10, 70), false), LassoOf(Square(30, 20, 12), true)},
         2},
        {"the outline runs over the patch's last column",
         {LassoOf(QPolygon({QPoint(49, 5), QPoint(100, 5), QPoint(100, 80), QPoint(49, 80)}), false)},
         1},
        {"the patch beside the outline", {LassoOf(Square(55, 10, 40), false)}, 0},
    };
    for (const Case& c : cases) {
        LassoStage stage(patch);
        stage.Show(c.lassos, int(c.lassos.size()) - 1, 0);
        stage.tool->CheckIntersection();
        EXPECT_EQ(stage.tool->Polygons().size(), c.polygons) << c.name;
    }
}

TEST(LassoMagneticTest, MergedOutlinesRunThroughTheCrossingsAsKeyPoints)
{
    LassoStage stage(Plain());
    // The first square's right side at x = 50 meets the second's top at y = 30, and its bottom at
    // y = 50 meets the second's left side at x = 30. Neither crossing is a corner of an input
    // square, so the merge has to create both points.
    stage.Show({LassoOf(Square(10, 10, 40), false), LassoOf(Square(30, 30, 40), false)}, 1, 0);
    stage.tool->CheckIntersection();
    ASSERT_EQ(stage.tool->Polygons().size(), 1u);
    const LassoPolygon& merged = *stage.tool->Polygons().front();
    for (const QPoint& crossing : {QPoint(50, 30), QPoint(30, 50)}) {
        // Searching the full point list keeps the index usable with at(); in the list of key
        // points alone the positions would not match. A missing point gives -1, which the
        // assertion stops before at() is reached.
        const int index = merged.ToPolygon(false).indexOf(crossing);
        ASSERT_GE(index, 0) << crossing.x();
        EXPECT_TRUE(merged.at(index).button) << crossing.x();
    }
    // The union's corners are on the outline as well.
    for (const QPoint& corner : {QPoint(10, 10), QPoint(70, 70)})
        EXPECT_GE(merged.ToPolygon(false).indexOf(corner), 0) << corner.x();
}

TEST(LassoMagneticTest, AMergeWithoutACurrentPointSelectsTheLastPointAfterwards)
{
    LassoStage stage(Plain());
    // The record names no outline: nothing is current before the merge.
    stage.Show({LassoOf(Square(10, 10, 40), false), LassoOf(Square(30, 30, 40), false)}, -1, -1);
    ASSERT_EQ(stage.tool->GetCurrentPolygon(), nullptr);
    stage.tool->CheckIntersection();
    ASSERT_EQ(stage.tool->Polygons().size(), 1u);
    EXPECT_EQ(stage.tool->GetCurrentPolygon(), stage.tool->Polygons().front().data());
    // Both input outlines are gone after the merge, so the choice falls on the last point of the
    // one that replaced them.
    EXPECT_EQ(stage.tool->GetCurrentIndex(), stage.tool->Polygons().front()->GetCount() - 1);
}

// One user gesture after another, on a plain picture; the outline follows the pointer.
struct Gesture
{
    enum Kind
    {
        Press,
        Move,
        Key,
        Minus,
        ResetAll
    } kind;
    // Read for Press and Move; the other kinds leave it empty.
    QPoint point;
    // Its meaning depends on the kind: the Qt key for Key, the mouse button for Press, where 0
    // means left, and on or off for Minus. Move and ResetAll ignore it.
    int key = 0;
};

TEST(LassoMagneticTest, GesturesWriteOneRecordPerCompletedChange)
{
    using G = Gesture;
    // Key points clicked on a square of 40 px from (20, 20); the pointer leaves the finish circle first and
    // comes back into it to close the outline.
    const std::vector<Gesture> square = {{G::Press, {20, 20}}, {G::Move, {60, 20}},  {G::Press, {60, 20}},
                                         {G::Press, {60, 60}}, {G::Press, {20, 60}}, {G::Move, {21, 21}}};
    // Takes the first list by value, so appending to it leaves the shared square unchanged for the
    // next case.
    auto with = [](std::vector<Gesture> gestures, const std::vector<Gesture>& more) {
        gestures.insert(gestures.end(), more.begin(), more.end());
        return gestures;
    };
    struct Case
    {
        const char* name;
        std::vector<Gesture> gestures;
        // Counts the outline still being drawn too, which is why Backspace with five points
        // expects one polygon while no record has been written.
        size_t polygons;
        DrawingToolLassoMagneticBase::LassoState state;
        std::vector<size_t> records;  // outlines in each record written
    };
    // A record is written when an outline is completed or a finished selection is cleared;
    // dropping an unfinished outline writes none. In the Backspace cases the move from (20, 20) to
    // (60, 20) adds the midpoint (40, 20), so with presses at (60, 20) and (60, 60) there are four
    // points, and removing one drops the outline. A fifth at (20, 60) keeps it in drawing. The
    // press at (42, 22) is close to that midpoint, so it starts no second outline.
    const Case cases[] = {
        {"a closed outline", square, 1, DrawingToolLassoMagneticBase::Idle, {1}},
        {"three points closed",
         {{G::Press, {20, 20}}, {G::Move, {45, 20}}, {G::Move, {21, 21}}},
         0,
         DrawingToolLassoMagneticBase::Idle,
         {}},
        {"Escape while drawing",
         {{G::Press, {20, 20}}, {G::Move, {60, 20}}, {G::Key, {}, Qt::Key_Escape}},
         0,
         DrawingToolLassoMagneticBase::Idle,
         {}},
        {"Escape after closing",
         with(square, {{G::Key, {}, Qt::Key_Escape}}),
         0,
         DrawingToolLassoMagneticBase::Idle,
         {1, 0}},
        {"Return while idle",
         with(square, {{G::Key, {}, Qt::Key_Return}}),
         1,
         DrawingToolLassoMagneticBase::Idle,
         {1}},
        {"a right press", {{G::Press, {20, 20}, Qt::RightButton}}, 0, DrawingToolLassoMagneticBase::Idle, {}},
        {"subtract mode while drawing",
         {{G::Press, {20, 20}}, {G::Move, {60, 20}}, {G::Minus, {}, 1}},
         0,
         DrawingToolLassoMagneticBase::Idle,
         {}},
        {"Backspace with four points",
         {{G::Press, {20, 20}},
          {G::Move, {60, 20}},
          {G::Press, {60, 20}},
          {G::Press, {60, 60}},
          {G::Key, {}, Qt::Key_Backspace}},
         0,
         DrawingToolLassoMagneticBase::Idle,
         {}},
        {"Backspace with five points",
         {{G::Press, {20, 20}},
          {G::Move, {60, 20}},
          {G::Press, {60, 20}},
          {G::Press, {60, 60}},
          {G::Press, {20, 60}},
          {G::Key, {}, Qt::Key_Backspace}},
         1,
         DrawingToolLassoMagneticBase::Drawing,
         {}},
        {"a press near an outline point",
         with(square, {{G::Press, {42, 22}}}),
         1,
         DrawingToolLassoMagneticBase::Idle,
         {1}},
        {"reset of the whole selection",
         with(square, {{G::ResetAll, {}}}),
         0,
         DrawingToolLassoMagneticBase::Idle,
         {1, 0}},
    };
    for (const Case& c : cases) {
        LassoStage stage(Plain(140, 120));
        for (const Gesture& g : c.gestures) {
            switch (g.kind) {
                case G::Press:
                    // A press without a stated button has key 0 and falls to the left button.
                    stage.Press(g.point, g.key == Qt::RightButton ? Qt::RightButton : Qt::LeftButton);
                    break;
                case G::Move:
                    stage.Move(g.point);
                    break;
                case G::Key:
                    stage.Key(g.key);
                    break;
                case G::Minus:
                    stage.tool->OnSetLassoMinus(g.key != 0);
                    break;
                case G::ResetAll:
                    stage.tool->OnResetSelection();
                    break;
            }
        }
        EXPECT_EQ(stage.tool->Polygons().size(), c.polygons) << c.name;
        EXPECT_EQ(stage.tool->GetState(), c.state) << c.name;
        // Reduces each record to its number of outlines: {1, 0} means one write with the closed
        // outline, then one with an empty selection.
        std::vector<size_t> written;
        for (const auto& record : stage.drawer->records)
            written.push_back(record.RenderingSettings().lassos.size());
        EXPECT_EQ(written, c.records) << c.name;
        // An empty selection is written as unsaved and one with outlines as saved. This matches
        // the replay side, where an unsaved record shows nothing.
        for (const auto& record : stage.drawer->records)
            EXPECT_EQ(record.IsSaved(), !record.RenderingSettings().lassos.empty()) << c.name;
    }
}

TEST(LassoMagneticTest, ARecordShowsEachOutlineOnceAndAnUnsavedOneNothing)
{
    LassoStage stage(Plain());
    DovizIded::LassoInfo record(LASSO_TOOL);
    record.RenderingSettings().lassos = {LassoOf(Square(10, 10, 30), false),
                                         LassoOf(Square(50, 20, 20), true)};
    record.RenderingSettings().currentLasso = 1;
    record.RenderingSettings().currentPoint = 2;
    // The same record arrives twice under different kinds. The tool has to replace its outlines
    // and not append, so two are expected, not four.
    stage.Replay(record, 7);
    stage.Replay(record, 0);
    EXPECT_EQ(stage.Outlines(), (std::vector<QPolygon>{Square(10, 10, 30), Square(50, 20, 20)}));
    // The record's indices count from zero: currentLasso 1 is the second outline and currentPoint
    // 2 its third point.
    EXPECT_EQ(stage.tool->GetCurrentPolygon(), stage.tool->Polygons()[1].data());
    EXPECT_EQ(stage.tool->GetCurrentIndex(), 2);
    EXPECT_TRUE(stage.tool->GetGreyRegion()->isVisible());
    // Showing a record must not write one back, or the document's own events would cause new
    // records.
    EXPECT_TRUE(stage.drawer->records.empty());

    // Index 5 is beyond the two outlines; the tool must treat that as nothing current and not look
    // it up.
    record.RenderingSettings().currentLasso = 5;
    stage.Replay(record, 0);
    EXPECT_EQ(stage.tool->GetCurrentPolygon(), nullptr);

    // The record still lists both outlines, so it is the saved flag alone that empties the scene
    // and hides the grey region.
    record.SetSaved(false);
    stage.Replay(record, 0);
    EXPECT_TRUE(stage.tool->Polygons().empty());
    EXPECT_FALSE(stage.tool->GetGreyRegion()->isVisible());
}

TEST(LassoMagneticTest, ARefusedRecordIsReportedAndTheDocumentsSelectionShown)
{
    LassoStage stage(Plain());
    stage.Show({LassoOf(Square(10, 10, 30), false)}, 0, 0);
    // Show does not reach the document, so the outline is written here first; without this there
    // would be nothing to restore after the refusal.
    stage.tool->OnApply();
    ASSERT_EQ(stage.drawer->records.size(), 1u);

    int thrown = 0;
    QObject::connect(stage.tool.get(), &DrawingToolLassoMagneticBase::throwEvent,
                     [&thrown](const DovizIded::ICoreEventHandler::ThrowEvent& event) {
                         // Counts just the events that carry an exception.
                         thrown += event.exception ? 1 : 0;
                     });
    stage.drawer->refuse = true;
    // The reset wants to write an empty selection. The drawer's exception must not escape from
    // this call: it arrives once as throwEvent, and the tool goes back to the outline the document
    // holds.
    stage.tool->OnResetSelection();
    EXPECT_EQ(thrown, 1);
    // The document still holds the outline, and so does the scene.
    EXPECT_EQ(stage.Outlines(), std::vector<QPolygon>{Square(10, 10, 30)});
}

// What the context menu offered while it was open: shown, and per action visible and enabled.
struct MenuSeen
{
    // Stays false if the timer callback did not run, so a menu that was never opened fails the
    // check.
    bool shown = false;
    std::vector<std::pair<bool, bool>> actions;  // DeletePoint, DeletePolygon, CloseOutline
};

// The menu blocks its caller while it is open, so it has to be inspected from inside. The zero
// timer is set before open() and fires in the event loop that runs while the menu is up; it notes
// the state and closes the menu, which lets open() return.
MenuSeen OpenMenu(Lasso& tool, const std::function<void()>& open)
{
    MenuSeen seen;
    QTimer::singleShot(0, [&tool, &seen] {
        QMenu* menu = tool.GetContextMenu();
        seen.shown = menu->isVisible();
        for (const auto action :
             {DrawingToolLassoMagneticBase::DeletePoint, DrawingToolLassoMagneticBase::DeletePolygon,
              DrawingToolLassoMagneticBase::CloseOutline})
            seen.actions.emplace_back(tool.FindAction(action)->isVisible(),
                                      tool.FindAction(action)->isEnabled());
        // Has to come after the actions are read, and must not be left out: open() would keep
        // waiting for a user.
        menu->close();
    });
    open();
    return seen;
}

TEST(LassoMagneticTest, TheContextMenuOffersWhatFitsTheState)
{
    using Actions = std::vector<std::pair<bool, bool>>;
    struct Case
    {
        const char* name;
        std::function<void(LassoStage&)> prepare;
        // Chooses the route: the handler for a point button's own menu, or a context menu event on
        // the view.
        bool onButton;
        Actions
            actions;  // (visible, enabled) of DeletePoint, DeletePolygon, CloseOutline; hidden is disabled
    };
    // DeletePoint is shown throughout but enabled on a point button alone. DeletePolygon is
    // enabled as soon as an outline exists, including one still being drawn. CloseOutline appears
    // just while drawing.
    const Case cases[] = {
        {"idle without outlines", [](LassoStage&) {}, false, {{true, false}, {true, false}, {false, false}}},
        {"idle beside an outline",
         [](LassoStage& stage) { stage.Show({LassoOf(Square(20, 20, 40), false)}, 0, 0); },
         false,
         {{true, false}, {true, true}, {false, false}}},
        {"while drawing",
         [](LassoStage& stage) {
             stage.Press({20, 20});
             stage.Move({60, 20});
         },
         false,
         {{true, false}, {true, true}, {true, true}}},
        {"on a point button",
         [](LassoStage& stage) { stage.Show({LassoOf(Square(20, 20, 40), false)}, 0, 0); },
         true,
         {{true, true}, {true, true}, {false, false}}},
    };
    for (const Case& c : cases) {
        LassoStage stage(Plain());
        stage.view.view.show();
        c.prepare(stage);
        const MenuSeen seen = OpenMenu(*stage.tool, [&] {
            if (c.onButton) {
                // Show made point 0 current, so the index 1 checked further down proves that
                // opening the menu on a button selects that button's point.
                stage.tool->handleContextMenu(QPointF(10, 10),
                                              stage.tool->Polygons().front()->at(1).button.data());
            } else {
                // The point (100, 80) is clear of the square, which ends at 60, so no point button
                // is involved.
                QContextMenuEvent event(QContextMenuEvent::Mouse, stage.view.At(QPoint(100, 80)));
                EXPECT_TRUE(stage.tool->HandleContextMenuEvent(&event)) << c.name;
            }
        });
        EXPECT_TRUE(seen.shown) << c.name;
        EXPECT_EQ(seen.actions, c.actions) << c.name;
        if (c.onButton) {
            EXPECT_EQ(stage.tool->GetCurrentIndex(), 1) << c.name;
        }
    }
}

TEST(LassoMagneticTest, DrawingInTheEdgeBandScrollsTheViewEvery50Ms)
{
    // A picture larger than its view, so that both scroll bars show.
    LassoStage stage(Plain(600, 500));
    QGraphicsView& view = stage.view.view;
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(300, 250);
    view.show();
    // Starting at 50 leaves room to the left and above; at 0 the bars could not move by -3 in the
    // corner case.
    view.horizontalScrollBar()->setValue(50);
    view.verticalScrollBar()->setValue(50);
    QTimer* timer = stage.tool->GetScrollTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 50);

    const QRect viewport = view.viewport()->geometry();
    // Places the real cursor as well as sending the event, so that code asking for the cursor
    // position at a timer tick gets the same point as the move handler.
    auto moveTo = [&](const QPoint& viewportPoint) {
        QCursor::setPos(view.viewport()->mapToGlobal(viewportPoint));
        QMouseEvent event = Mouse(QEvent::MouseMove, viewportPoint, Qt::NoButton);
        stage.tool->HandleMouseMoveEvent(&event);
    };
    // Idle: no scrolling however near the edge.
    moveTo(QPoint(viewport.width() - 2, viewport.height() / 2));
    EXPECT_FALSE(timer->isActive());

    // Given in viewport coordinates without going through the stage's Press, because the bands are
    // measured from the viewport's edges.
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton, Qt::LeftButton);
    stage.tool->HandleMousePressEvent(&press);
    ASSERT_EQ(stage.tool->GetState(), DrawingToolLassoMagneticBase::Drawing);
    moveTo(QPoint(150, viewport.height() / 2));
    EXPECT_FALSE(timer->isActive()) << "away from the edges";

    struct Case
    {
        const char* name;
        QPoint at;
        int dx, dy;
    };
    const int w = viewport.width(), h = viewport.height();
    // Five pixels from an edge is inside its band. One tick moves the bar by 3 towards that edge,
    // and in a corner both bars move.
    const Case cases[] = {
        {"right band", {w - 5, h / 2}, 3, 0},
        {"bottom band", {w / 2, h - 5}, 0, 3},
        {"top-left corner", {5, 5}, -3, -3},
    };
    for (const Case& c : cases) {
        moveTo(c.at);
        ASSERT_TRUE(timer->isActive()) << c.name;
        // Read just before waiting, since the cases share one view and earlier ones have already
        // scrolled it. The wait ends with the first timeout, so the difference is the step of a
        // single tick.
        const int x = view.horizontalScrollBar()->value(), y = view.verticalScrollBar()->value();
        QSignalSpy fired(timer, &QTimer::timeout);
        ASSERT_TRUE(fired.wait(1000)) << c.name;
        EXPECT_EQ(view.horizontalScrollBar()->value() - x, c.dx) << c.name;
        EXPECT_EQ(view.verticalScrollBar()->value() - y, c.dy) << c.name;
        // The view's own step is kept.
        EXPECT_NE(view.verticalScrollBar()->singleStep(), 3) << c.name;
    }
    // Out of the band the next tick stops the timer.
    moveTo(QPoint(w / 2, h / 2));
    QSignalSpy fired(timer, &QTimer::timeout);
    // A timer that has already stopped would send no timeout, and the wait would run its full
    // second for nothing.
    if (timer->isActive())
        fired.wait(1000);
    EXPECT_FALSE(timer->isActive());
}

TEST(LassoMagneticTest, TheCursorShowsWhatAPressWouldDo)
{
    const QImage plus = QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticPlus.png")).toImage();
    const QImage minus = QPixmap(QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticMinus.png")).toImage();
    // Without these checks, two images that failed to load, or two equal ones, would let the
    // cursor comparisons pass without proving anything.
    ASSERT_FALSE(plus.isNull());
    ASSERT_FALSE(minus.isNull());
    ASSERT_NE(plus, minus);
    LassoStage stage(Plain(140, 120));
    QWidget* viewport = stage.view.view.viewport();
    auto pixmap = [viewport] {
        // Both sides of the comparison are brought to one pixel format, because images of
        // different formats can compare as unequal even when they look the same.
        return viewport->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage plusArgb = plus.convertToFormat(QImage::Format_ARGB32);
    const QImage minusArgb = minus.convertToFormat(QImage::Format_ARGB32);

    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pixmap(), plusArgb) << "adding";
    stage.tool->OnSetLassoMinus(true);
    // The subtract cursor is looked at after a move; the test does not claim that the mode change
    // alone already switches it.
    stage.Move({100, 100});
    EXPECT_EQ(pixmap(), minusArgb) << "subtracting";
    stage.tool->OnSetLassoMinus(false);

    stage.Show({LassoOf(Square(20, 20, 40), false)}, 0, 0);
    // The square's top side runs along y = 20 from x = 20 to 60, so this point is 2 pixels off the
    // line and far from both corners: closeness to the line is enough.
    stage.Move({40, 22});
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor) << "near an outline: a key point";
    stage.Move({100, 100});
    EXPECT_EQ(pixmap(), plusArgb) << "away from every outline";

    PointButtonItem* button = stage.tool->Polygons().front()->at(0).button.data();
    ASSERT_NE(button, nullptr);
    stage.tool->mousePressEvent(button);
    // Press, move and release are sent for the button itself, in that order. The move by (2, 0) is
    // what the test checks as MovingPoint, and the release brings the tool back to Idle.
    stage.tool->mouseMoveEvent(QPointF(2, 0), button);
    EXPECT_EQ(stage.tool->GetState(), DrawingToolLassoMagneticBase::MovingPoint);
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeAllCursor) << "dragging a key point";
    stage.tool->mouseReleaseEvent(button);
    EXPECT_EQ(stage.tool->GetState(), DrawingToolLassoMagneticBase::Idle);

    // Well away from the square, so the press starts a new outline instead of working on the
    // existing one.
    stage.Press({90, 90});
    EXPECT_EQ(pixmap(), plusArgb) << "drawing";
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
