// The paste tool and the pasted item on a real document: pasted images become items of the cached tool,
// are dropped once by the keys, the panel's reset or the Edit menu's delete, and applied into the
// picture by Enter or the panel's apply whatever selection mode is on; the item fits a large image into
// the scene, draws its outline, corners and shadow from the record, and copies or cuts its image.
#include "CopyPasteTestSupport.h"
#include "RecordingDrawer.h"

#include <TirvaneCopyPaste/CopyPasteOptions.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolLasso.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPaste.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItem.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItemImpl.h>
#include <TirvaneCopyPaste/SceneItems/PixmapGroupItem.h>

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <EditCore/Shapes/TextInfo.h>

#include <TirvaneUtil/UI/SceneItems/SceneItemType.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {
namespace {

using Testing::RecordingDrawer;

QImage Filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An opaque square with a transparent margin.
QImage WithTransparentMargin()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // image when it is returned. The square covers pixels 5 to 34 both ways and leaves 5
    // transparent pixels on each side.
    QPainter(&image).fillRect(5, 5, 30, 30, Qt::white);
    return image;
}

// Works on the paste tool itself, without a panel. The members are public because table rows reach
// them through a PasteToolTest reference, which protected access from a derived test class would
// not allow.
class PasteToolTest : public CopyPasteDocument
{
public:
    void SetUp() override
    {
        CopyPasteDocument::SetUp();
        // The mode has to be on before the registry is asked, since it returns the tool of the
        // current mode.
        document->registry->ConfigurePainter(PaintTools::PASTE_IMAGE);
        Settle();
        tool = dynamic_cast<DrawingToolPaste*>(
            document->registry->GetDrawingToolForCurrentPaintMode(true).get());
        // A fatal failure in SetUp makes gtest skip the test body, so tests may use the tool
        // without checking it.
        ASSERT_NE(tool, nullptr);
    }

    // Null when the tool has no current item, since a dynamic_cast of null stays null.
    PixmapGroupItem* Item() const { return dynamic_cast<PixmapGroupItem*>(tool->GetCurrentItem()); }

    // Pastes a picture and waits until its item is the tool's current one.
    PixmapGroupItem* Paste(const QImage& picture, DovizIded::PixmapInfo record =
                                                      DovizIded::PixmapInfo(DovizIded::IToolsId::CopyPaste))
    {
        // Goes straight into the document, so the panel's trim is not involved. The wait expects
        // exactly one pasted image, so an earlier one must be gone before the next call.
        AddPasted(picture, record);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<DovizIded::ShapeInfo> pasted = Pasted();
            return pasted.size() == 1 && Item() && Item()->GetRecord().id == pasted.front()->id &&
                   Item()->isVisible();
        }));
        return Item();
    }

    // Hands the key directly to the tool, so neither focus nor the view matters. The result tells
    // whether the tool took the key.
    bool Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        return tool->HandleKeyPressEvent(&press);
    }

    CopyPasteProbe bus;
    // Not owned. It stays valid because the registry keeps one paste tool and returns the same one
    // each time.
    DrawingToolPaste* tool = nullptr;
};

TEST_F(PasteToolTest, OnlyPastedImagesBecomeItems)
{
    // The using lines make CreateItem callable from the test and take over the constructor.
    class Open : public DrawingToolPaste
    {
    public:
        using DrawingToolPaste::CreateItem;
        using DrawingToolPaste::DrawingToolPaste;
    };
    Open open(View(), Drawer());
    std::unique_ptr<ISceneItem> made(
        open.CreateItem(DovizIded::ShapeInfo(DovizIded::PixmapInfo(DovizIded::IToolsId::CopyPaste))));
    EXPECT_NE(dynamic_cast<PixmapGroupItem*>(made.get()), nullptr);
    // The text record carries the same tool id as the pasted image above, so it is the shape's
    // type that decides and not the tool it came from.
    EXPECT_EQ(open.CreateItem(DovizIded::ShapeInfo(DovizIded::TextInfo(DovizIded::IToolsId::CopyPaste))),
              nullptr);
}

