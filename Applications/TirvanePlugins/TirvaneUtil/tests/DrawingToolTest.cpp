// The drawing-tool base (brush-outline cursor, cursor application, mouse tracking), the brush settings a
// panel hands to the paint modes, the scene-item factory and the document pointer of workspace users.
#include "BusProbe.h"
#include "WorkspaceControllerProviderTestSupport.h"
#include <Testing/WorkspaceWindowDouble.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/Saturate.h>
#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>
#include <TirvaneUtil/DrawingTools/UniversalDrawingTool.h>
#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QKeyEvent>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// A brush tool that counts how often its cursor picture is drawn (the fill colour is read once per drawing).
class CountingBrushTool : public DrawingTool
{
public:
    using DrawingTool::DrawingTool;
    void cancelDrawing() override {}
    // A test sets the flag to choose whether the tool takes a key, which decides if a forwarding
    // tool reports it as unhandled.
    bool HandleKeyPressEvent(QKeyEvent*) override { return consumeKeys; }
    bool HandleMousePressEvent(QMouseEvent*) override { return false; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}
    // Sets a typed cursor as a real tool would, which makes the base class draw the picture; a
    // test that triggers this needs a brush on the drawer.
    void updateCursor() override
    {
        ++updates;
        setTypedCursor(CursorPlus);
    }
    void HandleResetWorkspaceController() override { ++resets; }
    // Being asked for the fill colour stands for one drawing of the picture, so an unchanged count
    // means the cached one was used. The transparent answer keeps the fill from covering the
    // pixels the tests examine.
    QColor GetCursorFillColor() const override
    {
        ++drawings;
        return Qt::transparent;
    }

    bool consumeKeys = false;
    // Mutable because the const colour getter does the counting.
    mutable int drawings = 0;
    int updates = 0;
    int resets = 0;
};

// Accepts fully opaque black alone, so a pixel softened by antialiasing does not count as part of
// a line.
bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgba(0, 0, 0, 255);
}

// Opens a plain image through a real controller and hands its drawer to the tools. The tests
// change the brush on that drawer and the zoom on the view, the two sources of the cursor's size.
class DrawingToolTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_path = m_folder.filePath("images/plain.png");
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(m_path));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_provider, ioPath(m_path.toStdString()), std::string());
        m_drawer = m_controller->GetTirvaneDrawer();
        // The width of 400 is also the upper limit that the cursor size test runs into.
        m_view.resize(400, 300);
    }
    void TearDown() override
    {
        // The drawer comes from the controller and the controller from the provider, so they are
        // let go in that order. A test may have reset some of them already; resetting an empty
        // pointer does nothing.
        m_drawer.reset();
        m_controller.reset();
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // Installs a new settings object each time instead of altering the current one, so a tool made
    // earlier has to look at the drawer again to notice the change.
    void SetBrush(unsigned size, int softness)
    {
        SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
        brush->SetSize(size);
        brush->SetSoftness(softness);
        m_drawer->SetBrush(brush);
    }
    // Takes the drawer as an argument so that a test can also build a tool with none.
    SP<CountingBrushTool> MakeTool(const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        return SP<CountingBrushTool>(new CountingBrushTool(m_view, drawer));
    }

    QString m_path;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_controller;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    QGraphicsView m_view;
};

TEST_F(DrawingToolTest, CursorSideFollowsBrushZoomAndScreenAndRoundingToZeroIsEmpty)
{
    struct Case
    {
        unsigned size;
        double zoom;
        double screen;
        int side;
    };
    // The side is size times zoom times screen factor: 40 x 2 gives 80 and 40 x 1.5 gives 60. A
    // size of 1 at a quarter zoom is 0.25, which rounds to an empty picture. 500 x 10 would be
    // 5000 and is cut to the view's width of 400, not to its height of 300.
    const Case cases[] = {
        {41, 1.0, 1.0, 41}, {40, 2.0, 1.0, 80},    {40, 1.0, 1.5, 60},
        {1, 0.25, 1.0, 0},  {500, 10.0, 1.0, 400},  // never wider than the view
    };
    for (const Case& c : cases) {
        SetBrush(c.size, 0);
        m_view.setTransform(QTransform::fromScale(c.zoom, c.zoom));
        // A fresh tool for each case, so no picture cached for the previous brush can answer.
        const SP<CountingBrushTool> tool = MakeTool(m_drawer);
        const QPixmap picture = tool->GetCursorImage(c.screen, IDrawingTool::CursorPlain);
        EXPECT_EQ(picture.width(), c.side) << c.size << " at " << c.zoom;
        EXPECT_EQ(picture.height(), c.side) << c.size << " at " << c.zoom;
    }
}

