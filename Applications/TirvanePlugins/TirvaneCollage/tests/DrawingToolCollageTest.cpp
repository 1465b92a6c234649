// The collage drawing tool on a real document: the canvas it builds, the cells it keeps in step with the
// document's records, what a layout change keeps or rebuilds, and the apply.
#include "CollageTestSupport.h"

#include <TirvaneCollage/DrawingTool/CollagePainter.h>
#include <TirvaneCollage/Geometry/CollageHelper.h>
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageGroupItem.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <QPainter>

#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

const std::string& CanvasName()
{
    return DovizIded::DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE;
}

// The settings of the custom frame put at a step.
const DovizIded::SettingsEffectCustomFrame* CustomFrameAt(const DovizIded::SettingsCore& step)
{
    for (const auto& effect : step.GetEffectsSettings().GetEffects()) {
        if (const auto* custom = dynamic_cast<const DovizIded::CustomFrameSettings*>(effect.get()))
            return &custom->GetSettings();
    }
    return nullptr;
}

// A tool whose shape-event hook a test can call.
class OpenTool : public DrawingToolCollage
{
public:
    using DrawingToolCollage::DrawingToolCollage;
    using DrawingToolCollage::HandleChangeShapeItemInternal;
    using DrawingToolCollage::HandleFrameInternal;
};

using DrawingToolCollageTest = CollageDocument;

TEST_F(DrawingToolCollageTest, ALayoutBuildsATransparentCanvasWithThePictureInTheFirstCell)
{
    StartCollage(TwoCellsLayout());
    EXPECT_EQ(document->ImageSize(), QSize(3264, 3264));
    const int index = Drawer()->GetCustomFrameIndex(CanvasName());
    ASSERT_NE(index, -1);
    const DovizIded::SettingsCore step = Drawer()->GetSettingsCore(index);
    const DovizIded::SettingsEffectCustomFrame* canvas = CustomFrameAt(step);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->PixelFormat, 28);
    EXPECT_EQ(canvas->FrameInfo.width, 3264u);
    EXPECT_EQ(canvas->FrameInfo.height, 3264u);
    EXPECT_EQ(canvas->Color, Proc::Color(255, 255, 255, 0));
    EXPECT_EQ(canvas->FileName, "collage.png");
    EXPECT_EQ(tool->GetCachedSize(), QSize(3264, 3264));

    // One collage item, one cell per cell record; the former photo is cell 0's.
    ASSERT_EQ(tool->GetImageItems().size(), 2u);
    ASSERT_EQ(CellRecords().size(), 2u);
    CollageImageGroupItem* first = Cell(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitFor([&] { return first->GetPlacement().HasImage(); }));
    const SP<Proc::IDataVideo> photo = Drawer()->GetShapeImage(first->GetSettings().id, -1);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetFrameInfo()->width, 600u);
    EXPECT_FALSE(first->GetAddItem()->isVisible());
    EXPECT_TRUE(Cell(1)->GetAddItem()->isVisible());
    EXPECT_FALSE(Cell(1)->GetPlacement().HasImage());
    EXPECT_EQ(Cell(1)->boundingRect(), QRectF(66, 1665, 3132, 1533));
}

TEST_F(DrawingToolCollageTest, ASpacingChangeKeepsTheCanvasAnotherSizeMakesANewOne)
{
    StartCollage(TwoCellsLayout());
    const int canvas = Drawer()->GetCustomFrameIndex(CanvasName());
    const std::int32_t firstId = Cell(0)->GetSettings().id;

    DovizIded::CollageInfo wider = TwoCellsLayout();
    wider.RenderingSettings().Width = 0.5;
    wider.RenderingSettings().Radius = 0.3;
    bus.setCollage(wider, true);
    ASSERT_TRUE(WaitFor([&] { return Cell(1) && Cell(1)->boundingRect().y() > 1665; }));
    EXPECT_EQ(Drawer()->GetCustomFrameIndex(CanvasName()), canvas);
    EXPECT_EQ(document->ImageSize(), QSize(3264, 3264));
    EXPECT_EQ(Cell(0)->GetSettings().id, firstId);
    EXPECT_TRUE(Cell(0)->GetPlacement().HasImage());

    DovizIded::CollageInfo smaller = TwoCellsLayout();
    smaller.RenderingSettings().CellWidth = 500;
    bus.setCollage(smaller, true);
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() == QSize(1000, 1000); }));
    EXPECT_GT(Drawer()->GetCustomFrameIndex(CanvasName()), canvas);
    // The first cell keeps its photograph rather than taking the former blank canvas.
    ASSERT_TRUE(WaitFor([&] { return Cell(0) && Cell(0)->GetPlacement().IsPictureReady(); }));
    const SP<Proc::IDataVideo> photo = Drawer()->GetShapeImage(Cell(0)->GetSettings().id, -1);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetFrameInfo()->width, 600u);
}

