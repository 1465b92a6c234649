// The workspace scene: the background it frames around the canvas, its flattening into a frame, and the
// copy and paste of shape items, on documents of the real editing core.
#include "WorkspaceControllerProviderTestSupport.h"
#include "WorkspaceSceneTestSupport.h"

#include <TirvaneUtil/UI/BorderDashItem.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceScenePropertyHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <ImageQt/Images/ImageUtils.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QSignalSpy>

#include <stdexcept>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Checks the WorkspaceScene a controller creates for a real image document, through what can be
// seen from outside: its background rectangle and colour, grabbed pixels, flattened frames,
// clipboard text and the shapes that arrive in the drawer. The tests add ShapeStandIn or plain
// graphics items to the scene and then call it directly or through the document's drawer. The
// image is a gradient, so a pixel's colour tells where in the canvas it came from. The scene is
// reached by a plain pointer taken from the controller, so it is used only while the controller
// lives.
class WorkspaceSceneTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        // Each pixel tells its column and row.
        QImage image(400, 300, QImage::Format_RGB32);
        // Red is the column and green the row, both modulo 256, and blue is 100 from column 256
        // on. Pixel (300, 280) is therefore (44, 24, 100). PNG is lossless, so the values survive
        // saving.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 * 100));
        m_path = m_folder.filePath("images/gradient.png");
        ASSERT_TRUE(image.save(m_path));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_provider, ioPath(m_path.toStdString()), std::string());
        m_scene = dynamic_cast<WorkspaceScene*>(m_controller->GetScene());
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        m_controller.reset();
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // The number goes into the record's angle, which is written out with the record, so it can
    // still be read after copying.
    static DovizIded::ShapeInfo Record(const std::string& classId, double stackOrder)
    {
        DovizIded::ShapeInfo record(DovizIded::ShapeInfo::CreateRecord(classId));
        record->position.angle = stackOrder;  // tells the items apart
        return record;
    }
    // The same z goes into the item and into its record, which lets a test compare the order of
    // copied records with the stacking. The scene owns the item once it is added.
    ShapeStandIn* Add(const std::string& classId, double z, const QRectF& rect, bool selected = true)
    {
        auto* item = new ShapeStandIn(Record(classId, z), rect);
        item->setZValue(z);
        item->selectedForCopy = selected;
        m_scene->addItem(item);
        return item;
    }

    QString m_path;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_controller;
    WorkspaceScene* m_scene = nullptr;
};