TEST_F(DrawingToolTest, SoftnessDrawsTheHardCoreInsideTheOutline)
{
    // Row 20 of a 41-pixel cursor: the black pixels left of the centre tell the circles drawn.
    struct Case
    {
        int softness;
        bool core;
    };
    for (const Case& c : {Case{0, false}, Case{100, false}, Case{50, true}}) {
        SetBrush(41, c.softness);
        const SP<CountingBrushTool> tool = MakeTool(m_drawer);
        const QImage image = tool->GetCursorImage(1.0, IDrawingTool::CursorPlain).toImage();
        // The pixel positions below hold for this width alone, so the test stops if it differs.
        ASSERT_EQ(image.width(), 41);
        // The outer outline is a black ring with a white one directly inside it, and it is there
        // at every softness.
        EXPECT_TRUE(IsBlack(image, 0, 20)) << c.softness;
        EXPECT_EQ(QColor::fromRgba(image.pixel(1, 20)), QColor(Qt::white)) << c.softness;
        int left = -1;
        int right = -1;
        // Skips three pixels at each end, where the outline lies, so that whatever black remains
        // belongs to an inner circle.
        for (int x = 3; x < 38; ++x) {
            if (IsBlack(image, x, 20)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (c.core) {
            // At softness 50 the inner circle runs from 10 to 30, about half the width of the
            // 41-pixel outline. At 0 and 100 there is no separate circle to find.
            EXPECT_EQ(left, 10);
            EXPECT_EQ(right - left, 20);
        } else {
            EXPECT_EQ(left, -1) << c.softness;
        }
    }
}

TEST_F(DrawingToolTest, CursorPictureIsCachedPerTypeBrushAndFactor)
{
    SetBrush(41, 0);
    const SP<CountingBrushTool> tool = MakeTool(m_drawer);
    tool->GetCursorImage(1.0, IDrawingTool::CursorPlus);
    // A factor that differs by 0.000005 counts as the same and reuses the picture; the next call
    // differs by 0.00002 from the first and draws again.
    tool->GetCursorImage(1.000005, IDrawingTool::CursorPlus);
    EXPECT_EQ(tool->drawings, 1);
    tool->GetCursorImage(1.00002, IDrawingTool::CursorPlus);
    EXPECT_EQ(tool->drawings, 2);
    tool->GetCursorImage(1.00002, IDrawingTool::CursorMinus);
    EXPECT_EQ(tool->drawings, 3);
    // The type and factor stay as they were, so the redraw that follows is due to the brush alone.
    SetBrush(43, 0);
    tool->GetCursorImage(1.00002, IDrawingTool::CursorMinus);
    EXPECT_EQ(tool->drawings, 4);

    // -1 keeps the type used last and never uses the cache.
    const QImage image = tool->GetCursorImage(1.00002, static_cast<IDrawingTool::CursorType>(-1)).toImage();
    EXPECT_EQ(tool->drawings, 5);
    // A size of 43 puts the centre at 21. Black to the right of it but none above it is a minus
    // sign, which shows that the last type was kept.
    EXPECT_TRUE(IsBlack(image, 21 + 3, 21));
    EXPECT_FALSE(IsBlack(image, 21, 21 - 3));
}

TEST_F(DrawingToolTest, HandModeKeepsTheViewsCursorExceptForStandardShapes)
{
    SetBrush(41, 0);
    const SP<CountingBrushTool> tool = MakeTool(m_drawer);
    m_view.viewport()->setCursor(Qt::CrossCursor);
    m_view.setDragMode(QGraphicsView::ScrollHandDrag);
    // Set a second time because QGraphicsView puts its own hand cursor on the viewport when it
    // enters ScrollHandDrag.
    m_view.viewport()->setCursor(Qt::CrossCursor);
    tool->setTypedCursor(IDrawingTool::CursorPlus);
    // Even a standard shape is held back when it arrives through UpdateCursorImpl; setCursor with
    // a shape is the way that works in hand mode.
    tool->UpdateCursorImpl(QCursor(Qt::WaitCursor));
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::CrossCursor);
    // The typed picture is not even drawn while the hand is active, rather than drawn and then
    // dropped.
    EXPECT_EQ(tool->drawings, 0);
    tool->setCursor(Qt::PointingHandCursor);
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::PointingHandCursor);

    m_view.setDragMode(QGraphicsView::NoDrag);
    // Leaving hand mode does not bring back the cursor asked for earlier by itself here, so the
    // type is set again.
    tool->setTypedCursor(IDrawingTool::CursorPlus);
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(m_view.viewport()->cursor().pixmap().width(), 41);
    QPixmap arrow(32, 32);
    arrow.fill(Qt::red);
    // The caller's hot spot must survive, or the picture would point somewhere else than the
    // pointer does.
    tool->UpdateCursorImpl(QCursor(arrow, 16, 16));
    EXPECT_EQ(m_view.viewport()->cursor().hotSpot(), QPoint(16, 16));
}

