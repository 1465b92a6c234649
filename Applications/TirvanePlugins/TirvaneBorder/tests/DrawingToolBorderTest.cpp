// The border drawing tool on a real document, and its renderer on frames of its own.
#include "BorderDocument.h"

#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
#include <TirvaneBorder/Painters/BorderPainter.h>
#include <TirvaneBorder/RudidPlugin.h>
#include <TirvaneBorder/SceneItems/BorderItem.h>

#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <ImageQt/Images/ImageUtils.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <Testing/ToolPanelDocument.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

using namespace DovizIded::BorderInfoDetails;

// A shape of the tests' own, drawn by a painter whose margins the tests choose: it paints nothing.
const auto MARGIN_SHAPE = static_cast<BorderShapeType>(100);
// MarginPainter reads this on every GetTransBounds call, in the order left, right, top, bottom.
// The value outlives a test, so a test that draws MARGIN_SHAPE has to set it before rendering or
// previewing.
Proc::CropInfoF g_margins;

// Reports itself as lying outside the picture, so the canvas has to grow by g_margins. As Paint
// draws nothing, the pixels a test finds in the result come from the cleared canvas or the copied
// source alone.
class MarginPainter : public BorderPainter
{
public:
    using BorderPainter::BorderPainter;
    bool IsInside() const override { return false; }
    Proc::CropInfoF GetTransBounds(const QRectF&) const override { return g_margins; }
    void Paint(QPainter&, const QRectF&) const override {}
};

// Built during static initialisation, so shape 100 already has its painter when the first test
// asks the renderer for it.
const BorderPainter::Registrator g_marginPainter(
    {MARGIN_SHAPE, [](const QGraphicsView* view, const DovizIded::BorderInfo& info) {
         return std::unique_ptr<BorderPainter>(new MarginPainter(view, info));
     }});

// Gives an opaque magenta border record. Tests recognise the frame by the exact colour (255, 0,
// 255), so changing it here means changing those expectations too.
DovizIded::BorderInfo Border(BorderShapeType shape, double width = 0.3)
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    // The name is what the storing test waits for to see that one border has replaced another.
    info.name = GetBorderShapeName(shape);
    info.RenderingSettings().BorderShape = shape;
    info.RenderingSettings().Width = width;
    info.RenderingSettings().Color = Proc::Color(255, 0, 255, 255);
    return info;
}

// Each channel follows the position, so a copy shifted by one pixel in either direction no longer
// matches. Pixel (517, 263), for example, is 517 % 256 = 5, 263 % 256 = 7 and 780 % 256 = 12.
SP<Proc::IDataVideo> Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return Util::ImageUtils::ImageToFrame(image);
}

// Goes straight to the tool's static renderer, so these tests need neither a document nor an
// instance of the tool.
DovizIded::IShapeRenderer::Result Render(const SP<Proc::IDataVideo>& source,
                                         const DovizIded::BorderInfo& info)
{
    return DrawingToolBorder::GetRenderer().Render(source, DovizIded::ShapeInfo(info));
}

