// The selection tools of background removal on a real document: when the object counts as found, the
// outline and the grey overlay over the document's marks, the right-click test, the contour smoothing
// (shown at every step, committed on release), the smoothing level a left press hands the painter, the
// edge tool's one-time preparation of the document, and what the tools say on the bus when they come and
// go, and the marks layer each tool shows.
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundBrush.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundErase.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundRefine.h>
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>

#include "BackgroundRemoveTestSupport.h"

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QImage>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using DovizIded::IDovizIdedBrush;

// The mask values the tests write through ApplyMarks and look for in mask planes: object,
// background and found pixels, with 0 for unmarked ones.
constexpr std::uint8_t F = IDovizIdedBrush::INDEX_SELECT_FOREGROUND;
constexpr std::uint8_t B = IDovizIdedBrush::INDEX_SELECT_BACKGROUND;
constexpr std::uint8_t FOUND = IDovizIdedBrush::INDEX_SELECT_FOUND;

// The panel's side of the tools' channels, and what the tools tell the window.
class PanelProbe : public QObject
{
    Q_OBJECT

public:
    // The channels are joined by signature strings, so each SIGNAL and SLOT text must match a
    // declaration below; a mismatch shows only at run time, not when compiling.
    PanelProbe()
    {
        using Util::ObjectsConnector;
        namespace Own = IObjectsConnectorID;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_UPDATE_CONTOUR, this,
                                          SIGNAL(updateContours()));
        ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS, this,
                                          SIGNAL(setSmoothContours(int)));
        ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED, this,
                                          SIGNAL(setSmoothContoursFinished()));
        ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_READY_FOR_SETUP, this,
                                          SIGNAL(drawingToolReady()), true);
        ObjectsConnector::registerReceiver(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                           SLOT(OnClickedInside(MenuActionType)));
        ObjectsConnector::registerReceiver(Int::SET_PROGRESS_BAR_WIDGET, this,
                                           SLOT(OnProgressBar(ProgressBarWidgetType)));
    }

    // Messages in the order they arrive. Tests clear it before the action they look at, so a
    // comparison with the whole list also proves that nothing else was said.
    std::vector<std::string> heard;

signals:
    void updateContours();
    void setSmoothContours(int level);
    void setSmoothContoursFinished();
    void drawingToolReady();

public slots:
    void OnClickedInside(MenuActionType actions)
    {
        // The action flags are kept as a number: the tests expect 0 away from the object and 2 on
        // it.
        heard.push_back("inside " + std::to_string(int(actions)));
    }
    void OnProgressBar(ProgressBarWidgetType type)
    {
        heard.push_back("progress " + std::to_string(int(type)));
    }
};

class DrawingToolBackgroundTest : public ::testing::Test
{
protected:
    DovizIded::IDovizIdedDrawer& Drawer() { return *stage.document.drawer; }

    // Object marks in the box (20..49, 20..49), background marks in the left 10 columns, when asked.
    void Mark(bool withBackground)
    {
        // The object is 30 by 30 pixels and the background strip covers columns 0 to 9, so columns
        // 10 to 19 stay unmarked between them. Sample points such as (35, 35), (5, 40) and (80,
        // 70) therefore fall in the object, the background and unmarked pixels.
        ApplyMarks(Drawer(), [withBackground](int x, int y) -> std::uint8_t {
            if (x >= 20 && x < 50 && y >= 20 && y < 50)
                return F;
            return withBackground && x < 10 ? B : 0;
        });
    }

    std::vector<std::string> RightClickAt(DrawingToolBackground& tool, const QPointF& scenePoint)
    {
        // Drops what was heard while the tool was made, so that the list returned holds only the
        // answer to this click.
        probe.heard.clear();
        // The tool takes view coordinates as a real mouse event carries them, so the scene point
        // is mapped first. The event goes straight to the tool, without passing through the view's
        // own event handling.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(stage.view.mapFromScene(scenePoint)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        tool.HandleMousePressEvent(&press);
        return probe.heard;
    }

    // Declared before the probe, so it is destroyed after it. Tools are locals of the tests and go
    // before both, which matters because they are made over the stage's view and document.
    ScalableDocumentStage stage;
    PanelProbe probe;
};

