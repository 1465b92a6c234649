// The canvas item: when it paints from a resampled copy and of which size, what the view shows while the
// copy is made, how a new frame moves the view, the mask switch, and the dashed canvas border.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/UI/BorderDashItem.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

SP<Proc::IDataVideo> SolidFrame(int width, int height, const QColor& color = QColor(200, 60, 30))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return Util::ImageUtils::ImageToFrame(image);
}

// A scene with one canvas over a fixed frame, shown by a frameless view of a fixed viewport size.
struct CanvasStage
{
    CanvasStage(const SP<Proc::IDataVideo>& frame, const QSize& viewport, double scale)
        : canvas(new CanvasItem(utils, frame, nullptr))
    {
        scene.addItem(canvas);
        CanvasItem::SetSceneRect(&scene, *frame->GetFrameInfo());
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setScene(&scene);
        view.resize(viewport);
        view.setTransform(QTransform::fromScale(scale, scale));
    }
    ~CanvasStage()
    {
        scene.removeItem(canvas);
        delete canvas;
    }
    // What the view shows now (painting it).
    QImage Paint() { return view.viewport()->grab().toImage(); }
    // Paints, then waits for the copy the paint asked for; true when it came.
    bool PaintAndWait()
    {
        Paint();
        return WaitFor([&] { return !canvas->IsResamplePending(); });
    }

    Util::ImageUtils utils;
    QGraphicsScene scene;
    QGraphicsView view;
    CanvasItem* canvas;
};