TEST(BorderRendererTest, CopiesThePictureIntoATransparentCanvasGrownByTheMargins)
{
    // Left 30, right 30, top 20, bottom 60: the canvas becomes 1000 + 60 = 1060 by 800 + 80 = 880,
    // and the result's position is minus the left and top margins. Top and bottom differ, so
    // mixing them up would show in y.
    g_margins = {30, 30, 20, 60};
    const SP<Proc::IDataVideo> source = Gradient(1000, 800);
    const auto result = Render(source, Border(MARGIN_SHAPE));
    ASSERT_TRUE(result.frame);
    EXPECT_EQ(result.x, -30);
    EXPECT_EQ(result.y, -20);
    EXPECT_EQ(result.width, 1060);
    EXPECT_EQ(result.height, 880);
    // The margins need an alpha channel, which the RGB32 source does not offer; either channel
    // order will do.
    const int format = result.frame->GetPixelFormat();
    EXPECT_TRUE(format == Proc::PIX_FMT_BGRA || format == Proc::PIX_FMT_RGBA) << format;
    const QImage image = Util::ImageUtils::FrameToImage(result.frame);
    ASSERT_EQ(image.size(), QSize(1060, 880));
    // The corner, then one point in each margin. (29, 400) and (500, 19) touch the picture, which
    // starts at column 30 and row 20; the right margin starts at column 1030 and the bottom one at
    // row 820.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(29, 400), QPoint(500, 19), QPoint(1045, 500), QPoint(500, 830)})
        EXPECT_EQ(image.pixelColor(at).alpha(), 0) << at.x() << "," << at.y();
    const QImage picture = Util::ImageUtils::FrameToImage(source);
    // The first and last source pixels pin both ends of the copy: (999, 799) has to land on (1029,
    // 819), the last pixel before the right and bottom margins.
    for (const QPoint at : {QPoint(0, 0), QPoint(999, 799), QPoint(517, 263)})
        EXPECT_EQ(image.pixel(at + QPoint(30, 20)), picture.pixel(at)) << at.x() << "," << at.y();
}

TEST(BorderRendererTest, KeepsTheSourceSizeForABorderInsideThePicture)
{
    const SP<Proc::IDataVideo> source = Gradient(200, 100);
    // With a height of 100 and a width setting of 1.0 the band is 100 x 1.0 / 10 = 10 pixels. It
    // is drawn over the picture, so the position stays at zero and the size does not grow.
    const auto result = Render(source, Border(Rect, 1.0));
    ASSERT_TRUE(result.frame);
    EXPECT_EQ(result.x, 0);
    EXPECT_EQ(result.y, 0);
    EXPECT_EQ(result.width, 200);
    EXPECT_EQ(result.height, 100);
    const QImage image = Util::ImageUtils::FrameToImage(result.frame);
    EXPECT_EQ(image.size(), QSize(200, 100));
    const QImage picture = Util::ImageUtils::FrameToImage(source);
    // The outline W = 10 from the edge is drawn over the picture, whose middle stays.
    EXPECT_NE(image.pixel(100, 10), picture.pixel(100, 10));
    EXPECT_EQ(image.pixel(100, 50), picture.pixel(100, 50));
}

TEST(BorderRendererTest, RoundsAPolaroidsFractionalBottomOnceForCanvasCopyAndPlace)
{
    // A height of 603 makes the sizes fractional: 603 x 0.2 / 10 = 12.06 is rounded up to 13 for
    // the sides and top. The width is then 800 + 26 = 826, and of the 750 rows 750 - 13 - 603 =
    // 134 are left for the bottom.
    const SP<Proc::IDataVideo> source = Gradient(800, 603);
    DovizIded::BorderInfo info = Border(Polaroid, 0.2);
    info.RenderingSettings().WidthExtra = 0.2;
    const auto result = Render(source, info);
    ASSERT_TRUE(result.frame);
    EXPECT_EQ(result.height, 750);
    EXPECT_EQ(result.y, -13);
    const QImage image = Util::ImageUtils::FrameToImage(result.frame);
    EXPECT_EQ(image.size(), QSize(826, 750));
    // Source row 600 is near the picture's lower edge, so a copy stretched or moved by a
    // differently rounded bottom would miss it. The picture fills canvas rows 13 to 615, and row
    // 700 below is already the bottom band.
    EXPECT_EQ(image.pixel(13 + 400, 13 + 600), Util::ImageUtils::FrameToImage(source).pixel(400, 600));
    EXPECT_EQ(image.pixelColor(413, 700), QColor(255, 0, 255));
}

