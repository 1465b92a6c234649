// The collage's scene items on a real document: the canvas group, the cells with their button, menu,
// wheel zoom, swaps and drops, and the cell's edit popup.
#include "CollageTestSupport.h"

#include "../src/UI/Ui_CollageImageEditWidget.h"

#include <TirvaneCollage/Image/EditImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageGroupItem.h>
#include <TirvaneCollage/SceneItems/CollageImageItem.h>
#include <TirvaneCollage/SceneItems/CollageItem.h>
#include <TirvaneCollage/UI/CollageImageEditWidget.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>

#include <Testing/LocalHttpServer.h>
#include <Testing/QuestionAnswer.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

using CollageItemsTest = CollageDocument;

// The item must already be in a scene, since the pointer is dereferenced without a check.
QGraphicsScene& SceneOf(QGraphicsItem& item)
{
    return *item.scene();
}

// Builds one wheel event by hand and delivers it straight to the cell, so no view, cursor position
// or hit test takes part. The sign of delta gives the direction: 120 zooms in by one step, -120
// zooms out.
void Wheel(CollageImageGroupItem& cell, int delta)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    event.setPos(cell.boundingRect().center());
    event.setScenePos(cell.boundingRect().center());
    SceneOf(cell).sendEvent(&cell, &event);
}

// Reads the scale from the document's record, not from the cell, so a test can tell a committed
// zoom from one that is merely previewed on screen.
double StoredScale(const SP<DovizIded::IDovizIdedDrawer>& drawer, std::int32_t id)
{
    return drawer->GetShape(id, -1)->ToTranscalableImageInfo().RenderingSettings().Scale;
}

// The first line of what the call throws (the call stack follows it).
std::string WhatOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        // With no line break in the message, find returns npos and substr keeps the whole text. An
        // exception that is not a runtime_error passes through to the test.
        const std::string what = error.what();
        return what.substr(0, what.find('\n'));
    }
    // A call that throws nothing yields this text, so the comparison in the test fails with a
    // readable message.
    return "nothing thrown";
}

TEST_F(CollageItemsTest, TheGroupsRefuseSizeAndTurnAndTheCanvasIsNeverDragged)
{
    StartCollage(TwoCellsLayout());
    CollageGroupItem* canvas = tool->GetCollageItem();
    // Enabled a second time after being disabled, because switching back on is where the movable
    // or focusable flag could return.
    for (bool on : {true, false, true}) {
        canvas->SetEnabled(on);
        EXPECT_FALSE(canvas->flags() & QGraphicsItem::ItemIsMovable) << on;
        EXPECT_FALSE(canvas->flags() & QGraphicsItem::ItemIsFocusable) << on;
        EXPECT_FALSE(canvas->IsSelected());
    }
    // The canvas and a cell are called through their common base, so both are held to the same
    // refusals.
    TirvaneDrawingTools::ShapeGroupBase* groups[] = {canvas, Cell(0)};
    for (TirvaneDrawingTools::ShapeGroupBase* group : groups) {
        EXPECT_EQ(WhatOf([&] { group->Rotate(12); }), "Not implemented");
        EXPECT_EQ(WhatOf([&] { group->Resize(3.0, QPointF()); }), "Not implemented");
        EXPECT_EQ(WhatOf([&] { group->Resize(QSizeF(2, 2), QPointF()); }), "Not implemented");
        EXPECT_EQ(WhatOf([&] { group->GetMetrics(); }), "Not implemented");
    }
    // A right click on the spacing shows no menu and goes on to what lies below.
    QGraphicsSceneContextMenuEvent menu(QEvent::GraphicsSceneContextMenu);
    menu.setPos(QPointF(10, 10));
    // Accepted beforehand, so the refusal checked below has to come from the handling of the event
    // and not from its starting state.
    menu.accept();
    SceneOf(*canvas).sendEvent(canvas, &menu);
    EXPECT_FALSE(menu.isAccepted());
    // The canvas item's bounds are the layout's canvas.
    EXPECT_EQ(canvas->GetCollageItem()->boundingRect(), QRectF(0, 0, 3264, 3264));
}

