// The cut-out object over the new background: the drag tool's items and press options, the object's
// item from the document when the tool is made or a document opens, the two ways a move goes back to the
// document, the return after a drag off the image, the one-time view fit, the reload on a visibility
// change and the copy action.
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolDragImage.h>
#include <TirvaneBackgroundRemove/DrawingTool/PixmapGroupItem.h>

#include "BackgroundRemoveTestSupport.h"

#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using DovizIded::ForegroundInfo;
using DovizIded::ShapeInfo;

// The document's shape side as the cut-out object sees it: one foreground record with a picture, and
// the calls that go back.
class ShapeDrawer : public DovizIded::ToolTesting::RecordingDrawer
{
public:
    using RecordingDrawer::RecordingDrawer;

    std::vector<ShapeInfo> GetShapes(std::int32_t mask) const override
    {
        if (mask == DovizIded::ShapeTypeForeground && !stored.IsEmpty())
            return {ShapeInfo(stored->Clone())};
        return {};
    }
    ShapeInfo GetShape(std::int32_t, int) const override { return stored; }
    SP<Proc::IDataVideo> GetShapeImage(std::int32_t, int) const override
    {
        ++imageReads;
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        return Util::ImageUtils::ImageToFrame(picture);
    }
    int GetShapeImageRevision(std::int32_t, int) const override { return revision; }
    void ApplyShape(const ShapeInfo& shape, DovizIded::ShapeInfoBase::Ptr& result) override
    {
        log.push_back("ApplyShape");
        result = shape->Clone();
    }
    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                             const DovizIded::IEffectSettings::Ptr& settings, bool withShapes) override
    {
        log.push_back("RenderFrames " + std::to_string(frames.size()) + (withShapes ? " with shapes" : ""));
        if (renderFails)
            BOOST_THROW_EXCEPTION(AddStack(Exception() << TagDescription("render failed")));
        rendered = dynamic_cast<const DovizIded::RemoveBackgroundSettings&>(*settings).GetSettings();
        return {{stored, frames.front()}};
    }
    void ApplyShapeWithFrames(const ShapeInfo& shape,
                              const std::vector<SP<Proc::IDataVideo>>& frames) override
    {
        log.push_back("ApplyShapeWithFrames " + std::to_string(frames.size()));
        withFrames = shape->ToForegroundInfo();
    }

    ShapeInfo stored;
    int revision = 1;
    mutable int imageReads = 0;
    bool renderFails = false;
    std::vector<std::string> log;
    Proc::SettingsEffectRemoveBackground rendered;
    ForegroundInfo withFrames;
};

ForegroundInfo Record(double x, double y, int adaptation)
{
    ForegroundInfo record(DovizIded::IToolsId::BackgroundRemove);
    record.id = 5;
    record.position.x = x;
    record.position.y = y;
    record.scale = DovizIded::ScaleType(1.5, 0.5);
    record.RenderingSettings().edgeBlur = 3;
    record.RenderingSettings().edgeShift = -2;
    record.RenderingSettings().adaptation = adaptation;
    return record;
}

// The item with its mouse handlers in reach.
class ProbeItem : public PixmapGroupItem
{
public:
    using PixmapGroupItem::mouseMoveEvent;
    using PixmapGroupItem::mousePressEvent;
    using PixmapGroupItem::mouseReleaseEvent;
    using PixmapGroupItem::PixmapGroupItem;
};

class PixmapGroupItemTest : public ::testing::Test
{
protected:
    PixmapGroupItemTest() : drawer(new ShapeDrawer(stage.document.drawer)) {}

    ScalableDocumentStage stage;
    SP<ShapeDrawer> drawer;
};

TEST_F(PixmapGroupItemTest, TheDragToolMakesItemsOfForegroundRecordsOnlyAndKeepsItsSelection)
{
    const SP<IDrawingTool> holder = DrawingToolDragImage::Create(stage.view, drawer);
    auto& tool = dynamic_cast<DrawingToolDragImage&>(*holder);
    EXPECT_EQ(tool.GetPressOptions(), 6);
    EXPECT_EQ(tool.CreateItem(ShapeInfo(new DovizIded::LassoInfo(DovizIded::IToolsId::BackgroundRemove))),
              nullptr);
    std::unique_ptr<ISceneItem> item(tool.CreateItem(ShapeInfo(Record(0.5, 0.5, 0).Clone())));
    EXPECT_NE(dynamic_cast<PixmapGroupItem*>(item.get()), nullptr);
}

TEST_F(PixmapGroupItemTest, TheObjectOfAnOpenedDocumentShowsAtOnce)
{
    drawer->stored = ShapeInfo(Record(0.5, 0.5, 0).Clone());
    const SP<IDrawingTool> holder = DrawingToolDragImage::Create(stage.view, drawer);
    auto& tool = dynamic_cast<DrawingToolDragImage&>(*holder);
    ASSERT_EQ(tool.GetItems().size(), 1u) << "no shape event is needed";
    auto* item = dynamic_cast<PixmapGroupItem*>(tool.GetItems().front());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetProvider()->pixmap().size(), QSize(40, 30));
}