TEST(BorderRendererTest, RefusesFramesAboveTheLargestSideAndShapesItCannotDraw)
{
    // The largest side still accepted: 32000 + 384 + 383 = 32767. A height of 4 keeps so wide a
    // frame small in memory.
    g_margins = {384, 383, 0, 0};
    EXPECT_EQ(Render(Gradient(32000, 4), Border(MARGIN_SHAPE)).width, 32767);

    // The first case is one pixel over the limit, 32000 + 768 = 32768. The second uses a shape
    // value with no painter and zero margins, so its size cannot be the cause of the refusal.
    const struct
    {
        DovizIded::BorderInfo info;
        Proc::CropInfoF margins;
    } refused[] = {{Border(MARGIN_SHAPE), {384, 384, 0, 0}}, {Border(static_cast<BorderShapeType>(42)), {}}};
    for (const auto& c : refused) {
        g_margins = c.margins;
        try {
            Render(Gradient(32000, 4), c.info);
            // Reached only when Render returns without throwing. The failure is recorded and the
            // loop goes on to the next case.
            ADD_FAILURE() << "rendered";
        } catch (const DovizIded::DovizIdedException& error) {
            const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error);
            // boost::get_error_info gives null when the exception carries no such tag, so the
            // pointer is checked before it is read.
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(*code, 9);
        }
    }

    // A shape of another tool is not an error: the renderer returns a result without a frame
    // instead of throwing. The position and negative size that come with it are pinned as exact
    // values.
    const auto notHandled = DrawingToolBorder::GetRenderer().Render(
        Gradient(10, 10), DovizIded::ShapeInfo(DovizIded::CollageInfo(DovizIded::IToolsId::Collage)));
    EXPECT_FALSE(notHandled.frame);
    EXPECT_EQ(notHandled.x, 536870911);
    EXPECT_EQ(notHandled.y, 536870911);
    EXPECT_EQ(notHandled.width, -1073741824);
    EXPECT_EQ(notHandled.height, -1073741824);
}

class DrawingToolBorderTest : public BorderDocument
{
protected:
    // Hides the base class's Start so that each test opens the document with the border tool.
    // Tests wrap it in ASSERT_NO_FATAL_FAILURE because a fatal failure inside a helper does not by
    // itself end the test that called it.
    void Start() { BorderDocument::Start(PaintTools::BORDER); }
};

TEST_F(DrawingToolBorderTest, ListensOnItsFourChannelsInOrder)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<std::pair<QString, QByteArray>> receivers;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // Used only to pick out these four channels among the tool's registrations; the order under
    // test comes from registrationsOf, not from this set.
    const std::set<QString> own = {IObjectsConnectorID::APPLY_BORDER, IObjectsConnectorID::SET_BORDER,
                                   Int::RENDERING_STARTED, Int::SAVE_FILE_BEFORE};
    for (const auto& registration : Util::ObjectsConnector::registrationsOf(tool))
        if (!registration.emitter && own.count(registration.channel))
            receivers.emplace_back(registration.channel, registration.signature);
    const std::vector<std::pair<QString, QByteArray>> expected = {
        {IObjectsConnectorID::APPLY_BORDER, "1OnApplyBorder()"},
        {IObjectsConnectorID::SET_BORDER, "1OnSetBorder(DovizIded::BorderInfo,bool)"},
        {Int::RENDERING_STARTED, "1OnRenderingStarted(bool)"},
        {Int::SAVE_FILE_BEFORE, "1OnApplyBorder()"}};
    // Has to be fatal: the loop and receivers[3] below index the list by the expected size.
    ASSERT_EQ(receivers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(receivers[i].first, expected[i].first) << i;
    // Applying and being about to save have to reach the same slot, so the first and last
    // signatures are compared with each other.
    EXPECT_EQ(receivers[3].second, receivers[0].second);
}