TEST_F(CollageItemsTest, TheAddButtonShowsWhileTheCellIsEmpty)
{
    StartCollage(TwoCellsLayout());
    CollageImageGroupItem* cell = Cell(1);
    // The same pointer is asked throughout the test: the button is hidden and shown again, not
    // replaced.
    QGraphicsItem* button = cell->GetAddItem();
    EXPECT_TRUE(button->isVisible());
    ASSERT_NE(cell->GetAddItem()->widget(), nullptr);
    EXPECT_EQ(cell->GetAddItem()->widget()->objectName(), QStringLiteral("AddItemButton"));

    PutPhoto(1, FlatFrame(400, 300, Qt::blue));
    EXPECT_FALSE(button->isVisible());

    cell->RemoveImage();
    // The photo leaves the placement through the event loop, so the button and the transparent
    // pixel are checked after this wait.
    ASSERT_TRUE(WaitFor([&] { return !cell->GetPlacement().HasImage(); }));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(cell->GetPlacement().GetImage().pixelColor(100, 100).alpha(), 0);

    // Rendering hides the button even though the cell is still empty; when rendering ends, the
    // button returns because the cell has no photo.
    bus.renderingStarted(true);
    EXPECT_FALSE(button->isVisible());
    bus.renderingStarted(false);
    EXPECT_TRUE(button->isVisible());
}

// A cell's picture is shown as it is: its pixmap shares the picture's pixels, which a large photo would
// otherwise have scanned for transparency and copied whole on the interface thread.
TEST_F(CollageItemsTest, ACellShowsItsPictureWithoutCopyingIt)
{
    StartCollage(TwoCellsLayout());
    CollageImageGroupItem* cell = Cell(1);
    PutPhoto(1, FlatFrame(1200, 900, Qt::blue));
    const QImage picture = cell->GetPlacement().GetImage();
    ASSERT_FALSE(picture.isNull());
    const QImage shown = cell->GetImageItem()->pixmap().toImage();
    // constBits gives the address without detaching. Calling bits on a shared image would copy it
    // first, and the addresses would differ even if the cell had copied nothing.
    EXPECT_EQ(shown.constBits(), picture.constBits()) << "the picture was copied to be shown";
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
}

TEST_F(CollageItemsTest, ARightClickOpensTheMenuOnAnEmptyCellAndThePopupOnAFilledOne)
{
    StartCollage(TwoCellsLayout());
    QStringList seen;
    // Set before the click because the menu holds up sendEvent until it closes. The timer fires
    // inside the menu's own event loop, notes the entries and closes it; without it the test would
    // hang. If no menu is up, the list stays empty and the comparison below fails.
    QTimer::singleShot(50, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                seen << action->text();
            menu->close();
        }
    });
    CollageImageGroupItem* empty = Cell(1);
    QGraphicsSceneContextMenuEvent click(QEvent::GraphicsSceneContextMenu);
    click.setPos(empty->boundingRect().center());
    SceneOf(*empty).sendEvent(empty, &click);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Add Rudid")});
    EXPECT_TRUE(click.isAccepted());
    EXPECT_FALSE(empty->GetEditWidget()->isVisible());

    CollageImageGroupItem* filled = Cell(0);
    // Cell 0 receives its photo some time after the collage starts. Clicked too early it would
    // still count as empty and open the menu, which no timer is waiting to close this time.
    ASSERT_TRUE(WaitFor([&] { return filled->GetPlacement().HasImage(); }));
    QGraphicsSceneContextMenuEvent again(QEvent::GraphicsSceneContextMenu);
    again.setPos(filled->boundingRect().center());
    SceneOf(*filled).sendEvent(filled, &again);
    EXPECT_TRUE(filled->GetEditWidget()->isVisible());
    // Hidden again so that the popup does not stay open past the test.
    filled->GetEditWidget()->hide();
}