TEST_F(DrawingToolCollageTest, CellsAGridLacksHideAndComeBack)
{
    StartCollage(FourCells());
    PutPhoto(3, FlatFrame(300, 300, Qt::blue));
    std::set<std::int32_t> ids;
    for (const DovizIded::ShapeInfo& cell : CellRecords())
        ids.insert(cell->id);
    ASSERT_EQ(ids.size(), 4u);

    bus.setCollage(TwoCellsLayout(), true);
    ASSERT_TRUE(WaitFor([&] { return VisibleCells() == 2 && CellRecords().size() == 2; }));
    EXPECT_EQ(Cell(2), nullptr);
    EXPECT_EQ(Cell(3), nullptr);

    bus.setCollage(FourCells(), true);
    ASSERT_TRUE(WaitFor([&] { return VisibleCells() == 4 && CellRecords().size() == 4; }));
    std::set<std::int32_t> back;
    for (const DovizIded::ShapeInfo& cell : CellRecords())
        back.insert(cell->id);
    EXPECT_EQ(back, ids);
    ASSERT_TRUE(WaitFor([&] { return Cell(3) && Cell(3)->GetPlacement().HasImage(); }));
    EXPECT_EQ(tool->GetImageItems().size(), 4u);
}

// Layouts chosen one after the other faster than the document reports them: once it has, every cell
// lies in the outline of the last layout, a photo in its cell and the empty ones with their add button,
// none left in the outline of a layout passed on the way.
TEST_F(DrawingToolCollageTest, LayoutsChosenInQuickSuccessionLeaveEveryCellInTheLastOne)
{
    DovizIded::CollageInfo threeCells = TwoCellsLayout();
    threeCells.name = "ThreeCells1";
    threeCells.RenderingSettings().Cells = {{0, 1}, {2}, {3}};
    threeCells.RenderingSettings().Items.resize(3);
    struct Case
    {
        const char* what;
        std::vector<DovizIded::CollageInfo> layouts;
    };
    const std::vector<Case> cases{
        {"four cells, then three", {FourCells(), threeCells}},
        {"four cells, two, then three", {FourCells(), TwoCellsLayout(), threeCells}},
        {"three cells, then four", {threeCells, FourCells()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCollage(TwoCellsLayout());
        PutPhoto(1, FlatFrame(300, 200, Qt::blue));
        for (const DovizIded::CollageInfo& layout : c.layouts)
            bus.setCollage(layout, true);
        const DovizIded::CollageInfo& last = c.layouts.back();
        const std::size_t cells = last.RenderingSettings().Cells.size();
        const auto inPlace = [&] {
            const CollageHelper& helper = tool->GetHelper();
            if (!helper.HasSettings() || helper.GetSettingsTyped().name != last.name ||
                VisibleCells() != cells)
                return false;
            for (CollageImageGroupItem* cell : tool->GetImageItems()) {
                if (cell->isVisible() &&
                    cell->boundingRect() != helper.GetCellShapes().at(cell->GetIndex()).boundingRect())
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(WaitFor(inPlace)) << "layout " << tool->GetHelper().GetSettingsTyped().name << ", "
                                      << VisibleCells() << " cells shown";
        EXPECT_TRUE(Cell(1)->GetPlacement().HasImage());
        for (unsigned index = 2; index < cells; ++index) {
            ASSERT_NE(Cell(index), nullptr) << index;
            EXPECT_TRUE(Cell(index)->GetAddItem()->isVisible()) << index;
        }
        // Back to the photo for the next case.
        bus.setCollage(
            [] {
                DovizIded::CollageInfo off = TwoCellsLayout();
                off.SetSaved(false);
                return off;
            }(),
            true);
        ASSERT_TRUE(WaitFor(
            [&] { return Drawer()->GetCustomFrameIndex(CanvasName()) == -1 && VisibleCells() == 0; }));
    }
}

TEST_F(DrawingToolCollageTest, AColourChangeReachesTheCellsWithoutNewGeometry)
{
    StartCollage(TwoCellsLayout());
    const int grids = tool->GetHelper().GetGridBuilds();
    DovizIded::CollageInfo red = TwoCellsLayout();
    red.RenderingSettings().Color = Proc::Color(200, 0, 0);
    bus.setCollage(red, false);
    EXPECT_EQ(tool->GetHelper().GetGridBuilds(), grids);
    EXPECT_EQ(tool->GetHelper().GetSettingsTyped().RenderingSettings().Color, Proc::Color(200, 0, 0));
    // A preview stores nothing.
    Settle();
    EXPECT_EQ(Drawer()->FindShape(DovizIded::ShapeTypeCollage)->ToCollageInfo().RenderingSettings().Color,
              Proc::Color(255, 255, 255));
}

TEST_F(DrawingToolCollageTest, SwitchingTheCollageOffReturnsToThePicture)
{
    StartCollage(TwoCellsLayout());
    DovizIded::CollageInfo off = TwoCellsLayout();
    off.SetSaved(false);
    bus.setCollage(off, true);
    ASSERT_TRUE(WaitFor(
        [&] { return document->ImageSize() == QSize(600, 400) && !tool->GetCollageItem()->isVisible(); }));
    EXPECT_EQ(Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage), 0);
    EXPECT_EQ(Drawer()->GetShapeCount(DovizIded::ShapeTypeTranscalableImage), 0);
    EXPECT_EQ(Drawer()->GetCustomFrameIndex(CanvasName()), -1);
    EXPECT_EQ(tool->GetCachedSize(), QSize(-1, -1));
    EXPECT_FALSE(tool->GetCollageItem()->isVisible());
}

TEST_F(DrawingToolCollageTest, ANewToolOnADocumentWithACollageBuildsItsItemsOnce)
{
    StartCollage(FourCells());
    OpenTool fresh(*document->view, Drawer());
    ASSERT_NE(fresh.GetCollageItem(), nullptr);
    ASSERT_EQ(fresh.GetImageItems().size(), 4u);
    std::vector<std::uint32_t> order;
    for (CollageImageGroupItem* cell : fresh.GetImageItems())
        order.push_back(cell->GetIndex());
    std::vector<std::uint32_t> expected;
    for (const DovizIded::ShapeInfo& record : CellRecords())
        expected.push_back(record->ToTranscalableImageInfo().RenderingSettings().CellIndex);
    EXPECT_EQ(order, expected);

    // The registry's replay of the stored shapes (as for a restored session) adds nothing.
    for (const DovizIded::ShapeInfo& record :
         Drawer()->GetShapes(DovizIded::ShapeTypeCollage | DovizIded::ShapeTypeTranscalableImage)) {
        DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
        event.shapeInfo = DovizIded::ShapeInfo(record->Clone());
        event.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
        fresh.HandleChangeShapeItemInternal(event);
    }
    EXPECT_EQ(fresh.GetImageItems().size(), 4u);
    EXPECT_EQ(fresh.GetItems().size(), 5u);
}

// A refresh (the document opened or replaced) takes the canvas size from the document: none without a
// collage canvas, the collage's with one, so that a late refresh does not make the next change build
// another canvas.
TEST_F(DrawingToolCollageTest, ARefreshTakesTheCanvasSizeFromTheDocument)
{
    OpenTool other(*document->view, Drawer());
    DovizIded::IDrawerEventHandler::DrawerEventFrame refresh;
    refresh.kind = DovizIded::IDrawerEventHandler::FrameRefresh;
    other.HandleFrameInternal(refresh);
    EXPECT_EQ(other.GetCachedSize(), QSize(-1, -1));
    StartCollage(TwoCellsLayout());
    other.HandleFrameInternal(refresh);
    EXPECT_EQ(other.GetCachedSize(), QSize(3264, 3264));
}

TEST_F(DrawingToolCollageTest, CellEventsBeforeTheCollageWaitForIt)
{
    // A tool made before the collage, which hears of the document's shapes only from the test.
    OpenTool late(*document->view, Drawer());
    StartCollage(FourCells());
    ASSERT_EQ(late.GetCollageItem(), nullptr);
    for (const DovizIded::ShapeInfo& record : CellRecords()) {
        DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
        event.shapeInfo = DovizIded::ShapeInfo(record->Clone());
        event.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
        late.HandleChangeShapeItemInternal(event);
    }
    EXPECT_TRUE(late.GetImageItems().empty());
    DovizIded::IDrawerEventHandler::DrawerEventShapeItem collage;
    collage.shapeInfo = DovizIded::ShapeInfo(Drawer()->FindShape(DovizIded::ShapeTypeCollage)->Clone());
    collage.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
    late.HandleChangeShapeItemInternal(collage);
    ASSERT_NE(late.GetCollageItem(), nullptr);
    EXPECT_EQ(late.GetImageItems().size(), 4u);
}

TEST_F(DrawingToolCollageTest, ACellWithoutAPlaceInTheLayoutStaysHidden)
{
    StartCollage(TwoCellsLayout());
    // A record for a cell the layout does not have (an older project, a smaller grid).
    DovizIded::TranscalableImageInfo stray(DovizIded::IToolsId::Collage);
    stray.RenderingSettings().CellIndex = 7;
    OpenTool other(*document->view, Drawer());
    DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
    stray.id = 4242;
    event.shapeInfo = DovizIded::ShapeInfo(stray);
    event.changeKind = DovizIded::IDrawerEventHandler::ShapeAdded;
    other.HandleChangeShapeItemInternal(event);
    bool seen = false;
    for (CollageImageGroupItem* cell : other.GetImageItems()) {
        if (cell->GetIndex() == 7) {
            seen = true;
            EXPECT_FALSE(cell->isVisible());
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(DrawingToolCollageTest, HandModeStopsTheCellsEditing)
{
    StartCollage(TwoCellsLayout());
    bus.dragModeActivated(true);
    for (CollageImageGroupItem* cell : tool->GetImageItems())
        EXPECT_FALSE(cell->IsEditEnabled());
    bus.dragModeActivated(false);
    for (CollageImageGroupItem* cell : tool->GetImageItems())
        EXPECT_TRUE(cell->IsEditEnabled());
}

TEST_F(DrawingToolCollageTest, ApplyWithoutACollageDoesNothing)
{
    const unsigned steps = Drawer()->GetStepCount();
    bus.applyCollage();
    Settle();
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));
}

// The tool hears of a chosen layout through the document's events, a little later: an Apply before they came
// still applies the layout the document holds.
TEST_F(DrawingToolCollageTest, ApplyRightAfterALayoutIsChosenAppliesIt)
{
    const unsigned steps = Drawer()->GetStepCount();
    bus.setCollage(TwoCellsLayout(), true);
    ASSERT_EQ(Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage), 1);
    bus.applyCollage();
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage) == 0; }));
    EXPECT_EQ(document->ImageSize(), QSize(3264, 3264));
    EXPECT_GT(Drawer()->GetStepCount(), steps);
    // The applied picture carries a still frame's times.
    const SP<Proc::IDataVideo> applied = Drawer()->GetCurrentFrame();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->GetTime(), 0);
    EXPECT_EQ(applied->GetPts(), 40000);
}