TEST_F(DrawingToolBorderTest, PreviewsStoresReplacesAndRemovesTheDocumentsBorder)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Removing a border the document does not have does nothing.
    DovizIded::BorderInfo hidden = Border(BorderSimple);
    // A record that is not saved asks for the border to be removed. The same record is sent again
    // at the end, when there is a border to take away.
    hidden.SetSaved(false);
    bus.setBorder(hidden, true);
    Settle();
    EXPECT_TRUE(Borders().empty());
    EXPECT_EQ(tool->GetItem(), nullptr);

    // With false the border is only previewed: the item is there as soon as the call returns, and
    // nothing is stored in the document.
    bus.setBorder(Border(BorderSimple), false);
    ASSERT_NE(tool->GetItem(), nullptr);
    EXPECT_TRUE(Borders().empty());
    // W = ceil(400 x 0.3 / 10) = 12: the scene's background reaches the border.
    auto* scene = dynamic_cast<WorkspaceScene*>(document->view->scene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->RecalculateBackground(QRectF(0, 0, 600, 400)), QColor(Qt::transparent));
    EXPECT_EQ(scene->GetBackgroundRect(), QRectF(-12, -12, 624, 424));

    // With true the border is stored as well. That takes effect later, hence the wait.
    bus.setBorder(Border(BorderSimple), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1; }));
    // Kept to show that choosing another shape changes the stored border in place, with the same
    // id, rather than adding a second one.
    const std::int32_t id = Borders().front()->id;
    bus.setBorder(Border(Corner), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().front()->name == "Corner"; }));
    EXPECT_EQ(Borders().size(), 1u);
    EXPECT_EQ(Borders().front()->id, id);
    // The item on the scene follows the stored record separately, so it gets a wait of its own.
    ASSERT_TRUE(WaitFor([&] { return tool->GetItem()->Settings().name == "Corner"; }));
    EXPECT_EQ(ItemsOnScene(), 1);

    // The record names BorderSimple while the document holds Corner, so removal does not depend on
    // the shape matching.
    bus.setBorder(hidden, true);
    ASSERT_TRUE(WaitFor([&] { return tool->GetItem() == nullptr; }));
    EXPECT_TRUE(Borders().empty());
    EXPECT_EQ(ItemsOnScene(), 0);
}

TEST_F(DrawingToolBorderTest, IgnoresOtherToolsShapesAndPassesTheRenderingState)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    bus.setBorder(Border(BorderSimple), false);
    ASSERT_NE(tool->GetItem(), nullptr);
    DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
    DovizIded::BorderInfo foreign = Border(BorderSimple);
    // The tool id makes this record foreign. It is also marked as not saved, so a tool that took
    // it for its own would have a removal to act on.
    foreign.SetCurrentTool(DovizIded::IToolsId::Collage);
    foreign.SetSaved(false);
    event.shapeInfo = DovizIded::ShapeInfo(foreign);
    tool->HandleChangeShapeItem(event);
    // Nothing is expected to change, so there is no condition to wait for; settling gives a late
    // effect the time to appear before the item is checked.
    Settle();
    ASSERT_NE(tool->GetItem(), nullptr);

    // The state travels from the channel through the tool and its item to the item's painter, and
    // has to be passed on in both directions.
    bus.renderingStarted(true);
    EXPECT_TRUE(tool->GetItem()->GetPainter()->IsRenderingStarted());
    bus.renderingStarted(false);
    EXPECT_FALSE(tool->GetItem()->GetPainter()->IsRenderingStarted());
}

TEST_F(DrawingToolBorderTest, ShowsARestoredBorderOnce)
{
    DovizIded::ShapeInfoBase::Ptr stored;
    // Stored before Start, so the tool meets a document that already has its border.
    document->Drawer()->StoreShape(DovizIded::ShapeInfo(Border(BorderSimple)), stored);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitFor([&] { return tool->GetItem() != nullptr; }));
    // A second item could turn up after the first, so the count is taken only once things have
    // settled.
    Settle();
    EXPECT_EQ(ItemsOnScene(), 1);
    EXPECT_EQ(tool->GetItem()->GetTransBoundRect(), QRectF(-12, -12, 624, 424));
}