TEST_F(CollageItemsTest, WheelStepsCommitOnceAfterTheLastStep)
{
    StartCollage(TwoCellsLayout());
    CollageImageGroupItem* cell = Cell(0);
    ASSERT_TRUE(WaitFor([&] { return cell->GetPlacement().HasImage(); }));
    const std::int32_t id = cell->GetSettings().id;
    // Later counts are compared with this one, as starting the collage may itself have added
    // steps.
    const unsigned steps = Drawer()->GetStepCount();

    // Down from 1.0 is refused at once.
    Wheel(*cell, -120);
    // A pending zoom of 0 means that nothing waits to be committed.
    EXPECT_EQ(cell->GetPendingZoom(), 0.0);

    for (int i = 0; i < 8; ++i)
        Wheel(*cell, 120);
    // Eight steps make 0.2, so one step is 0.025. The tolerance is there because repeated sums of
    // 0.025 are not exact in binary.
    EXPECT_NEAR(cell->GetPendingZoom(), 0.2, 1e-9);
    // The preview scales the item that is already shown: from a stored 1.0 with 0.2 pending it
    // stands at 1.2, while the document is untouched.
    EXPECT_NEAR(cell->GetImageItem()->scale(), 1.2, 1e-9);
    EXPECT_EQ(Drawer()->GetStepCount(), steps) << "nothing before the pause";
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetStepCount() == steps + 1; }));
    EXPECT_NEAR(StoredScale(Drawer(), id), 1.2, 1e-9);
    ASSERT_TRUE(
        WaitFor([&] { return std::abs(cell->GetSettingsTyped().RenderingSettings().Scale - 1.2) < 1e-9; }));
    // The condition can't come true, so this simply runs the event loop for 500 ms, giving a
    // second, unwanted commit time to appear.
    Testing::WaitForCondition([] { return false; }, 500);
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 1) << "committed once";

    // Past the top: the steps beyond 2.0125 are dropped, the accepted ones still commit.
    for (int i = 0; i < 40; ++i)
        Wheel(*cell, 120);
    // From 1.2, 32 steps of 0.025 reach 2.0. The next would give 2.025, above 2.0125, so the last
    // 8 of the 40 are dropped. The limit lies half a step above 2.0, which keeps rounding errors
    // from refusing the step that lands on 2.0.
    EXPECT_NEAR(cell->GetSettingsTyped().RenderingSettings().Scale + cell->GetPendingZoom(), 2.0, 1e-9);
    ASSERT_TRUE(WaitFor([&] { return Drawer()->GetStepCount() == steps + 2; }));
    EXPECT_NEAR(StoredScale(Drawer(), id), 2.0, 1e-9);
}

