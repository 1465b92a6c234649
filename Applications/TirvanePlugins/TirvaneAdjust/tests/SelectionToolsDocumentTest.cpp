// The rectangle and magic-wand tools on a real document: a drag and a click each add one step whose
// selection is the expected area, and a wand selection made at a tolerance of 30 comes back unchanged from
// a saved session, through undo and redo.
#include "DrawingToolsTestSupport.h"

#include <TirvaneAdjust/DrawingTool/DrawingToolRectangle.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolWand.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;

// The masks below are flat vectors indexed as y * WIDTH + x, so picture, mask and expected area
// all depend on these two sizes.
constexpr int WIDTH = 120;
constexpr int HEIGHT = 90;

// Two reds 20 apart on the left half (x below 30 and below 60), blue on the right.
SP<Proc::IDataVideo> Picture()
{
    // The two reds differ only in the red channel, 200 against 180, while the blue is 160 away
    // from the first red in both red and blue. A tolerance of 30 therefore has to join the reds
    // and stop at x = 60.
    QImage picture(WIDTH, HEIGHT, QImage::Format_ARGB32);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            picture.setPixel(x, y,
                             x < 30   ? qRgb(200, 40, 40)
                             : x < 60 ? qRgb(180, 40, 40)
                                      : qRgb(40, 40, 200));
    return Util::ImageUtils::ImageToFrame(picture);
}

// Each call with the same folder describes the same session: the id and the temporary folder do
// not change. The wand test relies on this to open its saved session a second time.
DovizIded::IDovizIded::Initializer Session(const QTemporaryDir& folder)
{
    // Runs before the frame is made and, as Session() is evaluated as an argument of Create,
    // before the document exists.
    StartRuntime();
    DovizIded::IDovizIded::Initializer initializer;
    initializer.productId = "product";
    initializer.appVersion = "1.0.0";
    initializer.sessionId = "adjust";
    initializer.filePath = "picture.png";
    // QTemporaryDir gives its path without a closing slash, so one is added.
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    initializer.initialFrame = Picture();
    initializer.imageSource = DovizIded::ImageSourceDrop;
    return initializer;
}

// Which pixels the selection of the current step marks.
std::vector<bool> Selected(DovizIded::IDovizIdedDrawer& drawer)
{
    // Starts all false, so a step without a mask reads as an empty selection instead of a failure.
    std::vector<bool> marks(WIDTH * HEIGHT, false);
    const SP<Proc::IDataVideo> mask = drawer.GetSelectionMask(-1);
    if (!mask)
        return marks;
    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
    // Any value other than zero counts as marked, so a partly selected pixel is marked too.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            marks[y * WIDTH + x] =
                *plane.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) != 0;
    return marks;
}

// Builds the expected marks in the same row order as Selected(), so the two vectors can be
// compared directly. Pixel (10, 2) lies at 2 * 120 + 10 = 250 in both.
std::vector<bool> Area(const std::function<bool(int, int)>& inside)
{
    std::vector<bool> marks(WIDTH * HEIGHT, false);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            marks[y * WIDTH + x] = inside(x, y);
    return marks;
}