// A collage chosen after an earlier one was applied starts from the picture as it is now (the applied
// collage, with whatever was added over it) in its first cell; the applied collage's cells do not come back.
TEST_F(DrawingToolCollageTest, ANewCollageAfterAnAppliedOneStartsFromTheAppliedPicture)
{
    StartCollage(TwoCellsLayout());
    PutPhoto(1, FlatFrame(300, 200, Qt::blue));
    bus.applyCollage();
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage) == 0; }));
    Settle();

    bus.setCollage(FourCells(), true);
    ASSERT_TRUE(WaitFor([&] {
        return VisibleCells() == 4 && CellRecords().size() == 4 && Cell(0) &&
               Cell(0)->GetPlacement().HasImage();
    })) << VisibleCells()
        << " cells shown, " << CellRecords().size() << " records, canvas index "
        << Drawer()->GetCustomFrameIndex(CanvasName()) << ", cell 0 " << (Cell(0) ? "shown" : "not shown");
    for (const DovizIded::ShapeInfo& record : CellRecords()) {
        const std::uint32_t index = record->ToTranscalableImageInfo().RenderingSettings().CellIndex;
        const SP<Proc::IDataVideo> photo = Drawer()->GetShapeImage(record->id, -1);
        if (index == 0) {
            ASSERT_TRUE(photo);
            EXPECT_EQ(photo->GetFrameInfo()->width, 3264u);
            EXPECT_EQ(photo->GetFrameInfo()->height, 3264u);
        } else {
            EXPECT_FALSE(photo) << "cell " << index;
        }
    }
}