TEST_F(DrawingToolTest, ToolWithoutDrawerHasNoBrush)
{
    // Building the tool without a drawer is allowed; the failure comes when a picture is asked
    // for.
    const SP<CountingBrushTool> tool = MakeTool(SP<DovizIded::IDovizIdedDrawer>());
    try {
        tool->GetCursorImage(1.0, IDrawingTool::CursorPlus);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        // rfind with position 0 tests for a prefix, so the exception text may go on after this
        // sentence.
        EXPECT_EQ(std::string(e.what()).rfind("Brush is not configured! Settings are not available.\n", 0),
                  0U);
    }
}

TEST_F(DrawingToolTest, OnlyTheToolThatSwitchedMouseTrackingOnSwitchesItOff)
{
    m_view.setAttribute(Qt::WA_MouseTracking, true);
    // This tool never asked for tracking, so its destruction has to leave the attribute that the
    // view already had.
    MakeTool(m_drawer).reset();
    EXPECT_TRUE(m_view.testAttribute(Qt::WA_MouseTracking));

    SP<CountingBrushTool> tracking = MakeTool(m_drawer);
    tracking->SetMouseTracking(true);
    EXPECT_TRUE(m_view.viewport()->testAttribute(Qt::WA_MouseTracking));
    // The view's attribute was on before this tool asked for it and is cleared all the same: a
    // tool that called SetMouseTracking(true) switches tracking off at its end and does not
    // restore the earlier value.
    tracking.reset();
    EXPECT_FALSE(m_view.testAttribute(Qt::WA_MouseTracking));
    EXPECT_FALSE(m_view.viewport()->testAttribute(Qt::WA_MouseTracking));
}

TEST_F(DrawingToolTest, BusReachesTheToolsOwnSlots)
{
    // The DPI signal leads to updateCursor, which draws the typed picture and so needs brush
    // settings.
    SetBrush(41, 0);
    const SP<CountingBrushTool> tool = MakeTool(m_drawer);
    Zelbor::Testing::BusProbe dpi;
    dpi.EmitOn(TirvaneInt::IObjectsConnectorID::SCREEN_DPI_CHANGED);
    Zelbor::Testing::BusProbe reset;
    reset.EmitOn(TirvaneInt::IObjectsConnectorID::BEFORE_RESET_WORKSPACECONTROLLER);
    emit dpi.boolSignal(true);
    emit reset.boolSignal(true);
    // One call for each signal: a second one would mean the tool is connected twice, and each tool
    // switch would multiply the work.
    EXPECT_EQ(tool->updates, 1);
    EXPECT_EQ(tool->resets, 1);
}