TEST_F(DrawingToolBackgroundTest, OnlyObjectMarksAreNotFoundSoNothingIsShownAndTheRightClickReportsNothing)
{
    Mark(false);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    // Object marks alone don't count as a found area; the same marks with the background strip do,
    // as the next test shows.
    EXPECT_FALSE(DrawingToolBackground::IsAreaFound(Drawer()));
    EXPECT_TRUE(tool.GetOutlineItems().empty());
    EXPECT_EQ(tool.GetGrayItem()->scene(), nullptr);
    // The point lies on object marks, yet the tool still sends a message, with no action in it,
    // because no area is found.
    EXPECT_EQ(RightClickAt(tool, QPointF(30, 30)), std::vector<std::string>{"inside 0"});
}

TEST_F(DrawingToolBackgroundTest, WithBothMarksTheOverlayDarkensAllButBackgroundAndOutline)
{
    Mark(true);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    ASSERT_TRUE(DrawingToolBackground::IsAreaFound(Drawer()));
    ASSERT_FALSE(tool.GetOutlineItems().empty());
    for (const TirvaneDrawingTools::PathItem* item : tool.GetOutlineItems()) {
        EXPECT_TRUE(item->IsClosed());
        EXPECT_EQ(item->scene(), &stage.document.scene);
    }
    const DrawingToolBackground::GrayRegionItem* gray = tool.GetGrayItem();
    ASSERT_EQ(gray->scene(), &stage.document.scene);
    // The stacking height is fixed here because the marks layer has to stay below it.
    EXPECT_DOUBLE_EQ(gray->zValue(), 7.0);
    const QImage overlay = gray->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(overlay.size(), QSize(120, 90));
    EXPECT_EQ(qAlpha(overlay.pixel(5, 40)), 0) << "background marks stay clear";
    // Half of the full alpha: the object is darkened just like unmarked pixels, so only background
    // marks and the outline stand out.
    EXPECT_EQ(qAlpha(overlay.pixel(35, 35)), 128) << "inside the object";
    EXPECT_EQ(qAlpha(overlay.pixel(80, 70)), 128) << "unmarked pixels";
    // The outline runs along the object's border and is left undarkened.
    int clearOnBorder = 0;
    // Looks at the two rows on either side of the object's upper edge (19 and 20) and lower edge
    // (49 and 50) over 34 columns, 136 pixels in all. More than 20 clear ones are enough, so the
    // exact course and width of the line may vary.
    for (int x = 18; x <= 51; ++x)
        for (int y : {19, 20, 49, 50})
            clearOnBorder += qAlpha(overlay.pixel(x, y)) == 0;
    EXPECT_GT(clearOnBorder, 20);
    EXPECT_EQ(qRed(overlay.pixel(35, 35)), 0);
}

// The panel asks for the outline several times after one new frame (the step, the smoothing level): the
// same selection at the same level is built once, a new level or a new selection builds it anew.
TEST_F(DrawingToolBackgroundTest, TheSameSelectionAtTheSameLevelIsBuiltOnce)
{
    Mark(true);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    // The item pointers are kept for comparison: as long as the list holds the same items, the
    // outline was not built again.
    const std::vector<TirvaneDrawingTools::PathItem*> first = tool.GetOutlineItems();
    ASSERT_FALSE(first.empty());
    emit probe.updateContours();
    EXPECT_EQ(tool.GetOutlineItems(), first) << "the same selection was built again";
    // Asks for the level already in use, which must leave the items alone just as a repeated
    // outline request does.
    emit probe.setSmoothContours(tool.GetSmoothingLevel());
    EXPECT_EQ(tool.GetOutlineItems(), first);
    emit probe.setSmoothContours(tool.GetSmoothingLevel() + 3);
    EXPECT_FALSE(tool.GetOutlineItems().empty());
    // The document changes first and the tool is asked afterwards; the outline and the overlay of
    // the earlier selection must then be taken away, not merely left as they are.
    Mark(false);
    emit probe.updateContours();
    EXPECT_TRUE(tool.GetOutlineItems().empty()) << "a selection without background marks shows none";
    EXPECT_EQ(tool.GetGrayItem()->scene(), nullptr);
}