// Two photographs of four flat blocks each: resampling differs from the reference only near block edges.
QImage Blocks(int width, int height, const QColor (&colours)[4])
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, colours[0]);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, colours[1]);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, colours[2]);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, colours[3]);
    return image;
}

TEST_F(DrawingToolCollageTest, TheAppliedCollageEqualsAnIndependentDrawing)
{
    StartCollage(TwoCellsLayout());
    const QColor first[4] = {QColor(250, 10, 10), QColor(10, 250, 10), QColor(10, 10, 250),
                             QColor(250, 250, 10)};
    const QColor second[4] = {QColor(90, 30, 160), QColor(30, 160, 90), QColor(160, 90, 30), QColor(0, 0, 0)};
    const QImage photoA = Blocks(4000, 3000, first);
    const QImage photoB = Blocks(1000, 1000, second);
    PutPhoto(0, Util::ImageUtils::ImageToFrame(photoA));
    PutPhoto(1, Util::ImageUtils::ImageToFrame(photoB));

    bus.applyCollage();
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage) == 0; }));
    const QImage applied =
        Util::ImageUtils::FrameToImage(Drawer()->GetCurrentFrame()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(applied.size(), QSize(3264, 3264));

    // The reference: white canvas; each photograph scaled to cover its cell, centred, clipped to the
    // rounded cell (radius 0.1 x half the short side).
    QImage reference(3264, 3264, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    const QRectF cells[2] = {QRectF(66, 66, 3132, 1533), QRectF(66, 1665, 3132, 1533)};
    const QImage* photos[2] = {&photoA, &photoB};
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 2; ++i) {
            const QImage& photo = *photos[i];
            const double cover = CollageImageHelper::CoverFactor(photo.width(), photo.height(),
                                                                 cells[i].width(), cells[i].height());
            const QSizeF shown(photo.width() * cover, photo.height() * cover);
            QPainterPath clip;
            const double radius = std::min(cells[i].width(), cells[i].height()) * 0.1 * 0.5;
            clip.addRoundedRect(cells[i], radius, radius);
            painter.setClipPath(clip);
            painter.drawImage(
                QRectF(cells[i].center() - QPointF(shown.width() / 2, shown.height() / 2), shown), photo);
        }
    }
    // Compared on a grid, away from block edges and cell outlines.
    int compared = 0;
    for (int y = 8; y < 3264; y += 37) {
        for (int x = 8; x < 3264; x += 37) {
            bool nearEdge = false;
            for (const QRectF& cell : cells) {
                const QRectF outer = cell.adjusted(-4, -4, 4, 4);
                const QRectF inner =
                    cell.adjusted(0.06 * 1533 + 4, 0.06 * 1533 + 4, -0.06 * 1533 - 4, -0.06 * 1533 - 4);
                if (outer.contains(x, y) && !inner.contains(x, y))
                    nearEdge = true;
                if (std::abs(x - cell.center().x()) < 6 || std::abs(y - cell.center().y()) < 6)
                    nearEdge = true;
            }
            if (nearEdge)
                continue;
            ++compared;
            const QColor got = applied.pixelColor(x, y);
            const QColor want = reference.pixelColor(x, y);
            ASSERT_LE(std::abs(got.red() - want.red()), 1) << x << "," << y;
            ASSERT_LE(std::abs(got.green() - want.green()), 1) << x << "," << y;
            ASSERT_LE(std::abs(got.blue() - want.blue()), 1) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 5000);

    // Switching the collage off and on again (a preview) leaves the applied collage in the image.
    DovizIded::CollageInfo off = TwoCellsLayout();
    off.SetSaved(false);
    bus.setCollage(off, false);
    bus.setCollage(TwoCellsLayout(), false);
    Settle();
    EXPECT_EQ(document->ImageSize(), QSize(3264, 3264));
    const QImage after =
        Util::ImageUtils::FrameToImage(Drawer()->GetCurrentFrame()).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(after.pixelColor(1000, 500), applied.pixelColor(1000, 500));
}