struct DocumentTools : ViewStage
{
    // The drawer is taken from the document, which works because document is declared before
    // drawer and members are initialised in that order.
    explicit DocumentTools(const QTemporaryDir& folder)
        : ViewStage(QRectF(0, 0, WIDTH, HEIGHT), 1.0, QSize(WIDTH + 40, HEIGHT + 40)),
          document(DovizIded::IDovizIded::Create(Session(folder))),
          drawer(document->GetDrawer())
    {
        SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
        brush->SetSize(10);
        drawer->SetBrush(brush);
    }
    // Takes a point of the picture and maps it with At() before the event is built. A release
    // carries NoButton as its last argument, since Qt reports the buttons still held after the
    // event.
    void Mouse(IDrawingTool& tool, QEvent::Type type, const QPointF& at)
    {
        QMouseEvent event = Testing::Mouse(
            type, At(at), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
        if (type == QEvent::MouseButtonPress)
            tool.HandleMousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            tool.HandleMouseMoveEvent(&event);
        else
            tool.HandleMouseReleaseEvent(&event);
    }
    // Clicks once at (10, 10), inside the first red stripe, with press and release at the same
    // point. The painter is set before the tool is created.
    void Wand()
    {
        SP<DovizIded::SettingsPainterOneInputEffectWand> painter =
            DovizIded::SettingsPainterOneInputEffectWand::Create();
        painter->SetPackageName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        painter->SetTolerance(30);
        drawer->SetSettingsPainter(painter, nullptr);
        const SP<IDrawingTool> wand = DrawingToolWand::Create(view, drawer);
        Mouse(*wand, QEvent::MouseButtonPress, QPointF(10, 10));
        Mouse(*wand, QEvent::MouseButtonRelease, QPointF(10, 10));
    }

    SP<DovizIded::IDovizIded> document;
    SP<DovizIded::IDovizIdedDrawer> drawer;
};

TEST(SelectionToolsDocumentTest, ARectangleDragSelectsTheRectangle)
{
    QTemporaryDir folder;
    DocumentTools t(folder);
    SP<DovizIded::SettingsPainterOneInputEffectRectangle> painter =
        DovizIded::SettingsPainterOneInputEffectRectangle::Create();
    t.drawer->SetSettingsPainter(painter, nullptr);
    const SP<IDrawingTool> rectangle = DrawingToolRectangle::Create(t.view, t.drawer);
    // Read before the press, so the whole drag is measured: one press, two moves and one release
    // must add a single step.
    const unsigned steps = t.drawer->GetStepCount();
    t.Mouse(*rectangle, QEvent::MouseButtonPress, QPointF(20, 10));
    t.Mouse(*rectangle, QEvent::MouseMove, QPointF(50, 30));
    t.Mouse(*rectangle, QEvent::MouseMove, QPointF(70, 40));
    t.Mouse(*rectangle, QEvent::MouseButtonRelease, QPointF(70, 40));
    EXPECT_EQ(t.drawer->GetStepCount(), steps + 1);
    const std::vector<bool> selected = Selected(*t.drawer);
    // Well inside is marked, well outside is not; the border rows belong to the core.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The drag spans x 20 to 70 and y 10 to 40. Pixels with x 22 to 68 and y 12 to 38 must
            // be marked, those beyond 19 to 71 or 9 to 41 must not. The band between is left
            // unchecked: x = 20, for example, meets neither condition.
            if (x > 21 && x < 69 && y > 11 && y < 39) {
                EXPECT_TRUE(selected[y * WIDTH + x]) << x << ", " << y;
            } else if (x < 19 || x > 71 || y < 9 || y > 41) {
                EXPECT_FALSE(selected[y * WIDTH + x]) << x << ", " << y;
            }
        }
    }
}

TEST(SelectionToolsDocumentTest, AWandSelectionAtTolerance30SurvivesTheSession)
{
    // Declared outside the inner block, so the saved files outlast the first document.
    QTemporaryDir folder;
    const std::vector<bool> reds = Area([](int x, int) { return x < 60; });
    std::vector<bool> before;
    {
        // The block ends the first document's tools before the second one opens the same session.
        DocumentTools t(folder);
        const unsigned steps = t.drawer->GetStepCount();
        t.Wand();
        EXPECT_EQ(t.drawer->GetStepCount(), steps + 1);
        before = Selected(*t.drawer);
        EXPECT_EQ(before, reds) << "both reds, not the blue";
        t.document->GetIOEngine().SaveSession();
    }
    // Session() passes the plain picture again, so a selection found here can only come from the
    // saved session.
    DocumentTools restored(folder);
    EXPECT_EQ(Selected(*restored.drawer), before);
    const SP<DovizIded::IDovizIdedUndoBase> undo = restored.document->GetUndoEngine();
    // Undo history has to come back too; without it the steps below would test nothing.
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    // No mask and a mask of zeros both read as all false, so either form of an empty selection
    // passes.
    EXPECT_EQ(Selected(*restored.drawer), Area([](int, int) { return false; }));
    undo->Redo();
    EXPECT_EQ(Selected(*restored.drawer), before);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