TEST_F(DrawingToolTest, EmptyToolSwallowsTheMouseOnly)
{
    const SP<IDrawingTool> tool = DrawingToolEmpty::Create(m_view, m_drawer);
    EXPECT_EQ(m_view.viewport()->cursor().shape(), Qt::ArrowCursor);
    // Null events are enough because the empty tool answers without looking at them. Press, move
    // and release are reported as handled; double click, keys and leaving are passed on.
    EXPECT_TRUE(tool->HandleMousePressEvent(nullptr));
    EXPECT_TRUE(tool->HandleMouseMoveEvent(nullptr));
    EXPECT_TRUE(tool->HandleMouseReleaseEvent(nullptr));
    EXPECT_FALSE(tool->HandleMouseDoubleClickEvent(nullptr));
    EXPECT_FALSE(tool->HandleKeyPressEvent(nullptr));
    EXPECT_FALSE(tool->HandleLeaveEvent(nullptr));
}

// Hands out whatever tool the test has put in, regardless of the flag, so the test decides which
// tool is the current one.
class FixedToolProvider : public IDrawingToolProvider
{
public:
    SP<IDrawingTool> GetDrawingToolForCurrentPaintMode(bool) const override
    {
        ++fetches;
        return tool;
    }
    SP<IDrawingTool> tool;
    mutable int fetches = 0;
};

// Keeps the address of the tool it is given without owning it; null afterwards means that nobody
// answered the request.
class ToolRequest : public IRequestCurrentDrawingTool
{
public:
    void SetDrawingTool(IDrawingTool& given) override { tool = &given; }
    IDrawingTool* tool = nullptr;
};

TEST(UniversalDrawingToolTest, ForwardsToTheCurrentToolAndOffersUnconsumedKeys)
{
    QGraphicsView view;
    auto provider = std::make_shared<FixedToolProvider>();
    // No drawer is needed here, because none of the forwarded calls draws a cursor picture.
    SP<CountingBrushTool> current(new CountingBrushTool(view, SP<DovizIded::IDovizIdedDrawer>()));
    provider->tool = current;
    SP<UniversalDrawingTool> forwarding(new UniversalDrawingTool(provider));
    std::vector<QKeyEvent*> unhandled;
    QObject::connect(forwarding.get(), &UniversalDrawingTool::unhandledKeyEvent,
                     [&unhandled](QKeyEvent* event) { unhandled.push_back(event); });

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(forwarding->HandleKeyPressEvent(&key));
    // An assertion, since the element is read next. The receiver must get the very event object
    // that came in, not a copy.
    ASSERT_EQ(unhandled.size(), 1U);
    EXPECT_EQ(unhandled[0], &key);
    current->consumeKeys = true;
    EXPECT_TRUE(forwarding->HandleKeyPressEvent(&key));
    // The size stays at 1, so a consumed key is not offered a second time.
    EXPECT_EQ(unhandled.size(), 1U);

    forwarding->HandleResetWorkspaceController();
    EXPECT_EQ(current->resets, 1);
    ToolRequest request;
    forwarding->OnRequestCurrentDrawingTool(request);
    EXPECT_EQ(request.tool, current.get());

    // Without a provider only cancelDrawing stays quiet.
    provider.reset();
    forwarding->cancelDrawing();
    try {
        forwarding->HandleMousePressEvent(nullptr);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("The drawingToolProvider is not defined or already destroyed.", 0),
            0U);
    }
    ToolRequest unanswered;
    // Asking for the tool does not throw without a provider; the request simply stays unanswered.
    forwarding->OnRequestCurrentDrawingTool(unanswered);
    EXPECT_EQ(unanswered.tool, nullptr);
}

TEST(SaturateTest, ClampsBetweenBounds)
{
    EXPECT_EQ(Saturate(5, 0, 3), 3);
    EXPECT_EQ(Saturate(-1, 0, 3), 0);
    EXPECT_EQ(Saturate(2U, 3U, 9U), 3U);
    EXPECT_EQ(Saturate(4.5, 0.0, 9.0), 4.5);
    // Not-a-number comes back unchanged instead of being turned into one of the bounds, so callers
    // that need a bounded value must rule it out first.
    EXPECT_TRUE(std::isnan(Saturate(std::nan(""), 0.0, 1.0)));
}