// A layout switch after the photographs are placed: each placed centre moves with its cell's new size
// (the document's record as the cell shows it), and the applied collage covers every cell with its
// photograph, none drawn off its cell.
struct LayoutSwitch
{
    const char* what;
    DovizIded::CollageInfo from;
    DovizIded::CollageInfo to;
};

void PrintTo(const LayoutSwitch& layoutSwitch, std::ostream* out)
{
    *out << layoutSwitch.what;
}

DovizIded::CollageInfo TallCellsLayout()
{
    DovizIded::CollageInfo info = TwoCellsLayout();
    info.name = "TwoCells2";
    info.RenderingSettings().Cells = {{0, 2}, {1, 3}};
    return info;
}

class CollageLayoutSwitchTest : public CollageDocument, public ::testing::WithParamInterface<LayoutSwitch>
{
};

TEST_P(CollageLayoutSwitchTest, EveryPhotographStillCoversItsCellWhenApplied)
{
    const LayoutSwitch& c = GetParam();
    const QColor colours[2] = {QColor(200, 30, 30), QColor(30, 30, 200)};
    StartCollage(c.from);
    PutPhoto(0, FlatFrame(3000, 2000, colours[0]));
    PutPhoto(1, FlatFrame(900, 600, colours[1]));

    bus.setCollage(c.to, true);
    const CollageHelper to(c.to);
    // The document's records and the cells on screen agree on every centre.
    const auto settled = [&] {
        const DovizIded::ShapeInfoBase::Ptr collage = Drawer()->FindShape(DovizIded::ShapeTypeCollage);
        if (!collage || collage->name != c.to.name || VisibleCells() != to.GetCellRects().size())
            return false;
        for (const DovizIded::ShapeInfo& record : CellRecords()) {
            const auto& placement = record->ToTranscalableImageInfo().RenderingSettings();
            CollageImageGroupItem* cell = Cell(placement.CellIndex);
            if (placement.CellIndex > 1)
                continue;
            if (!cell || cell->boundingRect() != to.GetCellRects()[placement.CellIndex])
                return false;
            const auto& shown = cell->GetSettingsTyped().RenderingSettings();
            if (std::abs(shown.CenterX - placement.CenterX) > 1 ||
                std::abs(shown.CenterY - placement.CenterY) > 1)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(WaitFor(settled));

    bus.applyCollage();
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetShapeCount(DovizIded::ShapeTypeCollage) == 0; }));
    const QImage applied =
        Util::ImageUtils::FrameToImage(Drawer()->GetCurrentFrame()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(applied.size(), QSize(3264, 3264));
    for (std::size_t index = 0; index < 2; ++index) {
        // Inside the cell, clear of its rounded corners.
        const QRect inside = to.GetCellRects()[index].toRect().adjusted(100, 100, -100, -100);
        int off = 0;
        for (int y = inside.top(); y <= inside.bottom(); y += 23) {
            for (int x = inside.left(); x <= inside.right(); x += 23) {
                const QColor got = applied.pixelColor(x, y);
                off += std::abs(got.red() - colours[index].red()) > 2 ||
                       std::abs(got.blue() - colours[index].blue()) > 2;
            }
        }
        EXPECT_EQ(off, 0) << "cell " << index << " shows something else at " << off << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CollageLayoutSwitchTest,
    ::testing::Values(LayoutSwitch{"WideCellsToTallOnes", TwoCellsLayout(), TallCellsLayout()},
                      LayoutSwitch{"WideCellsToSquareOnes", TwoCellsLayout(), FourCells()},
                      LayoutSwitch{"SquareCellsToWideOnes", FourCells(), TwoCellsLayout()}),
    [](const ::testing::TestParamInfo<LayoutSwitch>& info) { return std::string(info.param.what); });

TEST_F(DrawingToolCollageTest, ThePainterFillsTheCanvasMinusTheCellsOffScreen)
{
    StartCollage(TwoCellsLayout());
    const CollageHelper& helper = tool->GetHelper();
    DovizIded::CollageInfo blue = TwoCellsLayout();
    blue.RenderingSettings().Color = Proc::Color(0, 0, 255);
    const CollageHelper layout(blue);
    const std::unique_ptr<CollagePainter> offScreen = CollagePainter::Create(nullptr, &layout);
    QImage image(3264 / 4, 3264 / 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(0.25, 0.25);
        offScreen->Paint(painter);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 255));               // spacing
    EXPECT_EQ(image.pixelColor(400, 200).alpha(), 0);                   // inside cell 0
    EXPECT_EQ(image.pixelColor(400, 1665 / 4 - 4), QColor(0, 0, 255));  // between the cells
    EXPECT_EQ(image.pixelColor(18, 18), QColor(0, 0, 255));             // a rounded corner stays painted

    // On the workspace the whole canvas, on whole view pixels.
    const std::unique_ptr<CollagePainter> onScreen = CollagePainter::Create(document->view, &helper);
    ASSERT_TRUE(onScreen->NeedFix());
    for (double zoom : {0.13, 0.37, 1.7}) {
        document->view->setTransform(QTransform::fromScale(zoom, zoom));
        QPainterPath canvas;
        canvas.addRect(helper.GetTransboundedRect());
        const QRectF fixed = onScreen->FixPath(canvas).boundingRect();
        EXPECT_NEAR(fixed.x(), std::round(fixed.x()), 1e-6) << zoom;
        EXPECT_NEAR(fixed.y(), std::round(fixed.y()), 1e-6) << zoom;
        EXPECT_NEAR(fixed.width(), std::round(fixed.width()), 1e-6) << zoom;
        EXPECT_NEAR(fixed.height(), std::round(fixed.height()), 1e-6) << zoom;
    }
    onScreen->SetRenderingStarted(true);
    EXPECT_FALSE(onScreen->NeedFix());
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// Before its apply the collage lies in the scene: flattening the document draws it as the apply would.
TEST_F(DrawingToolCollageTest, TheFlattenedDocumentShowsTheCollage)
{
    StartCollage(TwoCellsLayout());
    PutPhoto(1, FlatFrame(900, 600, QColor(30, 150, 220)));
    ASSERT_TRUE(WaitFor([&] { return Cell(0)->GetPlacement().IsPictureReady(); }));
    const QImage flattened =
        Util::ImageUtils::FrameToImage(Drawer()->GetFlattenedFrame()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(flattened.size(), QSize(3264, 3264));
    EXPECT_EQ(flattened.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(flattened.pixelColor(1632, 1665 + 766), QColor(30, 150, 220));
    // The first cell shows the former photo (600 x 400 in four colours), its middle where the four meet.
    EXPECT_NE(flattened.pixelColor(800, 400), QColor(Qt::white));

    // Saved to a format without transparency the canvas is made white first (a step of its own): the
    // collage still lies over it.
    Proc::SettingsColorspaceConverter converter({2, 3}, true);
    converter.SetPadColor(255, 255, 255);
    Drawer()->ApplyEffectsSettings(DovizIded::EffectsSettings(DovizIded::IEffectSettings::ConstPtr(
                                       new DovizIded::ColorspaceConverterSettings(converter))),
                                   std::map<std::string, int>());
    const QImage padded =
        Util::ImageUtils::FrameToImage(Drawer()->GetFlattenedFrame()).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(padded.pixelColor(1632, 1665 + 766), QColor(30, 150, 220));
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