TEST_F(CollageItemsTest, DroppingACellOnAnotherSwapsThemInOneStep)
{
    StartCollage(FourCells());
    PutPhoto(2, FlatFrame(300, 200, Qt::green));
    CollageImageGroupItem* first = Cell(0);
    CollageImageGroupItem* third = Cell(2);
    // Both ids are taken before the swap, because afterwards Cell(0) and Cell(2) answer with the
    // other record.
    const std::int32_t firstId = first->GetSettings().id;
    const std::int32_t thirdId = third->GetSettings().id;
    const unsigned steps = Drawer()->GetStepCount();

    first->SwitchWithImage(third->GetSettingsTyped());
    // Two records change their cell, yet the count rises by one. The ids stay with their
    // photographs and the cell indexes 0 and 2 are exchanged.
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 1);
    EXPECT_EQ(Drawer()->GetShape(firstId, -1)->ToTranscalableImageInfo().RenderingSettings().CellIndex, 2u);
    EXPECT_EQ(Drawer()->GetShape(thirdId, -1)->ToTranscalableImageInfo().RenderingSettings().CellIndex, 0u);
    // The green photograph now shows in cell 0.
    ASSERT_TRUE(WaitFor([&] {
        // Cell(0) is tested for null first, as the cell may be absent while the swap is being
        // shown. The id alone isn't enough: the resized picture can come later than the record.
        return Cell(0) && Cell(0)->GetSettings().id == thirdId && Cell(0)->GetPlacement().IsPictureReady();
    }));
    EXPECT_EQ(Cell(0)->GetPlacement().GetImage().pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(CollageItemsTest, AFileDroppedFromOutsideFillsTheCellUnlessInHandMode)
{
    StartCollage(TwoCellsLayout());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.png"));
    // A flat colour saved as PNG, which is lossless, lets the pixel be compared exactly at the
    // end, whatever the resize does.
    QImage photo(800, 300, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 220));
    ASSERT_TRUE(photo.save(path));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    CollageImageGroupItem* cell = Cell(1);

    // Sends the drop alone, with no drag-enter before it, so the cell has to refuse in hand mode
    // at the drop itself. The event does not own the mime data, which must outlive the call.
    const auto drop = [&] {
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setMimeData(&data);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        event.setPos(cell->boundingRect().center());
        SceneOf(*cell).sendEvent(cell, &event);
    };
    // In hand mode the drag is refused and a drop does nothing.
    cell->SetEditEnabled(false);
    EXPECT_FALSE(cell->AcceptsDrop(&data));
    drop();
    // Lets pending work run first; an immediate check would pass even if a load had been started.
    Settle();
    EXPECT_FALSE(cell->GetPlacement().HasImage());

    cell->SetEditEnabled(true);
    EXPECT_TRUE(cell->AcceptsDrop(&data));
    drop();
    ASSERT_TRUE(
        WaitFor([&] { return cell->GetPlacement().HasImage() && cell->GetPlacement().IsPictureReady(); }));
    const DovizIded::ShapeInfo record = Drawer()->GetShape(cell->GetSettings().id, -1);
    const auto& stored = record->ToTranscalableImageInfo().RenderingSettings();
    EXPECT_EQ(stored.Scale, 1.0);
    // 800 x 300 covers 3132 x 1533 by its height: centred on a picture of 4088 x 1533.
    EXPECT_EQ(cell->GetPlacement().GetImageRect(), QRectF(0, 0, 4088, 1533));
    // The cover fit takes the larger ratio: 1533 / 300 = 5.11 against 3132 / 800 = 3.915. 800 x
    // 5.11 gives the width 4088; the smaller ratio would leave the height at about 1175, short of
    // the cell.
    const QRectF picture = cell->GetPlacement().GetImageRect();
    EXPECT_EQ(stored.CenterX, qRound(picture.width() / 2));
    // The stored centre is in whole units: 4088 / 2 is 2044, and 1533 / 2 = 766.5 is rounded up to
    // 767.
    EXPECT_EQ(stored.CenterY, qRound(picture.height() / 2));
    EXPECT_EQ(cell->GetPlacement().GetImage().pixelColor(50, 50), QColor(20, 120, 220));
}