TEST_F(PixmapGroupItemTest, AMoveGoesBackPlainOrRenderedAgainWhenTheObjectAdaptsToTheBackground)
{
    struct Case
    {
        const char* name;
        int adaptation;
        double movedX;
        bool fails;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"no adaptation", 0, 0.7, false, {"ApplyShape"}},
        {"a tiny move", 40, 0.5 + 1e-6, false, {"ApplyShape"}},
        {"a real move", 40, 0.7, false, {"RenderFrames 1", "ApplyShapeWithFrames 1"}},
        {"a render that fails", 40, 0.7, true, {"RenderFrames 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawer->log.clear();
        drawer->renderFails = c.fails;
        drawer->stored = ShapeInfo(Record(0.5, 0.5, c.adaptation).Clone());
        PixmapGroupItem item(stage.view, *drawer, QPixmap(), Record(0.5, 0.5, c.adaptation), nullptr);
        QSignalSpy errors(&item, &PixmapGroupItem::statisticError);
        item.GetSettings().position.x = c.movedX;
        item.Apply();
        EXPECT_EQ(drawer->log, c.log);
        EXPECT_EQ(errors.count(), c.fails ? 1 : 0);
        EXPECT_DOUBLE_EQ(item.GetSettings().position.x, c.movedX) << "the item keeps its record";
        if (c.log.size() == 2 && !c.fails) {
            const Proc::SettingsEffectRemoveBackground& r = drawer->rendered;
            EXPECT_EQ(std::vector<double>({double(r.Value1), double(r.Value2), double(r.Value3), r.PositionX,
                                           r.PositionY, r.ScaleX, r.ScaleY}),
                      std::vector<double>({3, -2, 40, 0.7, 0.5, 1.5, 0.5}));
            EXPECT_FALSE(drawer->withFrames.RenderingSettings().renderByDrawer);
        }
    }
}

TEST_F(PixmapGroupItemTest, DraggedOffTheImageTheObjectReturnsWhereItWasPressedAlsoWhenTurned)
{
    for (const double angle : {0.0, 30.0}) {
        SCOPED_TRACE(angle);
        ForegroundInfo record = Record(0.5, 0.5, 0);
        record.position.angle = angle;
        drawer->stored = ShapeInfo(record.Clone());
        drawer->log.clear();
        ProbeItem item(stage.view, *drawer, QPixmap(), record, nullptr);
        stage.document.scene.addItem(&item);
        item.setRotation(angle);
        const QPointF start = item.pos();
        const QPointF centre = item.mapToScene(item.transformOriginPoint());

        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setScenePos(centre);
        press.setButtonDownScenePos(Qt::LeftButton, centre);
        press.setPos(item.mapFromScene(centre));
        item.mousePressEvent(&press);
        item.setPos(start + QPointF(5000, 5000));
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setScenePos(centre + QPointF(5000, 5000));
        item.mouseReleaseEvent(&release);

        EXPECT_EQ(item.pos(), start);
        EXPECT_EQ(item.mapToScene(item.transformOriginPoint()), centre);
        EXPECT_TRUE(drawer->log.empty()) << "nothing goes to the document";
        stage.document.scene.removeItem(&item);
    }
}

TEST(PixmapGroupItemFit, TheViewZoomsOutSoThatObjectAndGripsFitAndNeverBelowItsMinimum)
{
    // W = 1000, P.x = -100, P.width = 1199 (an overhang of 100), grips 40 wider, viewport 1200 wide.
    const QRectF P(-100, 0, 1199, 100);
    const QRectF G(-120, -20, 1239, 140);
    EXPECT_DOUBLE_EQ(PixmapGroupItem::FitPercent(P, G, 1000, 1000, 1200, 5000, 5.0),
                     (1200.0 - 80) / 1200 * 100);
    // A viewport narrower than the grips: the view's lower limit.
    EXPECT_DOUBLE_EQ(PixmapGroupItem::FitPercent(P, G, 1000, 1000, 50, 5000, 5.0), 5.0);
}

TEST_F(PixmapGroupItemTest, TheViewIsFittedOncePerItem)
{
    ForegroundInfo record = Record(0.5, 0.5, 0);
    drawer->stored = ShapeInfo(record.Clone());
    PixmapGroupItem item(stage.view, *drawer, QPixmap(), record, nullptr);
    EXPECT_TRUE(item.IsViewFitted());
    const size_t zooms = stage.view.zooms.size();
    item.Setup(record);
    item.CheckScale();
    EXPECT_EQ(stage.view.zooms.size(), zooms);
}

TEST_F(PixmapGroupItemTest, ToggledVisibilityReloadsThePictureAtTheSameVersion)
{
    ForegroundInfo record = Record(0.5, 0.5, 0);
    PixmapGroupItem item(stage.view, *drawer, QPixmap(), record, nullptr);
    const int reads = drawer->imageReads;
    item.Setup(record);
    EXPECT_EQ(drawer->imageReads, reads) << "same version, same visibility: no reload";
    record.saved = false;
    item.Setup(record);
    EXPECT_TRUE(item.GetProvider()->pixmap().isNull());
    EXPECT_FALSE(item.isVisible());
    record.saved = true;
    item.Setup(record);
    EXPECT_EQ(drawer->imageReads, reads + 1);
    EXPECT_EQ(item.GetLoadedImageVersion(), 1);
    EXPECT_FALSE(item.GetProvider()->pixmap().isNull());
}

TEST_F(PixmapGroupItemTest, CopyHandsThePictureToTheClipboardOnlyFromAnEnabledGroup)
{
    PixmapGroupItem item(stage.view, *drawer, QPixmap(), Record(0.5, 0.5, 0), nullptr);
    EXPECT_EQ(item.GetMenuActionType(), 2);
    QSignalSpy copies(&item, &PixmapGroupItem::copyFrameToClipboard);
    item.SetEnabled(false);
    item.OnMenuActionTriggered(MenuActionType(2));
    EXPECT_EQ(copies.count(), 0);
    item.SetEnabled(true);
    item.OnMenuActionTriggered(MenuActionType(4));
    EXPECT_EQ(copies.count(), 0);
    item.OnMenuActionTriggered(MenuActionType(2));
    ASSERT_EQ(copies.count(), 1);
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