TEST(CanvasItemTest, PaintsFromAResampledCopyOnlyWhereQtWouldScaleBadly)
{
    StartRuntime();
    struct Case
    {
        int width, height;
        double scale;
        QSize scaled;  // empty: Qt paints the full pixmap
    } const cases[] = {
        {4000, 3000, 0.25, QSize(1000, 750)},
        {400, 300, 1.0, QSize()},
        {400, 300, 1.000005, QSize()},
        {200, 100, 4.0, QSize(800, 400)},
        {2000, 1000, 4.0, QSize()},
        // Enlarged beyond the viewport in height only: a resample would be 1000 by 10000.
        {100, 1000, 10.0, QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
        CanvasStage stage(SolidFrame(c.width, c.height), QSize(1000, 600), c.scale);
        ASSERT_TRUE(stage.PaintAndWait());
        if (c.scaled.isEmpty()) {
            EXPECT_TRUE(stage.canvas->GetScaledPixmap().isNull());
        } else {
            EXPECT_EQ(stage.canvas->GetScaledPixmap().size(), c.scaled);
        }
    }
}

TEST(CanvasItemTest, ScrollingDoesNotResampleAgain)
{
    StartRuntime();
    CanvasStage stage(SolidFrame(4000, 3000), QSize(300, 200), 0.25);
    stage.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ASSERT_TRUE(stage.PaintAndWait());
    const qint64 first = stage.canvas->GetScaledPixmap().cacheKey();
    ASSERT_EQ(stage.canvas->GetScaledPixmap().size(), QSize(1000, 750));
    stage.view.horizontalScrollBar()->setValue(stage.view.horizontalScrollBar()->maximum());
    stage.Paint();
    EXPECT_EQ(stage.canvas->GetScaledPixmap().cacheKey(), first);
    // A new frame drops the copy; the next paint makes another.
    stage.canvas->SetFrame(SolidFrame(4000, 3000, Qt::blue));
    EXPECT_TRUE(stage.canvas->GetScaledPixmap().isNull());
    ASSERT_TRUE(stage.PaintAndWait());
    EXPECT_NE(stage.canvas->GetScaledPixmap().cacheKey(), first);
    EXPECT_EQ(stage.canvas->GetScaledPixmap().size(), QSize(1000, 750));
}

TEST(CanvasItemTest, ResamplesOncePerZoomLevelAndNeverForScrolling)
{
    StartRuntime();
    CanvasStage stage(SolidFrame(1201, 899), QSize(170, 130), 0.25);
    stage.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stage.view.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScrollBar* across = stage.view.horizontalScrollBar();
    QScrollBar* down = stage.view.verticalScrollBar();
    int expected = 0;
    for (const double scale : {0.25, 0.3, 0.33, 0.25, 0.5}) {
        SCOPED_TRACE(scale);
        stage.view.setTransform(QTransform::fromScale(scale, scale));
        ASSERT_TRUE(stage.PaintAndWait());
        EXPECT_EQ(stage.canvas->GetResampleCount(), ++expected) << "one resample for the new level";
        EXPECT_EQ(stage.canvas->GetScaledPixmap().size(), QSize(static_cast<int>(std::lround(1201 * scale)),
                                                                static_cast<int>(std::lround(899 * scale))));
        ASSERT_GT(across->maximum(), across->minimum());
        for (int step = 0; step < 9; ++step) {
            across->setValue(across->minimum() + (across->maximum() - across->minimum()) * step / 8);
            down->setValue(down->maximum() - (down->maximum() - down->minimum()) * step / 8);
            stage.Paint();
        }
        EXPECT_EQ(stage.canvas->GetResampleCount(), expected) << "scrolling resamples nothing";
    }
}

// A new frame or a new zoom level does not hold up the view's paint: it draws the picture it showed before
// (stretched to the new size) until the copy is made, then the new copy. Renders of the scene elsewhere
// get the new copy at once.
TEST(CanvasItemTest, TheViewDrawsThePreviousPictureUntilTheNewCopyIsMade)
{
    StartRuntime();
    const QColor red(200, 60, 30), blue(20, 40, 220);
    struct Case
    {
        const char* name;
        QColor after;
        std::function<void(CanvasStage&)> change;
        double scale;
    } const cases[] = {
        {"a new frame", blue,
         [&](CanvasStage& stage) { stage.canvas->SetFrame(SolidFrame(4000, 3000, blue)); }, 0.25},
        {"a new zoom level", red,
         [](CanvasStage& stage) { stage.view.setTransform(QTransform::fromScale(0.2, 0.2)); }, 0.2},
        {"a new frame of another size", blue,
         [&](CanvasStage& stage) { stage.canvas->SetFrame(SolidFrame(3000, 4000, blue)); }, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasStage stage(SolidFrame(4000, 3000, red), QSize(1000, 750), 0.25);
        ASSERT_TRUE(stage.PaintAndWait());
        ASSERT_EQ(stage.Paint().pixelColor(500, 375), red);
        const int resamples = stage.canvas->GetResampleCount();

        c.change(stage);
        const QImage during = stage.Paint();
        EXPECT_TRUE(stage.canvas->IsResamplePending()) << "the paint did not wait for the copy";
        EXPECT_EQ(stage.canvas->GetResampleCount(), resamples + 1);
        const QPoint centre = stage.view.mapFromScene(stage.scene.sceneRect().center());
        EXPECT_EQ(during.pixelColor(centre), red) << "the previous picture, not a blank canvas";

        ASSERT_TRUE(WaitFor([&] { return !stage.canvas->IsResamplePending(); }));
        const SP<Proc::IDataVideo> frame = stage.canvas->GetCurrentFrame();
        const QSize size(static_cast<int>(std::lround(frame->GetFrameInfo()->width * c.scale)),
                         static_cast<int>(std::lround(frame->GetFrameInfo()->height * c.scale)));
        EXPECT_EQ(stage.canvas->GetScaledPixmap().size(), size);
        EXPECT_EQ(stage.Paint().pixelColor(centre), c.after);
        EXPECT_EQ(stage.canvas->GetResampleCount(), resamples + 1) << "one copy for the change";
    }

    // A small frame is resampled at once.
    {
        CanvasStage small(SolidFrame(1600, 1200, red), QSize(800, 600), 0.5);
        small.Paint();
        small.canvas->SetFrame(SolidFrame(1600, 1200, blue));
        EXPECT_EQ(small.Paint().pixelColor(400, 300), blue);
        EXPECT_FALSE(small.canvas->IsResamplePending());
    }

    // A render of the scene at the view's scale while the view's copy is being made.
    CanvasStage stage(SolidFrame(4000, 3000, red), QSize(1000, 750), 0.25);
    stage.Paint();
    stage.canvas->SetFrame(SolidFrame(4000, 3000, blue));
    stage.Paint();
    QImage rendered(1000, 750, QImage::Format_ARGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        stage.scene.render(&painter, QRectF(0, 0, 1000, 750), QRectF(0, 0, 4000, 3000));
    }
    EXPECT_EQ(rendered.pixelColor(500, 375), blue) << "a render elsewhere shows the new frame at once";
    ASSERT_TRUE(WaitFor([&] { return !stage.canvas->IsResamplePending(); }));
    EXPECT_EQ(stage.Paint().pixelColor(500, 375), blue);
}

// The first picture of a large frame (a photo just opened) does not hold up the view's paint either: the
// view draws the early picture of the file it was given, else the frame's own pixels scaled by the painter,
// until its copy is made. An early picture given once the copy is there changes nothing.
TEST(CanvasItemTest, TheFirstPictureOfALargeFrameIsMadeOnTheCanvasThread)
{
    StartRuntime();
    const QColor red(200, 60, 30), grey(120, 120, 120);
    struct Case
    {
        const char* name;
        bool early;
        QColor during;
    } const cases[] = {
        {"with the early picture of the file", true, grey},
        {"without one", false, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasStage stage(SolidFrame(6000, 4000, red), QSize(1000, 700), 1.0 / 6);
        if (c.early) {
            QPixmap early(600, 400);
            early.fill(grey);
            stage.canvas->SetStandIn(early);
        }
        const QImage first = stage.Paint();
        EXPECT_TRUE(stage.canvas->IsResamplePending()) << "the first paint did not wait for the copy";
        EXPECT_EQ(stage.canvas->GetResampleCount(), 1);
        EXPECT_TRUE(stage.canvas->GetScaledPixmap().isNull());
        const QPoint centre = stage.view.mapFromScene(stage.scene.sceneRect().center());
        EXPECT_EQ(first.pixelColor(centre), c.during) << "a picture of the photo, not a blank canvas";

        ASSERT_TRUE(WaitFor([&] { return !stage.canvas->IsResamplePending(); }));
        EXPECT_EQ(stage.canvas->GetScaledPixmap().size(), QSize(1000, 667));
        QPixmap late(600, 400);
        late.fill(grey);
        stage.canvas->SetStandIn(late);
        EXPECT_EQ(stage.Paint().pixelColor(centre), red);
        EXPECT_EQ(stage.canvas->GetResampleCount(), 1);
    }
}

// Frames that come while the view's copy is made: only the latest is made after the running one, and the
// view ends showing it.
TEST(CanvasItemTest, AFrameReplacedWhileItsCopyIsMadeEndsShowingTheLatest)
{
    StartRuntime();
    CanvasStage stage(SolidFrame(4000, 3000, Qt::red), QSize(1000, 750), 0.25);
    ASSERT_TRUE(stage.PaintAndWait());
    ASSERT_EQ(stage.canvas->GetResampleCount(), 1);
    for (const QColor& colour : {QColor(Qt::blue), QColor(Qt::green), QColor(Qt::yellow)}) {
        stage.canvas->SetFrame(SolidFrame(4000, 3000, colour));
        stage.Paint();
    }
    EXPECT_EQ(stage.canvas->GetResampleCount(), 2) << "one copy at a time";
    ASSERT_TRUE(WaitFor([&] { return !stage.canvas->IsResamplePending(); }));
    EXPECT_EQ(stage.canvas->GetResampleCount(), 3) << "the blue copy dropped, the yellow one made";
    EXPECT_EQ(stage.canvas->GetScaledPixmap().toImage().pixelColor(500, 375), QColor(Qt::yellow));
    EXPECT_EQ(stage.Paint().pixelColor(500, 375), QColor(Qt::yellow));
}

// The item can go while its copy is made: it waits for it, and the copy's end posted to it goes with it.
TEST(CanvasItemTest, AnItemDestroyedWhileItsCopyIsMadeGoesQuietly)
{
    StartRuntime();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto stage =
            std::make_unique<CanvasStage>(SolidFrame(6000, 4000, Qt::red), QSize(1000, 700), 1.0 / 6);
        stage->Paint();
        stage->canvas->SetFrame(SolidFrame(6000, 4000, Qt::blue));
        stage->Paint();
        ASSERT_TRUE(stage->canvas->IsResamplePending());
        stage.reset();
        // The end the thread may have posted to the item is gone with it.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(CanvasItemTest, AFrameOfAnotherSizeResetsTheSceneAndCentresTheView)
{
    StartRuntime();
    CanvasStage stage(SolidFrame(400, 300), QSize(200, 200), 1.0);
    stage.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stage.view.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stage.view.show();
    stage.view.horizontalScrollBar()->setValue(0);
    const QPointF before = stage.view.mapToScene(stage.view.viewport()->rect().center());

    stage.canvas->SetFrame(SolidFrame(400, 300, Qt::green));
    EXPECT_EQ(stage.scene.sceneRect(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(stage.view.mapToScene(stage.view.viewport()->rect().center()), before) << "same size: no move";

    stage.canvas->SetFrame(SolidFrame(1000, 800));
    EXPECT_EQ(stage.scene.sceneRect(), QRectF(0, 0, 1000, 800));
    const QPointF centre = stage.view.mapToScene(stage.view.viewport()->rect().center());
    EXPECT_NEAR(centre.x(), 500, 2);
    EXPECT_NEAR(centre.y(), 400, 2);
    stage.canvas->SetFrame(nullptr);
    EXPECT_EQ(stage.canvas->GetCurrentFrame()->GetFrameInfo()->width, 1000u) << "an empty frame is ignored";
}

// At full size the canvas draws what a pixmap of the frame draws (opaque frames unchanged, translucent
// ones blended straight-alpha), and its shape leaves out fully transparent pixels, whether the frame
// carries alpha or not.
TEST(CanvasItemTest, DrawsAndHitTestsAtFullSizeAsThePixmapOfTheFrame)
{
    StartRuntime();
    struct Case
    {
        const char* name;
        bool translucent;
    } const cases[] = {{"opaque", false}, {"translucent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(64, 48, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // The left quarter fully transparent, then alpha rising to the right.
                const int alpha = !c.translucent ? 255 : x < 16 ? 0 : 64 + (x - 16) * 4;
                picture.setPixel(x, y, qRgba(x * 4, y * 5, (x ^ y) * 3, alpha));
            }
        const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(picture);
        CanvasStage stage(frame, QSize(64, 48), 1.0);

        const auto render = [&](const std::function<void(QPainter&)>& draw) {
            QImage shown(64, 48, QImage::Format_ARGB32_Premultiplied);
            shown.fill(QColor(30, 200, 90));
            QPainter painter(&shown);
            draw(painter);
            return shown;
        };
        const QImage expected =
            render([&](QPainter& p) { p.drawPixmap(0, 0, Util::ImageUtils::FrameToPixmap(frame)); });
        const QImage actual =
            render([&](QPainter& p) { stage.scene.render(&p, QRectF(0, 0, 64, 48), QRectF(0, 0, 64, 48)); });
        EXPECT_EQ(actual, expected);

        EXPECT_EQ(stage.canvas->pixmap().size(), QSize(64, 48));
        EXPECT_EQ(stage.canvas->contains(QPointF(4.5, 20.5)), !c.translucent);
        EXPECT_TRUE(stage.canvas->contains(QPointF(40.5, 20.5)));
        EXPECT_FALSE(stage.canvas->contains(QPointF(70.5, 20.5)));
    }
}

class CanvasDocumentTest : public ProviderFixture
{
protected:
    // Opens the generated image of the name; its scene's canvas.
    CanvasItem* Open(const QString& name)
    {
        controller = WorkspaceController::Create(provider, ioPath(Image(name)), std::string());
        auto* scene = dynamic_cast<WorkspaceScene*>(controller->GetScene());
        EXPECT_NE(scene, nullptr);
        drawer = controller->GetTirvaneDrawer();
        return scene ? scene->GetCanvasItem() : nullptr;
    }

    // A mask of the image's size with the box (10..39, 10..29) selected.
    static QImage BoxMask()
    {
        QImage mask(WIDTH, HEIGHT, QImage::Format_Grayscale8);
        mask.fill(0);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 40; ++x)
                mask.setPixel(x, y, qRgb(255, 255, 255));
        return mask;
    }

    WorkspaceControllerProvider provider{false, nullptr, false};
    std::shared_ptr<IWorkspaceController> controller;
    SP<DovizIded::IDovizIdedDrawer> drawer;
};

// Without the overlay the canvas shows the drawer's plain frame, but only from the next frame event on.
TEST_F(CanvasDocumentTest, TheMaskSwitchWaitsForTheNextFrameEvent)
{
    CanvasItem* canvas = Open("masked");
    ASSERT_NE(canvas, nullptr);
    const auto imageOf = [](const SP<Proc::IDataVideo>& frame) {
        return Util::ImageUtils::FrameToImage(frame);
    };

    const QString maskPath = m_folder.filePath("mask.png");
    ASSERT_TRUE(BoxMask().save(maskPath, "PNG"));
    controller->LoadSelection(maskPath.toStdString(), true);
    const QImage withMask = imageOf(drawer->GetVideoWithMask());
    const QImage plain = imageOf(drawer->GetVideo());
    ASSERT_NE(withMask, plain);
    ASSERT_TRUE(WaitFor([&] { return imageOf(canvas->GetCurrentFrame()) == withMask; }));

    const SP<Proc::IDataVideo> shown = canvas->GetCurrentFrame();
    canvas->OnShowVideoWithMaskChanged(false, false);
    EXPECT_EQ(canvas->GetCurrentFrame().get(), shown.get()) << "no repaint of its own";
    canvas->ResetFrame();
    EXPECT_EQ(imageOf(canvas->GetCurrentFrame()), plain);
    canvas->OnShowVideoWithMaskChanged(true, true);
    EXPECT_EQ(imageOf(canvas->GetCurrentFrame()), withMask) << "forced: at once";
}

// A step that changes only the selection leaves the document's frame as it was: the canvas keeps the copy
// it shows at the view's size instead of resampling the whole picture again.
TEST_F(CanvasDocumentTest, AStepOfTheSelectionAloneKeepsTheShownCopy)
{
    CanvasItem* canvas = Open("photo");
    ASSERT_NE(canvas, nullptr);
    canvas->OnShowVideoWithMaskChanged(false, true);
    QGraphicsView view(canvas->scene());
    view.setFrameShape(QFrame::NoFrame);
    view.resize(200, 150);
    view.setTransform(QTransform::fromScale(0.5, 0.5));
    view.centerOn(canvas);
    view.viewport()->grab();
    const SP<Proc::IDataVideo> shown = canvas->GetCurrentFrame();
    const int resamples = canvas->GetResampleCount();
    ASSERT_GT(resamples, 0);

    drawer->SetSelectionMask(Util::ImageUtils::ImageToFrame(BoxMask()), DovizIded::MaskInfo::MaskInfoEx());
    ASSERT_NE(drawer->GetSelectionMask(-1), nullptr);
    canvas->ResetFrame();
    view.viewport()->grab();
    EXPECT_EQ(canvas->GetCurrentFrame().get(), shown.get());
    EXPECT_EQ(canvas->GetResampleCount(), resamples) << "the same frame is not resampled again";
}

// Shown smaller than it is, the document canvas asks the drawer for previews at its size on screen and
// draws them over the whole picture, keeping the picture's size and frame; the run's step replaces them,
// and at 100 percent previews go back to full size.
TEST_F(CanvasDocumentTest, ScaledPreviewsAreAskedForAtTheSizeShownAndDrawnOverThePicture)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::shared_ptr<IWorkspaceController> controller =
        WorkspaceController::Create(provider, ioPath(Image("photo")), std::string());
    auto* scene = dynamic_cast<WorkspaceScene*>(controller->GetScene());
    ASSERT_NE(scene, nullptr);
    CanvasItem* canvas = scene->GetCanvasItem();
    const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
    QGraphicsView view(scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(200, 150);
    view.setTransform(QTransform::fromScale(0.5, 0.5));
    view.centerOn(canvas);
    view.viewport()->grab();
    EXPECT_EQ(canvas->GetPreviewSize(), QSize(WIDTH / 2, HEIGHT / 2));
    const SP<Proc::IDataVideo> original = canvas->GetCurrentFrame();
    const QImage before = view.viewport()->grab().toImage();

    // A slider drag that darkens the picture.
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = -100;
    SP<DovizIded::VibranceSettings> effect(new DovizIded::VibranceSettings(vibrance));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    DovizIded::SettingsEffectMaskBlender blender;
    blender.Effects = {effect};
    DovizIded::EffectsSettings settings;
    settings.GetEffects().push_back(SP<DovizIded::EffectsPackageWithBrushSettings>(
        new DovizIded::EffectsPackageWithBrushSettings(blender)));
    settings.GetPackage().SetName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    drawer->SetSettingsPainter(DovizIded::SettingsPainterOneInputEffectStub::Create(), nullptr);
    drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                       DovizIded::IDovizIdedDrawerPainter::MAX_POS);
    drawer->PaintEffect(settings, false);
    ASSERT_TRUE(WaitFor([&] { return canvas->GetPreviewFrame() != nullptr; }));
    EXPECT_EQ(canvas->GetPreviewFrame()->GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH / 2));
    EXPECT_EQ(canvas->GetCurrentFrame().get(), original.get()) << "the picture's frame stays";
    EXPECT_EQ(canvas->pixmap().size(), QSize(WIDTH, HEIGHT));
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, WIDTH, HEIGHT));
    const QImage during = view.viewport()->grab().toImage();
    const QPoint middle = view.mapFromScene(QPointF(WIDTH / 2.0, HEIGHT / 2.0));
    EXPECT_NE(during.pixel(middle), before.pixel(middle)) << "the preview is drawn over the picture";
    const QPoint corner = view.mapFromScene(QPointF(2, 2));
    EXPECT_NE(during.pixel(corner), before.pixel(corner)) << "over the whole picture";

    drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                      DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
    ASSERT_TRUE(WaitFor([&] { return canvas->GetCurrentFrame().get() != original.get(); }));
    EXPECT_EQ(canvas->GetPreviewFrame(), nullptr);
    EXPECT_EQ(canvas->GetCurrentFrame()->GetFrameInfo()->width, static_cast<std::uint32_t>(WIDTH));

    view.setTransform(QTransform());
    view.viewport()->grab();
    EXPECT_TRUE(canvas->GetPreviewSize().isEmpty()) << "full size again";
}

TEST(BorderDashItemTest, DrawsTheCanvasEdgeDashedOnlyInsideItsRegion)
{
    QGraphicsScene scene;
    scene.setSceneRect(0, 0, 100, 80);
    auto* dash = new BorderDashItem();
    scene.addItem(dash);
    EXPECT_EQ(dash->boundingRect(), QRectF(0, 0, 100, 80));

    const auto render = [&] {
        QImage image(100, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 100, 80), QRectF(0, 0, 100, 80));
        return image;
    };
    const auto darkIn = [](const QImage& image, const QRect& rect) {
        int dark = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    QImage image = render();
    EXPECT_EQ(darkIn(image, image.rect()), 0) << "an empty region shows nothing";

    dash->ResetRegion(QRegion(80, 0, 20, 80));
    image = render();
    EXPECT_EQ(darkIn(image, QRect(0, 0, 80, 80)), 0) << "nothing outside the region";
    const int edge = darkIn(image, QRect(97, 0, 3, 80));
    EXPECT_GT(edge, 10) << "the right edge is drawn";
    EXPECT_LT(edge, 3 * 80 - 10) << "and dashed, not solid";
    EXPECT_EQ(darkIn(image, QRect(80, 5, 15, 70)), 0) << "only the edge, not the inside";
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