TEST_F(CollageItemsTest, ThePopupSendsItsActions)
{
    DovizIded::TranscalableImageInfo record(DovizIded::IToolsId::Collage);
    record.RenderingSettings().Scale = 1.5;
    CollageImageEditWidget popup(record, nullptr);
    Ui_CollageImageEditWidget& form = popup.Form();
    // Statistics and rotations go into one list, so that their order relative to each other can be
    // checked as well.
    std::vector<std::string> order;
    std::vector<std::pair<bool, double>> scalings;
    int resets = 0;
    QObject::connect(&popup, &CollageImageEditWidget::applyRotate,
                     [&](bool clockwise) { order.push_back(clockwise ? "rotate right" : "rotate left"); });
    QObject::connect(
        &popup, &CollageImageEditWidget::sendStatistics,
        [&](const std::string& name, const DovizIded::ParamListString&) { order.push_back(name); });
    QObject::connect(&popup, &CollageImageEditWidget::changeScaling,
                     [&](bool finished, double scaling) { scalings.emplace_back(finished, scaling); });
    QObject::connect(&popup, &CollageImageEditWidget::resetImage, [&] { ++resets; });

    popup.show();
    EXPECT_EQ(form.sizeSlider->GetValue(), 1.5);
    // A drag to 173 %: each step previews, the release commits.
    form.sizeSlider->SetValue(1.73);
    // The signals are emitted by hand in place of a mouse drag. The slider speaks in percent and
    // the popup in factors, so 173 must arrive as 1.73. The finishing signal carries no number,
    // which is why the slider is set to 1.73 beforehand.
    emit form.sizeSlider->valueChanging(173);
    emit form.sizeSlider->valueChangeFinished();
    ASSERT_EQ(scalings.size(), 2u);
    EXPECT_FALSE(scalings[0].first);
    EXPECT_NEAR(scalings[0].second, 1.73, 1e-9);
    EXPECT_TRUE(scalings[1].first);
    EXPECT_NEAR(scalings[1].second, 1.73, 1e-9);

    form.rotateLeftButton->click();
    using Statistics = DovizIded::IStatisticsEventHandler;
    // One click gives two entries: the statistics event is sent before the rotation is applied.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], Statistics::NAME_EFFECT_ROTATE + Statistics::SUFFIX_APPLIED);
    EXPECT_EQ(order[1], "rotate left");
    ASSERT_EQ(bus.statistics.size(), 1u);
    EXPECT_EQ(bus.statistics[0].second.at(Statistics::KEY_LAUNCH_MODE), Statistics::VAL_LAUNCH_MODE_COLLAGE);

    for (const char* answer : {"No", "Cancel", "Yes"}) {
        Testing::Answer press;
        press.press = QString::fromLatin1(answer);
        // The answer is arranged before the click, because the click does not return until the
        // question has been answered.
        Testing::AnswerNextBox(press);
        form.buttonDeleteRudid->click();
        EXPECT_TRUE(press.asked) << answer;
    }
    // Three questions were asked and one reset came: No and Cancel leave the photo alone.
    EXPECT_EQ(resets, 1);

    // The question took the popup down, as a click elsewhere does; shown again, any key closes it.
    popup.show();
    ASSERT_TRUE(popup.isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Sent directly to the popup, so the result does not depend on which window has the keyboard
    // focus.
    QApplication::sendEvent(&popup, &key);
    EXPECT_FALSE(popup.isVisible());
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// Encodes a small flat picture in memory for the test server. The format is named because a buffer
// has no file suffix from which it could be chosen.
QByteArray PngOf(const QColor& colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A link dropped on a cell is fetched after the drop; a cell that went meanwhile takes its drop handler
// with it, and the download that ends later reaches nothing.
TEST_F(CollageItemsTest, ALinkFetchedAfterItsCellWentReachesNothing)
{
    StartCollage(TwoCellsLayout());
    // The check is static and so shared by the whole process; it is replaced here for the test and
    // cleared at its end.
    DragAndDropBase::SetInternetCheck([] { return true; });
    Testing::LocalHttpServer server;
    server.Set("/photo.png", Testing::LocalHttpServer::Ok(PngOf(QColor(200, 20, 120)), 4, 150));
    QMimeData data;
    data.setUrls({server.Url("/photo.png")});
    // A copy of the record, from which both extra cells below are made after the first of them is
    // gone.
    const DovizIded::TranscalableImageInfo record = Cell(1)->GetSettingsTyped();
    QGraphicsScene& scene = *document->view->scene();
    const std::int32_t id = record.id;

    // A second item for the same record, made beside the tool's own cell, so that the test can
    // delete it without taking the collage apart.
    auto* gone = CollageImageGroupItem::Create(scene, *Drawer(), record, tool->GetImageEditor());
    scene.addItem(gone);
    gone->GetDropHandler().Drop(&data);
    // The download must still be running here; had it already ended, deleting the cell would prove
    // nothing.
    ASSERT_TRUE(gone->GetDropHandler().IsDownloading());
    delete gone;
    // Keeps the event loop running for 1.5 seconds so that the reply can arrive with its cell
    // gone. A revision still at 0 then shows that no picture was written to the record.
    Testing::WaitForCondition([] { return false; }, 1500);
    EXPECT_EQ(Drawer()->GetShapeImageRevision(id, -1), 0);

    // The same drop on a cell that stays fills the cell.
    auto* kept = CollageImageGroupItem::Create(scene, *Drawer(), record, tool->GetImageEditor());
    scene.addItem(kept);
    kept->GetDropHandler().Drop(&data);
    // The counterpart of the check above: the same link and record do change the revision when the
    // cell lives on, so the earlier 0 was not due to a failing download.
    EXPECT_TRUE(WaitFor([&] { return Drawer()->GetShapeImageRevision(id, -1) != 0; }));
    delete kept;
    DragAndDropBase::SetInternetCheck({});
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