TEST_F(PasteToolTest, DroppingKeysAndActionsRemoveTheItemOnce)
{
    // Each row starts with one pasted image and names a way to act on it. The three keys and the
    // remove and cut actions take it away; copy and paste leave it in place.
    struct Case
    {
        const char* name;
        std::function<void(PasteToolTest&)> drop;
        bool dropped;
    } const cases[] = {
        {"Escape", [](PasteToolTest& t) { EXPECT_TRUE(t.Key(Qt::Key_Escape)); }, true},
        {"Backspace", [](PasteToolTest& t) { EXPECT_TRUE(t.Key(Qt::Key_Backspace)); }, true},
        {"Delete", [](PasteToolTest& t) { EXPECT_TRUE(t.Key(Qt::Key_Delete)); }, true},
        {"delete action",
         [](PasteToolTest& t) { emit t.bus.editMenuActionTriggered(MenuActionType::Remove); }, true},
        {"copy action", [](PasteToolTest& t) { emit t.bus.editMenuActionTriggered(MenuActionType::Copy); },
         false},
        {"cut action", [](PasteToolTest& t) { emit t.bus.editMenuActionTriggered(MenuActionType::Cut); },
         true},
        {"paste action", [](PasteToolTest& t) { emit t.bus.editMenuActionTriggered(MenuActionType::Paste); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Paste(Filled(30, 20, Qt::white)), nullptr);
        // Read after the paste, so the step that added the image is not counted.
        const unsigned steps = Drawer()->GetStepCount();
        bus.clipboard.clear();
        c.drop(*this);
        EXPECT_TRUE(WaitFor([&] { return Pasted().size() == (c.dropped ? 0u : 1u); }));
        // One removal, one step.
        EXPECT_EQ(Drawer()->GetStepCount(), steps + (c.dropped ? 1u : 0u));
        // Clears what a copy or paste row left behind, as the next row's Paste waits for exactly
        // one image.
        if (!c.dropped) {
            EXPECT_TRUE(Key(Qt::Key_Escape));
        }
        ASSERT_TRUE(WaitFor([&] { return Pasted().empty(); }));
    }
}

TEST_F(PasteToolTest, EnterAppliesOnlyWhileActiveAndTheApplyChannelWorksFromAnyMode)
{
    ASSERT_NE(Paste(Filled(30, 20, QColor(255, 255, 255))), nullptr);
    const DovizIded::ShapeInfo record = Pasted().front();
    // The record keeps the position as a fraction of the picture, so a position of (0.5, 0.5)
    // would become pixel (100, 50) of the 200 x 100 picture.
    const QPoint centre(qRound(record->position.x * 200), qRound(record->position.y * 100));
    tool->setActive(false);
    const unsigned steps = Drawer()->GetStepCount();
    // The result is not checked: what counts is that an inactive tool changes neither the image
    // nor the number of steps.
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(Pasted().size(), 1u);
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
    tool->setActive(true);

    // The lasso mode on: the cached paste tool still hears the panel's apply.
    document->registry->ConfigurePainter(PaintTools::AREA_SELECTION_LASSO);
    ASSERT_TRUE(WaitFor([&] { return tool->GetCurrentItem() != nullptr; }));
    emit bus.pasteImageApplied();
    ASSERT_TRUE(WaitFor([&] { return Pasted().empty(); }));
    // Painting the image in and removing its shape make one step together, which is why the single
    // Undo below brings back both the pending image and the old pixels.
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 1);
    EXPECT_EQ(ImagePixel(centre.x(), centre.y()), QColor(255, 255, 255));
    // Away from the item the picture is as it was.
    EXPECT_EQ(ImagePixel(5, 5), QColor(200, 40, 40));
    document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(WaitFor([&] { return Pasted().size() == 1; }));
    EXPECT_NE(ImagePixel(centre.x(), centre.y()), QColor(255, 255, 255));
}