TEST_F(DrawingToolBorderTest, AppliesThePreviewOnApplyAndBeforeASave)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Without a border there is nothing to burn in, and the image keeps its size.
    bus.applyBorder();
    Settle();
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));

    // A border shown but not yet burnt in is applied when the document is about to be saved.
    bus.setBorder(Border(BorderSimple), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1 && tool->GetItem(); }));
    bus.saveFileBefore();
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(624, 424); }));
    EXPECT_TRUE(WaitFor([&] { return tool->GetItem() == nullptr; }));
    EXPECT_TRUE(Borders().empty());

    bus.setBorder(Border(BorderSimple), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1 && tool->GetItem(); }));
    bus.applyBorder();
    // The border is measured on the image already enlarged: ceil(424 x 0.3 / 10) = ceil(12.72) =
    // 13 on each side, which gives 624 + 26 by 424 + 26.
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(650, 450); }));
}

// A fitted view shows the previewed border whole: the image in the middle with the border's room around
// it; once applied, the larger image alone is fitted, and an undo brings back the preview's fit.
TEST_F(DrawingToolBorderTest, AFittedViewShowsThePreviewedBorderWhole)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    WorkspaceView& view = *document->view;
    auto* scene = dynamic_cast<WorkspaceScene*>(view.scene());
    ASSERT_NE(scene, nullptr);
    view.SetRestrictionForScale(IScalableView::ScalePolicy(2), 1);
    view.SetRestrictionForScale(IScalableView::ScalePolicy(1), 1000);
    view.ScaleToFit(true);
    // The percentage at which a scene area just fits the viewport, set by the tighter direction.
    // In a 300 x 300 viewport a 600 x 400 area gives min(0.5, 0.75) x 100 = 50. The port is read
    // on each call, so a resized viewport is taken into account.
    const auto fitted = [&view](double width, double height) {
        const QSize port = view.viewport()->size();
        return std::min(port.width() / width, port.height() / height) * 100;
    };
    const auto scale = [&view] { return view.GetCurrentScalePercent(); };
    EXPECT_NEAR(scale(), fitted(600, 400), 1e-9);

    // W = 12 on every side; then margins of the test's own, the larger of each pair counting twice.
    bus.setBorder(Border(BorderSimple), false);
    EXPECT_EQ(scene->GetFitMargins(), QMarginsF(12, 12, 12, 12));
    EXPECT_NEAR(scale(), fitted(624, 424), 1e-9);
    g_margins = {10, 30, 5, 50};
    bus.setBorder(Border(MARGIN_SHAPE), false);
    // g_margins is written left, right, top, bottom, while QMarginsF takes left, top, right,
    // bottom; the values are the same.
    EXPECT_EQ(scene->GetFitMargins(), QMarginsF(10, 5, 30, 50));
    // The image stays centred, so each direction needs twice its larger margin: 600 + 2 x 30 = 660
    // and 400 + 2 x 50 = 500.
    EXPECT_NEAR(scale(), fitted(660, 500), 1e-9);
    // A border inside the picture needs no room.
    bus.setBorder(Border(Rect), false);
    EXPECT_EQ(scene->GetFitMargins(), QMarginsF());
    EXPECT_NEAR(scale(), fitted(600, 400), 1e-9);

    bus.setBorder(Border(BorderSimple), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1 && tool->GetItem(); }));
    EXPECT_NEAR(scale(), fitted(624, 424), 1e-9);
    bus.applyBorder();
    // Both conditions matter: the margins checked next are empty only when the larger image is in
    // place and the preview item is gone.
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(624, 424) && !tool->GetItem(); }));
    EXPECT_EQ(scene->GetFitMargins(), QMarginsF());
    EXPECT_NEAR(scale(), fitted(624, 424), 1e-9);

    document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(600, 400) && tool->GetItem(); }));
    EXPECT_EQ(scene->GetFitMargins(), QMarginsF(12, 12, 12, 12));
    EXPECT_NEAR(scale(), fitted(624, 424), 1e-9);
    // The centre of the 600 x 400 image. mapFromScene returns whole pixels, hence the tolerance of
    // one.
    const QPoint middle = view.mapFromScene(QPointF(300, 200));
    EXPECT_NEAR(middle.x(), view.viewport()->width() / 2.0, 1.0);
    EXPECT_NEAR(middle.y(), view.viewport()->height() / 2.0, 1.0);

    // Taken away: the image alone is fitted.
    DovizIded::BorderInfo hidden = Border(BorderSimple);
    hidden.SetSaved(false);
    bus.setBorder(hidden, true);
    ASSERT_TRUE(WaitFor([&] { return tool->GetItem() == nullptr; }));
    EXPECT_NEAR(scale(), fitted(600, 400), 1e-9);
}