// A brush change makes a new tool over the same selection: it shows the marks layer, the outline and the
// overlay the tool before made, without making them again; a new selection, or the edge view of the same
// one, is made anew.
TEST_F(DrawingToolBackgroundTest, ANewToolOverTheSameSelectionShowsTheLayersMadeBefore)
{
    Mark(true);
    // Checks that all three layers are shown and returns the cache keys of the marks and overlay
    // pixmaps. Copies of a pixmap share its key, so equal keys mean that the same picture was
    // reused and not drawn again.
    const auto layers = [this](const SP<IDrawingTool>& holder) {
        auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
        EXPECT_EQ(tool.GetMarksItem()->scene(), &stage.document.scene);
        EXPECT_EQ(tool.GetGrayItem()->scene(), &stage.document.scene);
        EXPECT_FALSE(tool.GetOutlineItems().empty());
        return std::make_pair(tool.GetMarksItem()->pixmap().cacheKey(),
                              tool.GetGrayItem()->pixmap().cacheKey());
    };
    std::pair<qint64, qint64> first;
    {
        // This tool is gone before the next is made, so the layers have to outlive the tool that
        // made them.
        const SP<IDrawingTool> object = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
        first = layers(object);
    }
    const SP<IDrawingTool> background = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    EXPECT_EQ(layers(background), first) << "the layers of the same selection";
    const QImage marks = dynamic_cast<DrawingToolBackground&>(*background).GetMarksItem()->pixmap().toImage();
    EXPECT_NE(marks.convertToFormat(QImage::Format_ARGB32).pixel(5, 40), 0u) << "the background marks shown";

    // The same pixels are marked again, yet this counts as a new selection: layers are reused for
    // an unchanged selection of the document, not for masks that happen to look alike.
    Mark(true);
    const SP<IDrawingTool> after = DrawingToolBackgroundErase::Create(stage.view, stage.document.drawer);
    const std::pair<qint64, qint64> anew = layers(after);
    EXPECT_NE(anew.first, first.first) << "a new selection's marks layer";
    EXPECT_NE(anew.second, first.second) << "a new selection's overlay";
    // The selection is the one the eraser has just shown, but the edge tool draws its marks in
    // another way, so the marks picture can't be shared.
    const SP<IDrawingTool> edges = DrawingToolBackgroundRefine::Create(stage.view, stage.document.drawer);
    EXPECT_NE(dynamic_cast<DrawingToolBackground&>(*edges).GetMarksItem()->pixmap().cacheKey(), anew.first)
        << "the edge view of the same selection";
}