TEST(BrushSettingsTest, NegativeArgumentsKeepDefaultsAndScaleKeepsTheScreenSize)
{
    const BrushSettings defaults(40, -1, -1);
    EXPECT_EQ(defaults.GetSettings()->GetSize(), 40U);
    EXPECT_EQ(defaults.GetSettings()->GetSoftness(), DovizIded::SettingsBrush::DEFAULT_SOFTNESS);
    EXPECT_EQ(defaults.GetSettings()->GetTargetIndex(), DovizIded::SettingsBrush::PLAIN_SELECTION);
    const BrushSettings given(10, 30, 2);
    EXPECT_EQ(given.GetSettings()->GetSoftness(), 30);
    EXPECT_EQ(given.GetSettings()->GetTargetIndex(), 2);

    struct Case
    {
        double zoom;
        unsigned size;
    };
    // Below half a percent the zoom counts as 1 % instead of dividing by zero.
    for (const Case& c :
         {Case{50.0, 80}, Case{33.3, 121}, Case{100.4, 40}, Case{200.0, 20}, Case{0.2, 4000}}) {
        BrushSettings brush(40, -1, -1);
        brush.SetScale(c.zoom);
        EXPECT_EQ(brush.GetSettings()->GetSize(), c.size) << c.zoom;
    }
}

// Is the graphics item and the scene item in one object, so GetGraphicsItem returns the object
// itself. The maker number tells which registered creator built it.
class StandInItem : public QGraphicsRectItem, public ISceneItem
{
public:
    explicit StandInItem(int maker) : maker(maker) {}
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    int maker;
};

// Registration happens while the program's static objects are built, before any test runs. Within
// one source file they are built in the order of their definition, so this one must stay above the
// second for the test to mean anything.
const SceneItemFactory::ShapeRegistrator kFirstTextCreator(DovizIded::ShapeTypeText,
                                                           [](const DovizIded::ShapeInfo&, ISceneItem*) {
                                                               return new StandInItem(1);
                                                           });
const SceneItemFactory::ShapeRegistrator kSecondTextCreator(DovizIded::ShapeTypeText,
                                                            [](const DovizIded::ShapeInfo&, ISceneItem*) {
                                                                return new StandInItem(2);
                                                            });

TEST(SceneItemFactoryTest, FirstCreatorOfATypeWinsAndUnknownTypesThrow)
{
    const DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    // The factory returns a plain pointer to a new object, and the unique_ptr takes it over.
    std::unique_ptr<ISceneItem> item(SceneItemFactory::CreateShape(text, nullptr));
    ASSERT_NE(dynamic_cast<StandInItem*>(item.get()), nullptr);
    EXPECT_EQ(dynamic_cast<StandInItem*>(item.get())->maker, 1);

    const DovizIded::ShapeInfo pixmap(DovizIded::ShapeInfo::CreateRecord(DovizIded::PixmapInfo::CLASS_ID));
    // No creator is registered here for pixmaps. The exception is the one the standard library
    // throws when an empty std::function is called.
    EXPECT_THROW(SceneItemFactory::CreateShape(pixmap, nullptr), std::bad_function_call);
}

TEST_F(DrawingToolTest, WorkspaceUserHoldsTheDocumentWeakly)
{
    IWorkspaceUser user;
    // The flag chooses how a missing document is reported: false gives null, true throws.
    EXPECT_EQ(user.GetWorkspaceController(false), nullptr);
    EXPECT_THROW(user.GetWorkspaceController(true), std::logic_error);

    // The window passes every document on to its users.
    WorkspaceWindowDouble window;
    window.AddWorkspaceUser(&user);
    window.SetWorkspaceController(m_controller);
    // Passing the same document again must change nothing for the users.
    window.SetWorkspaceController(m_controller);
    EXPECT_EQ(user.GetWorkspaceController(true), m_controller);
    // The window is a workspace user too; the cast reaches the base interface's getter.
    EXPECT_EQ(static_cast<IWorkspaceUser&>(window).GetWorkspaceController(false), m_controller);

    m_drawer.reset();
    // The window double records the documents it was given, so this list has to be emptied as well
    // as the test's own pointers before the last owner is gone and the user's pointer can expire.
    window.documents.clear();
    m_controller.reset();
    EXPECT_EQ(user.GetWorkspaceController(false), nullptr);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