TEST_F(WorkspaceSceneTest, TheBackgroundGrowsByItemsStickingOutInTheirPadColour)
{
    EXPECT_EQ(m_scene->GetBackgroundRect(), QRectF(0, 0, 400, 300));
    // With no item sticking out there is no pad colour to take, and the answer is transparent.
    EXPECT_EQ(m_scene->RecalculateBackground(QRectF(0, 0, 400, 300)), QColor(Qt::transparent));
    EXPECT_TRUE(m_scene->GetBorderDashItem()->GetRegion().isEmpty());

    // The item spans 380 to 450 across and the canvas ends at 400, so the background becomes 450
    // wide; its height stays 300 because the item lies within the rows.
    Add(DovizIded::TextInfo::CLASS_ID, 2, QRectF(380, 100, 70, 50));  // 50 beyond the right edge
    EXPECT_EQ(m_scene->GetBackgroundRect(), QRectF(0, 0, 450, 300));
    EXPECT_EQ(m_scene->RecalculateBackground(QRectF(0, 0, 400, 300)), QColor(Qt::magenta));
    // The region is the item's whole rectangle, including the 20 columns over the canvas.
    EXPECT_EQ(m_scene->GetBorderDashItem()->GetRegion(), QRegion(380, 100, 70, 50));

    // Shown 1:1 in a view: the band right of the canvas is in the pad colour, the rest in the scene
    // colour, and the dashed edge lies only inside the item's region.
    QGraphicsView view(m_scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Larger than the 450 by 300 background on all sides, so the scene colour around it is visible
    // too. Without frame and scroll bars the whole 700 by 500 is viewport.
    view.resize(700, 500);
    m_scene->setSceneRect(0, 0, 400, 300);
    // Scene point (200, 150) lands at (350, 250), so the canvas starts at (150, 100) in the grab
    // and the probe at x 480 falls on column 630, still inside it.
    view.centerOn(200, 150);
    const QImage shown = view.viewport()->grab().toImage();
    const auto at = [&](double x, double y) { return QColor(shown.pixel(view.mapFromScene(QPointF(x, y)))); };
    EXPECT_EQ(at(425, 20), QColor(Qt::magenta)) << "the margin the item adds";
    EXPECT_EQ(at(425, 280), QColor(Qt::magenta));
    EXPECT_EQ(at(480, 20), WorkspaceScene::COMMON_BACKGROUND_COLOR) << "beyond the background";
    EXPECT_EQ(at(200, -30), WorkspaceScene::COMMON_BACKGROUND_COLOR);
    EXPECT_EQ(at(-20, 150), WorkspaceScene::COMMON_BACKGROUND_COLOR);
    EXPECT_EQ(at(100, 50).red(), 100) << "the canvas itself";
    // Counts dark samples in a strip three columns wide around x0, so the edge is found even if it
    // is drawn a pixel to either side.
    const auto dark = [&](double x0, double y0, double y1) {
        int count = 0;
        for (double y = y0; y < y1; ++y)
            for (double x = x0 - 1; x <= x0 + 1; ++x)
                count += qGray(at(x, y).rgb()) < 40;
        return count;
    };
    // The strip has 150 samples. Only a few need to be dark, as dashes leave gaps and the edge
    // does not fill all three columns.
    EXPECT_GT(dark(399.5, 100, 150), 5) << "the edge dashed over the item";
    // The image cannot be mistaken for a dash here: at row 256, where green is back at 0, its grey
    // is still about 64, above the limit of 40.
    EXPECT_EQ(dark(399.5, 160, 300), 0) << "and nowhere else";

    // Side by side, the margin beside the canvas takes the common colour instead of the item's pad
    // colour.
    m_scene->onSceneBgModeChanged(SceneBgSideBySide);
    const QImage side = view.viewport()->grab().toImage();
    EXPECT_EQ(QColor(side.pixel(view.mapFromScene(QPointF(425, 20)))),
              WorkspaceScene::COMMON_BACKGROUND_COLOR);
    EXPECT_EQ(QColor(side.pixel(2, 2)), WorkspaceScene::COMMON_BACKGROUND_COLOR);
}

// The compare's unedited photo lies on top, scaled into the edited one's place (a resize since): the
// background frames it where it shows, not at its own pixel size.
TEST_F(WorkspaceSceneTest, TheOverlaysBackgroundFramesTheTopItemWhereItShows)
{
    QPixmap unedited(800, 600);
    unedited.fill(Qt::red);
    QGraphicsPixmapItem* top = m_scene->addPixmap(unedited);
    top->setZValue(UIDefaultValue::ZValue::OriginalImage);
    // 800 by 600 at a quarter is 200 by 150, placed at x 50: the rectangle expected below.
    top->setScale(0.25);
    top->setPos(50, 0);
    m_scene->onSceneBgModeChanged(SceneBgOverlay);
    EXPECT_EQ(m_scene->GetBackgroundRect(), QRectF(50, 0, 200, 150));
    // The item is still in the scene but lies within the canvas, so the default mode frames the
    // full canvas again.
    m_scene->onSceneBgModeChanged(SceneBgDefault);
    EXPECT_EQ(m_scene->GetBackgroundRect(), QRectF(0, 0, 400, 300));
}

TEST_F(WorkspaceSceneTest, GetVideoFlattensTheBackgroundLessTheMargins)
{
    // The margins come off the background: 10 and 20 leave 370 of 400 columns. 200 and 200 leave
    // nothing, and 150 and 151 are one more than the 300 rows, so neither gives a frame.
    // 4000000000 does not fit a signed 32-bit int; turned into one it would be negative and widen
    // the frame instead of emptying it.
    struct Case
    {
        std::uint32_t left, right, top, bottom;
        int width, height;  // 0: no frame
    } const cases[] = {
        {0, 0, 0, 0, 400, 300},       {10, 20, 0, 0, 370, 300}, {0, 0, 5, 7, 400, 288},
        {200, 200, 0, 0, 0, 0},       {0, 0, 150, 151, 0, 0},   {4000000000u, 0, 0, 0, 0, 0},
        {0, 4000000000u, 0, 0, 0, 0},
    };
    QSignalSpy rendering(m_scene, &WorkspaceScene::renderingStarted);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.top << " " << c.bottom);
        // The spy collects over the whole loop, so each case starts from an empty list.
        rendering.clear();
        const SP<Proc::IDataVideo> frame =
            m_scene->GetVideo(Proc::CropInfo(c.left, c.right, c.top, c.bottom));
        if (c.width == 0) {
            EXPECT_FALSE(frame);
            continue;
        }
        ASSERT_TRUE(frame);
        const QImage image = Util::ImageUtils::FrameToImage(frame);
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
        // The first pixel is the background's pixel at (left, top): a left margin of 10 gives red
        // 10. All margins that yield a frame are below 256, so the colour is unambiguous.
        EXPECT_EQ(qRed(image.pixel(0, 0)), static_cast<int>(c.left)) << "starts that far into the background";
        EXPECT_EQ(qGreen(image.pixel(0, 0)), static_cast<int>(c.top));
        // One signal with true at the start and one with false at the end.
        ASSERT_EQ(rendering.count(), 2);
        EXPECT_TRUE(rendering[0][0].toBool());
        EXPECT_FALSE(rendering[1][0].toBool());
    }
    // Off the interface thread nothing is painted.
    SP<Proc::IDataVideo> elsewhere;
    // Joined at once, so the result is complete before it is read and the captured references stay
    // valid.
    std::thread([&] { elsewhere = m_scene->GetVideo(Proc::CropInfo()); }).join();
    EXPECT_FALSE(elsewhere);
}