// The layers of a large selection are made on a worker thread: they show once made, and until then the
// layers of the selection before stay on screen.
TEST_F(DrawingToolBackgroundTest, TheLayersOfALargeSelectionAreMadeAsideAndTheShownOnesStayMeanwhile)
{
    // The limit is static and shared by all tools. Zero makes even this 120 by 90 document count
    // as large, and the destructor sets 4e6 again even when an ASSERT leaves the test early.
    struct MadeAside
    {
        MadeAside() { DrawingToolBackground::SetLayersAsideFrom(0); }
        ~MadeAside() { DrawingToolBackground::SetLayersAsideFrom(4e6); }
    } aside;
    Mark(true);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    // Nothing need be on screen right after the tool is made, so the test waits until all three
    // layers have arrived.
    ASSERT_TRUE(WaitFor([&] {
        return tool.GetMarksItem()->scene() && tool.GetGrayItem()->scene() && !tool.GetOutlineItems().empty();
    }));
    const QImage marks = tool.GetMarksItem()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(marks.size(), QSize(120, 90));
    EXPECT_GT(qGreen(marks.pixel(35, 35)), qRed(marks.pixel(35, 35))) << "the object marks";
    EXPECT_GT(qRed(marks.pixel(5, 40)), qGreen(marks.pixel(5, 40))) << "the background marks";
    const QImage overlay = tool.GetGrayItem()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(overlay.pixel(80, 70)), 128) << "unmarked pixels darkened";

    // A new selection: what is shown stays until its own layers are made.
    const qint64 shownMarks = tool.GetMarksItem()->pixmap().cacheKey();
    const std::vector<TirvaneDrawingTools::PathItem*> shownOutline = tool.GetOutlineItems();
    // Tags the item on screen. New items carry no tag, which tells old from new more reliably than
    // pointers, since a new item may get the address of a deleted one.
    shownOutline.front()->setData(0, QStringLiteral("before"));
    const auto outlineBefore = [&] {
        return !tool.GetOutlineItems().empty() && tool.GetOutlineItems().front()->data(0).isValid();
    };
    // The object moves from columns 20 to 49 to columns 60 to 89, so (35, 35) becomes unmarked and
    // (75, 35) becomes object, while the background strip stays.
    ApplyMarks(Drawer(), [](int x, int y) -> std::uint8_t {
        if (x >= 60 && x < 90 && y >= 20 && y < 50)
            return F;
        return x < 10 ? B : 0;
    });
    // The new frame and the panel's request both reach the tool before the checks below, and
    // neither may clear the layers shown.
    tool.HandleFrame(DovizIded::IDrawerEventHandler::DrawerEventFrame());
    emit probe.updateContours();
    EXPECT_TRUE(outlineBefore()) << "the outline shown stays meanwhile";
    EXPECT_EQ(tool.GetGrayItem()->scene(), &stage.document.scene);
    EXPECT_EQ(tool.GetMarksItem()->scene(), &stage.document.scene);
    // Waits for both signs of the change, a marks pixmap with another key and an outline without
    // the tag, because the checks that follow need the new layers.
    ASSERT_TRUE(WaitFor([&] {
        return tool.GetMarksItem()->pixmap().cacheKey() != shownMarks && !tool.GetOutlineItems().empty() &&
               !outlineBefore();
    }));
    EXPECT_EQ(tool.GetMarksItem()->scene(), &stage.document.scene);
    const QImage moved = tool.GetMarksItem()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(moved.pixel(35, 35)), 0) << "the old object marks are gone";
    EXPECT_GT(qGreen(moved.pixel(75, 35)), qRed(moved.pixel(75, 35))) << "the new object marks";
}

// The marks layer shows the selection each tool edits from the first stroke on: the selection brushes
// their object marks before any background mark exists and the background marks beside them, the edge
// tool the mask it edits (the object clear, the rest covered).
TEST_F(DrawingToolBackgroundTest, TheMarksLayerShowsTheSelectionEachToolEdits)
{
    // Colours are sorted into coarse kinds, so the test doesn't depend on exact shades or on how
    // strong the tint is.
    enum Seen
    {
        Clear,
        Green,
        Red,
        Covered
    };
    const struct
    {
        const char* what;
        bool withBackground;
        // The tools' Create functions share this signature, so one loop can run every case.
        SP<IDrawingTool> (*create)(QGraphicsView&, const SP<DovizIded::IDovizIdedDrawer>&);
        Seen object, background, unmarked;
    } cases[] = {
        {"object brush, object marks only", false, &DrawingToolBackgroundBrush::Create, Green, Clear, Clear},
        {"object brush, both marks", true, &DrawingToolBackgroundBrush::Create, Green, Red, Clear},
        {"eraser, both marks", true, &DrawingToolBackgroundErase::Create, Green, Red, Clear},
        {"edge tool", true, &DrawingToolBackgroundRefine::Create, Clear, Covered, Covered},
    };
    // The order matters: a transparent pixel is Clear whatever its colour, then a dominant green
    // is looked for, then red over green. What remains, such as black or grey, is Covered.
    const auto seen = [](QRgb pixel) {
        if (qAlpha(pixel) == 0)
            return Clear;
        if (qGreen(pixel) > qRed(pixel) && qGreen(pixel) > qBlue(pixel))
            return Green;
        return qRed(pixel) > qGreen(pixel) ? Red : Covered;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mark(c.withBackground);
        const SP<IDrawingTool> holder = c.create(stage.view, stage.document.drawer);
        const DrawingToolBackground::MarksItem* marks =
            dynamic_cast<DrawingToolBackground&>(*holder).GetMarksItem();
        ASSERT_EQ(marks->scene(), &stage.document.scene);
        EXPECT_LT(marks->zValue(), 7.0) << "under the grey overlay";
        const QImage shown = marks->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(120, 90));
        EXPECT_EQ(seen(shown.pixel(35, 35)), c.object);
        EXPECT_EQ(seen(shown.pixel(5, 40)), c.background);
        EXPECT_EQ(seen(shown.pixel(80, 70)), c.unmarked);
    }
}