TEST_F(PasteToolTest, TheLassoModeTwiceGivesTwoToolsAndThePasteToolStaysOne)
{
    document->registry->ConfigurePainter(PaintTools::AREA_SELECTION_LASSO);
    // Held until the end of the test. If the first lasso tool were freed, the second could be
    // created at the same address and the comparison would mean nothing.
    const SP<IDrawingTool> first = document->registry->GetDrawingToolForCurrentPaintMode(true);
    document->registry->ConfigurePainter(PaintTools::PASTE_IMAGE);
    const SP<IDrawingTool> paste = document->registry->GetDrawingToolForCurrentPaintMode(true);
    document->registry->ConfigurePainter(PaintTools::AREA_SELECTION_LASSO);
    const SP<IDrawingTool> second = document->registry->GetDrawingToolForCurrentPaintMode(true);
    document->registry->ConfigurePainter(PaintTools::PASTE_IMAGE);
    EXPECT_NE(dynamic_cast<DrawingToolLasso*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(paste.get(), tool);
    EXPECT_EQ(document->registry->GetDrawingToolForCurrentPaintMode(true).get(), tool);
}

TEST_F(PasteToolTest, ALargeImageIsFittedIntoTheSceneWithItsButtons)
{
    PixmapGroupItem* item = Paste(Filled(800, 300, Qt::white));
    ASSERT_NE(item, nullptr);
    const double scale = Pasted().front()->scale.X;
    // 800 pixels would fill the 200 wide scene at exactly 200 / 800 = 0.25. The height would allow
    // 100 / 300, so the width decides, and the scale has to stay below 0.25 to leave room for the
    // buttons.
    EXPECT_LT(scale, 0.25);
    EXPECT_GE(scale, PixmapGroupItem::MinimumFitScale);
    EXPECT_DOUBLE_EQ(Pasted().front()->scale.Y, scale);
    // A huge one stops at the smallest scale.
    EXPECT_TRUE(Key(Qt::Key_Escape));
    ASSERT_TRUE(WaitFor([&] { return Pasted().empty(); }));
    // Filling the width would need 200 / 6000, about 0.03, and the fit stops at its lower limit
    // instead.
    ASSERT_NE(Paste(Filled(6000, 100, Qt::white)), nullptr);
    EXPECT_DOUBLE_EQ(Pasted().front()->scale.X, PixmapGroupItem::MinimumFitScale);
}

TEST_F(PasteToolTest, TheItemDrawsItsRecord)
{
    PixmapGroupItem* item = Paste(Filled(40, 20, Qt::white));
    ASSERT_NE(item, nullptr);
    OutlinedPixmapItemImpl* impl = item->GetImpl();
    EXPECT_TRUE(item->GetRecord().RenderingSettings().isRectangular);

    // The close button: its name and place record.
    auto* close = dynamic_cast<TirvaneDrawingTools::CloseItem*>(item->GetItem(SceneItemType::CloseButton));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->widget()->objectName(), QStringLiteral("CloseItemButton"));

    // No outline: hidden, and the shape is the pixmap's.
    EXPECT_FALSE(impl->GetOutlineItem()->isVisible());
    // In the item's own coordinates, so neither the position nor the scale in the scene plays a
    // part.
    EXPECT_EQ(impl->GetShape().boundingRect(), QRectF(0, 0, 40, 20));

    // A copy: the item changes only when Setup is given the edited record.
    DovizIded::PixmapInfo record = item->GetRecord();
    auto& rendering = record.RenderingSettings();
    rendering.outlineThickness = 0.05;
    rendering.roundingRadius = 1.0;
    rendering.shadowEnabled = true;
    rendering.shadowOffsetX = 1;
    rendering.shadowOffsetY = 0;
    // Counts how often the item has fetched its image, to show that a change of looks alone does
    // not fetch it again.
    const int loads = item->GetLoadCount();
    item->Setup(record);
    EXPECT_EQ(item->GetLoadCount(), loads) << "an unchanged visible flag reloads nothing";
    EXPECT_TRUE(impl->GetOutlineItem()->isVisible());
    // The plain pixmap is 40 wide, so anything above that comes from the outline.
    EXPECT_GT(impl->GetShape().boundingRect().width(), 40.0);
    // Rounded corners on an opaque image.
    EXPECT_EQ(impl->GetPixmapItem()->pixmap().toImage().pixelColor(0, 0).alpha(), 0);
    auto* shadow = dynamic_cast<QGraphicsDropShadowEffect*>(impl->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    // The offsets (1, 0) point along x only: the shadow moves at least 5 that way and not at all
    // along y.
    EXPECT_GE(shadow->xOffset(), 5.0);
    EXPECT_EQ(shadow->yOffset(), 0.0);
    EXPECT_EQ(shadow->color().alpha(), PixmapGroupItem::ShadowAlpha);
    const TirvaneDrawingTools::RectAdjustment margins = impl->GetRectAdjustment();
    // The margins follow the shadow: wider on the right, where it falls, and equal above and below
    // because it has no vertical offset.
    EXPECT_GT(margins.right, margins.left);
    EXPECT_EQ(margins.top, margins.bottom);
}

TEST_F(PasteToolTest, TransparentPartsKeepSquareCorners)
{
    PixmapGroupItem* item = Paste(WithTransparentMargin());
    ASSERT_NE(item, nullptr);
    // The panel trims margins; the document's picture is the one added here, margins and all.
    EXPECT_FALSE(item->GetRecord().RenderingSettings().isRectangular);
    // The flag must also reach the record in the document, not just the item's own copy.
    EXPECT_FALSE(Pasted().front()->ToPixmapInfo().RenderingSettings().isRectangular);
    DovizIded::PixmapInfo record = item->GetRecord();
    record.RenderingSettings().roundingRadius = 1.0;
    item->Setup(record);
    const QImage shown = item->GetImpl()->GetPixmapItem()->pixmap().toImage();
    // (5, 5) is the corner of the white square, the first pixel that rounding would take away. It
    // stays white although the record asks for rounding.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(PasteToolTest, CopyAndCutPutTheUnroundedImageOnTheClipboardOnlyWhenEnabled)
{
    PixmapGroupItem* item = Paste(Filled(40, 20, Qt::white));
    ASSERT_NE(item, nullptr);
    DovizIded::PixmapInfo record = item->GetRecord();
    record.RenderingSettings().roundingRadius = 1.0;
    item->Setup(record);
    // A disabled item ignores the action as a whole: nothing is copied and the image stays in the
    // document.
    item->SetEnabled(false);
    item->OnMenuActionTriggered(MenuActionType::Cut);
    EXPECT_TRUE(bus.clipboard.empty());
    EXPECT_EQ(Pasted().size(), 1u);
    item->SetEnabled(true);
    item->OnMenuActionTriggered(MenuActionType::Cut);
    ASSERT_TRUE(WaitFor([&] { return Pasted().empty(); }));
    ASSERT_EQ(bus.clipboard.size(), 1u);
    // The shown pixmap has rounded corners, while the clipboard gets the source image: full size,
    // with an opaque pixel at (0, 0).
    const QImage copied = Util::ImageUtils::FrameToImage(bus.clipboard[0]);
    EXPECT_EQ(copied.size(), QSize(40, 20));
    EXPECT_EQ(copied.pixelColor(0, 0).alpha(), 255);
}

// The real document, but applying a pasted image fails; it notes whether the other item showed then.
class FailingApplyDrawer : public RecordingDrawer
{
public:
    FailingApplyDrawer(const SP<DovizIded::IDovizIdedDrawer>& inner, QGraphicsItem* other)
        : RecordingDrawer(inner), m_other(other)
    {
    }
    // Throws without passing the call on, so the document keeps the pasted image. The visibility
    // is read here because the tool shows the other items again before the key handler returns.
    void ApplyShapeWithFrames(const DovizIded::ShapeInfo&, const std::vector<SP<Proc::IDataVideo>>&) override
    {
        otherShownDuringApply = m_other->isVisible();
        throw Exception("The document is full");
    }
    // Starts as true, so the test also fails if the apply is never reached.
    bool otherShownDuringApply = true;

private:
    // Not owned; the test deletes the item itself.
    QGraphicsItem* m_other;
};

TEST_F(PasteToolTest, AFailedApplyShowsTheOtherItemsAgainKeepsTheItemAndReportsOnce)
{
    auto* other = new QGraphicsRectItem(0, 0, 10, 10);
    View().scene()->addItem(other);
    ASSERT_NE(Paste(Filled(30, 20, Qt::white)), nullptr);
    SP<FailingApplyDrawer> failing(new FailingApplyDrawer(Drawer(), other));
    document->registry->ConfigurePainter(PaintTools::AREA_SELECTION_RECTANGLE);
    Settle();
    {
        // A paste tool over the failing drawer, holding the document's pasted image.
        SP<IDrawingTool> made = DrawingToolPaste::Create(View(), failing);
        auto& failingTool = dynamic_cast<DrawingToolPaste&>(*made);
        // Enter applies only while the tool is active, and there must be a current item to apply.
        failingTool.setActive(true);
        failingTool.EnableCurrentItem();
        ASSERT_NE(failingTool.GetCurrentItem(), nullptr);
        // Created just before the key press, so the single message expected below can only come
        // from this apply.
        Testing::BusProbe window;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key counts as handled even though the apply fails, and the exception must not leave
        // the handler.
        EXPECT_TRUE(failingTool.HandleKeyPressEvent(&enter));
        EXPECT_FALSE(failing->otherShownDuringApply);
        EXPECT_TRUE(other->isVisible());
        EXPECT_EQ(window.thrown.size(), 1u);
        EXPECT_NE(failingTool.GetCurrentItem(), nullptr);
        // The item has to be visible again as well as kept, so that the user can still see it and
        // try once more.
        EXPECT_TRUE(failingTool.GetCurrentItem()->GetGraphicsItem()->isVisible());
        EXPECT_EQ(Pasted().size(), 1u);
    }
    // Deleting a graphics item takes it out of its scene first, so the scene will not delete it a
    // second time.
    delete other;
}

}  // namespace
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