// What the view shows after each undo and redo of choosing and applying a border: the preview around the
// photo, the photo alone, the burnt-in frame.
TEST_F(DrawingToolBorderTest, UndoAndRedoShowTheFrameAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    WorkspaceView& view = *document->view;
    view.ScaleToFit(true);
    const QColor frame(255, 0, 255);
    // The colour the view shows at a scene point; outside the photo's left edge, and on its first columns.
    const auto shown = [&view](const QPointF& at) {
        return view.viewport()->grab().toImage().pixelColor(view.mapFromScene(at));
    };
    // Both points lie six units from the photo's left edge, within the 12-unit band. In the
    // preview the band covers x from -12 to 0, so the outside point shows the frame. Once burnt
    // in, the enlarged image starts at 0 and the frame takes x from 0 to 12, so the inside point
    // shows it.
    const QPointF outside(-6, 200);
    const QPointF inside(6, 200);
    const QColor photo = shown(inside);
    // If the photo had the frame's colour here, the later comparisons could not tell the two
    // apart.
    ASSERT_NE(photo, frame);
    const QColor around = shown(outside);

    bus.setBorder(Border(BorderSimple), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1 && tool->GetItem(); }));
    EXPECT_EQ(shown(outside), frame);
    bus.applyBorder();
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(624, 424) && !tool->GetItem(); }));
    EXPECT_EQ(shown(inside), frame);
    EXPECT_EQ(shown(outside), around);

    // One row for each move through the history, in order, as each starts from the state the
    // previous one left. The rows give the image size, whether a preview item exists and the
    // colours at the two points.
    const struct
    {
        const char* step;
        bool undo;
        QSize size;
        bool previewed;
        QColor outside;
        QColor inside;
    } steps[] = {
        {"undo the apply", true, QSize(600, 400), true, frame, photo},
        {"undo the choice", true, QSize(600, 400), false, around, photo},
        {"redo the choice", false, QSize(600, 400), true, frame, photo},
        {"redo the apply", false, QSize(624, 424), false, around, frame},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (step.undo)
            document->document->GetUndoEngine()->Undo();
        else
            document->document->GetUndoEngine()->Redo();
        // Size alone would not do: undoing and redoing the choice both stay at 600 x 400 and
        // differ only in the preview item.
        ASSERT_TRUE(WaitFor([&] {
            return document->ImageSize() == step.size && (tool->GetItem() != nullptr) == step.previewed;
        }));
        // Read as soon as the state is reached, without settling, so a view that repaints late
        // would fail.
        EXPECT_EQ(shown(outside), step.outside);
        EXPECT_EQ(shown(inside), step.inside);
    }
}

TEST_F(DrawingToolBorderTest, LeavesTheDocumentUnchangedWhenTheFrameWouldBeTooLarge)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The left margin alone makes the frame 600 + 32200 = 32800 wide, above the accepted 32767.
    g_margins = {32200, 0, 0, 0};
    // Choosing such a border still works and is stored; the size matters only when it is applied.
    bus.setBorder(Border(MARGIN_SHAPE), true);
    ASSERT_TRUE(WaitFor([&] { return Borders().size() == 1 && tool->GetItem(); }));
    // Counted after the border is stored, so the step made by choosing it is already included and
    // only a step added by applying would change the number.
    const unsigned steps = document->Drawer()->GetStepCount();
    bus.applyBorder();
    Settle();
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));
    EXPECT_EQ(document->Drawer()->GetStepCount(), steps);
    EXPECT_EQ(Borders().size(), 1u);
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