TEST(MarksLayerImage, ALargeMaskIsShownScaledDownAndAMaskWithNothingToShowIsNot)
{
    StartRuntime();
    QImage wide(5000, 4, QImage::Format_Grayscale8);
    wide.fill(0);
    for (int y = 0; y < 4; ++y) {
        // At 2048 of 5000 columns the scale is 0.4096: columns 4000 and 4001 land at 1638.4 and
        // 1638.8, both in shown column 1638. The four rows become 1.6, rounded to 2.
        wide.scanLine(y)[4000] = F;
        wide.scanLine(y)[4001] = F;
    }
    const SP<Proc::IDataVideo> mask = Util::ImageUtils::ImageToFrame(wide);
    const QImage marks = DrawingToolBackground::MarksImage(*mask, DrawingToolBackground::MarksView::Marks);
    ASSERT_EQ(marks.width(), DrawingToolBackground::MARKS_EXTENT);
    EXPECT_EQ(marks.height(), 2);
    int shown = 0;
    for (int x = 0; x < marks.width(); ++x)
        shown += qAlpha(marks.pixel(x, 1)) != 0;
    EXPECT_EQ(shown, 1) << "two marked columns of 5000 are one of 2048";
    // The first 100 columns hold no marks, and the result is then a null image, not a transparent
    // one.
    EXPECT_TRUE(
        DrawingToolBackground::MarksImage(*Util::ImageUtils::ImageToFrame(QImage(wide).copy(0, 0, 100, 4)),
                                          DrawingToolBackground::MarksView::Marks)
            .isNull())
        << "no marks";
}

// The overlay of a large selection is built from a reduced copy of the mask: each shown pixel takes the
// value at its centre, and a mask that is not larger is its own copy.
TEST(ReducedOverlayMask, ALargeMaskIsSampledAtPixelCentresAndASmallOneStays)
{
    StartRuntime();
    QImage wide(5000, 10, QImage::Format_Grayscale8);
    wide.fill(0);
    // The right half is background, so the edge at column 2500 falls exactly between shown columns
    // 1023 and 1024.
    for (int y = 0; y < 10; ++y)
        for (int x = 2500; x < 5000; ++x)
            wide.scanLine(y)[x] = B;
    const SP<Proc::IDataVideo> mask = Util::ImageUtils::ImageToFrame(wide);
    const SP<Proc::IDataVideo> reduced = DrawingToolBackground::ReducedMask(mask, 2048);
    ASSERT_EQ(reduced->GetFrameInfo()->width, 2048u);
    EXPECT_EQ(reduced->GetFrameInfo()->height, 4u);
    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*reduced).GetPlane(0);
    // One shown pixel spans about 2.44 columns. The centre of pixel 1023 lies at 1023.5 * 2.44,
    // about column 2498 and still unmarked; that of pixel 1024 lies at about column 2501, in the
    // background.
    EXPECT_EQ(plane.data[1023], 0);
    EXPECT_EQ(plane.data[1024], B);
    EXPECT_EQ(plane.data[2047], B);
    const SP<Proc::IDataVideo> small = Util::ImageUtils::ImageToFrame(QImage(wide).copy(0, 0, 100, 10));
    // The same object comes back, not an equal copy, so a caller may be sharing the mask it passed
    // in.
    EXPECT_EQ(DrawingToolBackground::ReducedMask(small, 2048).get(), small.get());
}