// When the document flattens a frame of its own (saving), that frame stands in for the canvas in the
// canvas's place: the items over the canvas, at its z value too, stay over it.
TEST_F(WorkspaceSceneTest, TheDocumentsOwnFrameLiesUnderTheItems)
{
    // The item keeps the default z of 0, the case where only the order among equals decides what
    // lies on top.
    auto* item = new QGraphicsRectItem(10, 10, 20, 20);
    item->setBrush(QColor(0, 0, 255));
    item->setPen(Qt::NoPen);
    m_scene->addItem(item);
    const QImage image =
        Util::ImageUtils::FrameToImage(m_controller->GetTirvaneDrawer()->GetFlattenedFrame());
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(0, 0, 255));
    // Column 100 has red 100 in the gradient, so the frame was drawn in its place and not shifted.
    EXPECT_EQ(qRed(image.pixel(100, 50)), 100) << "the document's frame around the item";
    // The canvas gives way only during the flattening and must be showing again afterwards.
    EXPECT_TRUE(m_scene->GetCanvasItem()->isVisible());
}

// An item whose painting fails.
class ThrowingItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        throw std::runtime_error("paint failed");
    }
};

// The exception reaches the caller, yet the closing signal is still sent and the canvas is visible
// again. Otherwise whoever follows renderingStarted would go on waiting for the end.
TEST_F(WorkspaceSceneTest, AFailedFlatteningStillEndsTheRendering)
{
    m_scene->addItem(new ThrowingItem(10, 10, 20, 20));
    QSignalSpy rendering(m_scene, &WorkspaceScene::renderingStarted);
    EXPECT_THROW(m_scene->GetVideo(Proc::CropInfo()), std::runtime_error);
    ASSERT_EQ(rendering.count(), 2);
    EXPECT_FALSE(rendering[1][0].toBool());
    EXPECT_TRUE(m_scene->GetCanvasItem()->isVisible());
}