TEST(GreyOverlayPass, AlphaIsHalfWhereNotBackgroundAndNotOnALine)
{
    StartRuntime();
    QImage maskImage(4, 1, QImage::Format_Grayscale8);
    const std::uint8_t values[] = {0, B, F, FOUND};
    for (int x = 0; x < 4; ++x)
        maskImage.scanLine(0)[x] = values[x];
    const SP<Proc::IDataVideo> mask = Util::ImageUtils::ImageToFrame(maskImage);
    QImage alphaImage(4, 1, QImage::Format_Grayscale8);
    // The alpha plane serves as input and output: it comes in with the drawn lines, 255 on a line,
    // and is overwritten with the overlay's alpha.
    const std::uint8_t lines[] = {0, 0, 255, 0};
    for (int x = 0; x < 4; ++x)
        alphaImage.scanLine(0)[x] = lines[x];
    const SP<Proc::IDataVideo> alpha = Util::ImageUtils::ImageToFrame(alphaImage);
    ASSERT_EQ(mask->GetPixelFormat(), 8);
    DrawingToolBackground::ComputeOverlayAlpha(*mask, *alpha);
    const Proc::Plane out = alpha->GetPlane(0);
    // Pixel by pixel: unmarked gives 128, background gives 0, an object pixel under a line gives
    // 0, and a found pixel without a line gives 128.
    EXPECT_EQ(out.data[0], 128);
    EXPECT_EQ(out.data[1], 0);
    EXPECT_EQ(out.data[2], 0);
    EXPECT_EQ(out.data[3], 128);
}

TEST_F(DrawingToolBackgroundTest, RightClickReportsCopyOnObjectPixelsUpToTheLastColumnAndRow)
{
    // The object reaches the last column and row; found pixels count as the object too.
    ApplyMarks(Drawer(), [](int x, int y) -> std::uint8_t {
        // Background comes first and fills columns 0 to 9; the object is the corner from (100, 70)
        // to (119, 89), and columns 60 to 69 are found pixels.
        if (x < 10)
            return B;
        if (x >= 100 && y >= 70)
            return F;
        return x >= 60 && x < 70 ? FOUND : 0;
    });
    const SP<IDrawingTool> holder = DrawingToolBackgroundErase::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    // The document is 120 by 90, so (119, 89) is its last pixel, while (120, 89), (119, 90) and
    // (-1, 40) lie just outside and must give no action.
    const std::vector<std::pair<QPointF, std::string>> cases = {
        {QPointF(119, 89), "inside 2"}, {QPointF(110, 80), "inside 2"}, {QPointF(65, 10), "inside 2"},
        {QPointF(5, 5), "inside 0"},    {QPointF(40, 40), "inside 0"},  {QPointF(120, 89), "inside 0"},
        {QPointF(119, 90), "inside 0"}, {QPointF(-1, 40), "inside 0"},
    };
    for (const auto& [point, expected] : cases)
        EXPECT_EQ(RightClickAt(tool, point), std::vector<std::string>{expected})
            << point.x() << ", " << point.y();
}

TEST_F(DrawingToolBackgroundTest, SmoothingRebuildsAtEveryStepAndReachesTheDocumentOnlyOnRelease)
{
    Mark(true);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    const unsigned steps = Drawer().GetStepCount();
    const DovizIded::MaskInfo::MaskInfoEx before = Drawer().GetMaskInfo(-1);

    // The tag is lost when the outline is built anew, which is how the test sees that a slider
    // step took effect.
    tool.GetOutlineItems().front()->setData(0, QStringLiteral("before"));
    emit probe.setSmoothContours(4);
    EXPECT_EQ(tool.GetSmoothingLevel(), 4);
    ASSERT_FALSE(tool.GetOutlineItems().empty());
    EXPECT_FALSE(tool.GetOutlineItems().front()->data(0).isValid()) << "the outline was built again";
    // A second step before the release, so the commit below has to carry the last level, 6, and
    // not the first, 4.
    emit probe.setSmoothContours(6);
    EXPECT_EQ(Drawer().GetStepCount(), steps) << "nothing reaches the document while the slider moves";

    emit probe.setSmoothContoursFinished();
    // The whole slider movement makes a single step in the document, however many levels were
    // shown on the way.
    ASSERT_EQ(Drawer().GetStepCount(), steps + 1);
    const DovizIded::MaskInfo::MaskInfoEx after = Drawer().GetMaskInfo(-1);
    const auto* painter = dynamic_cast<const DovizIded::SettingsPainterSelCommonRemoveBackground*>(
        after.GetSettingsPainter().get());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->GetSmoothingLevel(), 6);
    // The level is set on a new painter object, so the painter recorded with the earlier mask
    // keeps its own settings.
    EXPECT_NE(after.GetSettingsPainter().get(), before.GetSettingsPainter().get()) << "a clone";
}

TEST_F(DrawingToolBackgroundTest, ALeftPressHandsThePainterAClonePaintingWithTheToolsLevel)
{
    const SP<DovizIded::ISettingsPainter> original =
        DovizIded::SettingsPainterSelBrushBackgroundRemoveBackground::Create();
    Drawer().SetSettingsPainter(original, nullptr);
    const SP<IDrawingTool> holder = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    auto& tool = dynamic_cast<DrawingToolBackground&>(*holder);
    // The level is only held by the tool at this point; the left press below is what carries it to
    // the document's painter.
    tool.OnSetSmoothContours(3);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(stage.view.mapFromScene(QPointF(30, 30))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tool.HandleMousePressEvent(&press);
    const SP<DovizIded::ISettingsPainter> current = Drawer().GetSettingsPainter();
    // The painter is replaced and not altered: the class stays the same, the new one has level 3,
    // and the one set by the test still has level 0.
    ASSERT_NE(current.get(), original.get());
    EXPECT_EQ(current->GetClassId(), original->GetClassId());
    EXPECT_EQ(
        dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground&>(*current).GetSmoothingLevel(), 3);
    EXPECT_EQ(
        dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground&>(*original).GetSmoothingLevel(), 0);
}

TEST_F(DrawingToolBackgroundTest, TheEdgeToolPreparesAnUnchangedDocumentOnce)
{
    Mark(true);
    Drawer().SetSettingsPainter(DovizIded::SettingsPainterSelBrushBackgroundRemoveBackground::Create(),
                                nullptr);
    const SP<IDrawingTool> first = DrawingToolBackgroundRefine::Create(stage.view, stage.document.drawer);
    const unsigned steps = Drawer().GetStepCount();
    // Preparation waits for the panel's ready signal, so the step count is read after the tool is
    // made and before this signal.
    emit probe.drawingToolReady();
    EXPECT_EQ(Drawer().GetMaskInfo(-1).GetBlenderInitializer().GetMaskType(), 1);
    EXPECT_EQ(Drawer().GetStepCount(), steps) << "preparing adds no step";
    const DovizIded::MaskInfo::MaskInfoEx prepared = Drawer().GetMaskInfo(-1);
    // Activated again on the unchanged document: nothing to do.
    const SP<IDrawingTool> second = DrawingToolBackgroundRefine::Create(stage.view, stage.document.drawer);
    emit probe.drawingToolReady();
    // The mask info must be equal as a whole, so a second preparation that changed any compared
    // part of it would show here.
    EXPECT_EQ(Drawer().GetMaskInfo(-1), prepared);
    auto& refine = dynamic_cast<DrawingToolBackground&>(*second);
    // Both kinds of marks are present, which would give a selection brush an outline and an
    // overlay; the edge tool leaves both out.
    EXPECT_TRUE(refine.GetOutlineItems().empty()) << "the edge tool shows no outline";
    EXPECT_EQ(refine.GetGrayItem()->scene(), nullptr);
}

TEST_F(DrawingToolBackgroundTest, ToolsAskForTheCompactProgressBarAndTheLastGivesItBackWithCopyOff)
{
    {
        const SP<IDrawingTool> tool = DrawingToolBackgroundErase::Create(stage.view, stage.document.drawer);
        EXPECT_EQ(probe.heard, std::vector<std::string>{"progress 2"});
        probe.heard.clear();
    }
    // The order is part of the check: the tool first withdraws the copy action and then gives the
    // progress bar back.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"inside 0", "progress 1"}));

    // A brush change makes the next tool before the last one goes: the progress bar stays compact.
    probe.heard.clear();
    SP<IDrawingTool> object = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    // Made while the first tool is still alive, so it asks for nothing: the single "progress 2"
    // below comes from the first one.
    SP<IDrawingTool> background = DrawingToolBackgroundBrush::Create(stage.view, stage.document.drawer);
    object.reset();
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"progress 2", "inside 0"}));
    probe.heard.clear();
    // Only now is no tool left, so the progress bar returns to its usual kind; the copy action is
    // withdrawn each time a tool goes.
    background.reset();
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"inside 0", "progress 1"}));
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

#include "DrawingToolBackgroundTest.moc"