TEST_F(WorkspaceSceneTest, CopyWritesSectionsByClassIdAndItemsTopmostFirst)
{
    std::vector<std::string> copied;
    QObject::connect(m_scene, &WorkspaceScene::copySceneItemsStarted,
                     [&](const std::string& text) { copied.push_back(text); });
    // Not selected, so the first copy emits no signal at all, not even one with empty text. The
    // item stays in the scene and must not turn up in the second copy either.
    Add(DovizIded::TextInfo::CLASS_ID, 2, QRectF(10, 10, 20, 20), false);
    m_scene->onCopySelectedSceneItemsToClipboard();
    EXPECT_EQ(copied.size(), 0u) << "nothing selected, nothing copied";

    Add(DovizIded::TextInfo::CLASS_ID, 3, QRectF(10, 10, 20, 20));
    Add(DovizIded::PixmapInfo::CLASS_ID, 4, QRectF(50, 10, 20, 20));
    Add(DovizIded::TextInfo::CLASS_ID, 5, QRectF(90, 10, 20, 20));
    m_scene->onCopySelectedSceneItemsToClipboard();
    ASSERT_EQ(copied.size(), 1u);
    const std::string text = copied[0];
    ASSERT_FALSE(text.empty());

    // Which of the two ids sorts first is worked out here, so the test does not depend on their
    // spelling.
    const std::string first = std::min(DovizIded::TextInfo::CLASS_ID, DovizIded::PixmapInfo::CLASS_ID);
    const std::string second = std::max(DovizIded::TextInfo::CLASS_ID, DovizIded::PixmapInfo::CLASS_ID);
    // Searched with the quotes, so an id that is only part of a longer word does not match.
    EXPECT_LT(text.find('"' + first + '"'), text.find('"' + second + '"')) << "sections in ascending order";

    const SP<RudidUtil::SerializerString> reader = RudidUtil::SerializerString::Create(text);
    const SP<const RudidUtil::ISerializerCollection> texts =
        reader->GetCollection(DovizIded::TextInfo::CLASS_ID);
    ASSERT_TRUE(texts);
    // Three text items are in the scene, but the one at z 2 is not selected.
    ASSERT_EQ(texts->Count(), 2u);
    std::vector<double> order;
    for (std::size_t i = 0; i < texts->Count(); ++i) {
        DovizIded::ShapeInfo record(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
        ASSERT_TRUE(texts->At(i)->ReadObject(WorkspaceScene::COPIPASTE_SERIALIZE_SHAPE_NAME, record));
        // The angle carries the z given to Add, so this list is the stacking order of the copied
        // items.
        order.push_back(record->position.angle);
    }
    EXPECT_EQ(order, (std::vector<double>{5, 3})) << "the topmost item first";
    ASSERT_TRUE(reader->GetCollection(DovizIded::PixmapInfo::CLASS_ID));
    EXPECT_EQ(reader->GetCollection(DovizIded::PixmapInfo::CLASS_ID)->Count(), 1u);
}

TEST_F(WorkspaceSceneTest, PasteAddsTheRecordsAtThePositionAsNewShapes)
{
    Add(DovizIded::TextInfo::CLASS_ID, 3, QRectF(10, 10, 20, 20));
    Add(DovizIded::PixmapInfo::CLASS_ID, 4, QRectF(50, 10, 20, 20));
    Add(DovizIded::TextInfo::CLASS_ID, 5, QRectF(90, 10, 20, 20));
    const std::string text = m_scene->SerializeSelectedItems();
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_controller->GetTirvaneDrawer();

    // The first text has a section of an unknown class; the second has a known section whose
    // record names an unknown class. Both are well-formed, so they get past parsing and must be
    // refused by their content.
    const std::string unknown = R"({"NoSuchShape":[{"shape":{"name":"NoSuchShape","data":{}}}]})";
    const std::string inner =
        R"({")" + DovizIded::TextInfo::CLASS_ID + R"(":[{"shape":{"name":"Bogus","data":{}}}]})";
    // The rest are empty, cut off halfway, not JSON, a list at the top level, and one character
    // over the size limit.
    for (const std::string& bad :
         {std::string(), unknown, inner, text.substr(0, text.size() / 2), std::string("\x01\xff{[garbage"),
          std::string("[]"), std::string(WorkspaceScene::MAX_PASTE_TEXT_SIZE + 1, ' ')}) {
        m_scene->onPasteSelectedSceneItemsFromClipboard(bad, QPointF(0.5, 0.5));
        // The count covers the document's shapes, not the items put straight into the scene, so it
        // is 0 until a paste succeeds. It also shows that a refused text leaves no part of itself
        // behind.
        EXPECT_EQ(drawer->GetShapeCount(DovizIded::ShapeTypeMask::ALL), 0) << bad.substr(0, 60);
    }

    // The position is a fraction of the canvas: (0.25, 0.75) is (100, 225) on 400 by 300. All
    // three records get this same position, whatever their places were when copied.
    m_scene->onPasteSelectedSceneItemsFromClipboard(text, QPointF(0.25, 0.75));
    const std::vector<DovizIded::ShapeInfo> shapes = drawer->GetShapes(DovizIded::ShapeTypeMask::ALL);
    ASSERT_EQ(shapes.size(), 3u);
    std::vector<std::string> classes;
    for (const DovizIded::ShapeInfo& shape : shapes) {
        classes.push_back(shape.GetClassId());
        // Each pasted record has been given an id of its own by the drawer.
        EXPECT_NE(shape->id, DovizIded::ShapeInfoBase::NEW_ID);
        EXPECT_DOUBLE_EQ(shape->position.x, 0.25);
        EXPECT_DOUBLE_EQ(shape->position.y, 0.75);
    }
    // Built from the class list itself: two text ids and one pixmap id, each at its class's place
    // in the list, and none for the other classes. The shapes thus arrive grouped by class and not
    // in stacking order.
    std::vector<std::string> expected;
    for (const std::string& id : DovizIded::ShapeInfo::GetSerializableClassIdList()) {
        const int count = id == DovizIded::TextInfo::CLASS_ID     ? 2
                          : id == DovizIded::PixmapInfo::CLASS_ID ? 1
                                                                  : 0;
        expected.insert(expected.end(), count, id);
    }
    EXPECT_EQ(classes, expected) << "in the order of the record classes";
    EXPECT_NE(shapes[0]->id, shapes[1]->id);
}

TEST(WorkspaceScenePropertyHelperTest, TheSameColourTwiceIsAnnouncedOnce)
{
    WorkspaceScenePropertyHelper helper(nullptr);
    QSignalSpy set(&helper, &WorkspaceScenePropertyHelper::sceneColorSet);
    EXPECT_TRUE(helper.setProperty("sceneColor", QString("#102030")));
    // Setting the same value again still reports success; only the signal is left out.
    EXPECT_TRUE(helper.setProperty("sceneColor", QString("#102030")));
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(helper.getSceneColor(), "#102030");
    // A different colour is announced again, which brings the count to two.
    helper.setProperty("sceneColor", QString("red"));
    EXPECT_EQ(set.count(), 2);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
