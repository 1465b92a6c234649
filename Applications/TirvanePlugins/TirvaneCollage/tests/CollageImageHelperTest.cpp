// The placement of a photograph in a collage cell: the cover fit, zoom, pan limits, turns and mirrors of
// the centre, and the picture resized off the interface thread.
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageImageItem.h>

#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

SP<Proc::IDataVideo> Frame(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return Util::ImageUtils::ImageToFrame(image);
}

// A resize that only paints the size's colour: fast, and tells which request a picture answers.
QImage Painted(const SP<Proc::IDataVideo>&, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    return image;
}

DovizIded::TranscalableImageInfo Record(double scale, double x, double y, bool saved = true)
{
    DovizIded::TranscalableImageInfo info(DovizIded::IToolsId::Collage);
    info.id = 5;
    info.RenderingSettings().Scale = scale;
    info.RenderingSettings().CenterX = x;
    info.RenderingSettings().CenterY = y;
    info.SetSaved(saved);
    return info;
}

QPointF Centre(const DovizIded::TranscalableImageInfo& info)
{
    return QPointF(info.RenderingSettings().CenterX, info.RenderingSettings().CenterY);
}

void WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A 4000 x 3000 photograph placed in a 400 x 400 cell.
class Placed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        helper.SetCollageSettings(QRectF(0, 0, 400, 400), Qt::white);
        const DovizIded::TranscalableImageInfo opened = helper.GetSettingsForFrame(frame);
        helper.SetImageSettings(opened, frame, true);
    }

    CollageImageHelper helper{&Painted};
    SP<Proc::IDataVideo> frame = Frame(4000, 3000);
};

TEST_F(Placed, ANewPhotographCoversTheCellCentred)
{
    EXPECT_EQ(helper.GetImageSettingsTyped().RenderingSettings().Scale, 1.0);
    EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), QPointF(267, 200));
    EXPECT_EQ(helper.GetImageRect(), QRectF(0, 0, 533, 400));
    WaitFor([&] { return helper.IsPictureReady(); });
    EXPECT_EQ(helper.GetImage().size(), QSize(533, 400));
    EXPECT_TRUE(helper.HasImage());
}

TEST_F(Placed, PanningStopsAtThePictureEdges)
{
    const struct
    {
        QPointF offset;
        QPointF centre;
    } cases[] = {{{200, 0}, {200, 200}}, {{-200, 0}, {333, 200}}, {{10, 50}, {257, 200}}};
    for (const auto& c : cases) {
        helper.SetImageSettings(Record(1.0, 267, 200), frame, false);
        helper.ChangeCenterPoint(c.offset);
        EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), c.centre) << c.offset.x();
    }
}

TEST_F(Placed, ZoomTurnsAndMirrorsMoveTheCentre)
{
    const DovizIded::TranscalableImageInfo zoomed = helper.GetSettingsForScale(1.5);
    EXPECT_EQ(zoomed.RenderingSettings().Scale, 1.5);
    EXPECT_EQ(Centre(zoomed), QPointF(401, 300));
    // The working record is not changed by the questions.
    EXPECT_EQ(helper.GetImageSettingsTyped().RenderingSettings().Scale, 1.0);

    const QPointF clockwise = Centre(helper.AdjustOnRotateImage(true));
    EXPECT_NEAR(clockwise.x(), 200, 1e-9);
    EXPECT_NEAR(clockwise.y(), 267, 1e-9);
    const QPointF counter = Centre(helper.AdjustOnRotateImage(false));
    EXPECT_NEAR(counter.x(), 200, 1e-9);
    EXPECT_NEAR(counter.y(), 266, 1e-9);

    helper.SetImageSettings(Record(1.0, 200, 200), frame, false);
    EXPECT_EQ(Centre(helper.AdjustOnFlipImage(true)), QPointF(333, 200));
    EXPECT_EQ(Centre(helper.AdjustOnFlipImage(false)), QPointF(200, 200));
}

TEST_F(Placed, RecordsFromTheDocument)
{
    // A centre not yet set is the middle of the picture.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    helper.SetImageSettings(Record(1.0, nan, 120), frame, false);
    EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), QPointF(267, 200));
    // A centre out of the limits is kept inside them.
    helper.SetImageSettings(Record(1.0, 5000, -40), frame, false);
    EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), QPointF(333, 200));
    // A hidden record changes only its identity.
    const int builds = helper.GetPictureBuilds();
    DovizIded::TranscalableImageInfo hidden = Record(1.8, 300, 250, false);
    hidden.id = 9;
    hidden.RenderingSettings().CellIndex = 3;
    helper.SetImageSettings(hidden, nullptr, true);
    const auto& kept = helper.GetImageSettingsTyped();
    EXPECT_EQ(kept.id, 9);
    EXPECT_FALSE(kept.IsSaved());
    EXPECT_EQ(kept.RenderingSettings().CellIndex, 3u);
    EXPECT_EQ(kept.RenderingSettings().Scale, 1.0);
    EXPECT_EQ(Centre(kept), QPointF(333, 200));
    EXPECT_EQ(helper.GetImageFrame(), frame);
    EXPECT_EQ(helper.GetPictureBuilds(), builds);
}

TEST_F(Placed, ACellOfAnotherSizeRefitsThePicture)
{
    helper.SetImageSettings(Record(1.0, 300, 200), frame, false);
    const int builds = helper.GetPictureBuilds();
    helper.SetCollageSettings(QRectF(0, 0, 400, 400), Qt::white);
    EXPECT_EQ(helper.GetPictureBuilds(), builds);
    helper.SetCollageSettings(QRectF(10, 10, 800, 800), Qt::white);
    EXPECT_EQ(helper.GetPictureBuilds(), builds + 1);
    EXPECT_EQ(helper.GetImageRect(), QRectF(0, 0, 1066, 800));
    // The centre scales with the picture (300 x 1066 / 533) and stays inside the limits.
    EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), QPointF(600, 400));
    // A colour change alone rebuilds the picture.
    helper.SetCollageSettings(QRectF(10, 10, 800, 800), Qt::black);
    EXPECT_EQ(helper.GetPictureBuilds(), builds + 2);
    EXPECT_EQ(Centre(helper.GetImageSettingsTyped()), QPointF(600, 400));
}

// The centre a placed photograph keeps when its cell changes size, as the cell on screen refits it: the
// same arithmetic as a cell given another rectangle.
TEST_F(Placed, TheCentreForACellOfAnotherSizeIsTheOneTheCellShows)
{
    helper.SetImageSettings(Record(1.0, 300, 200), frame, false);
    helper.SetCollageSettings(QRectF(10, 10, 800, 800), Qt::white);
    EXPECT_EQ(CollageImageHelper::CenterForCell(QPointF(300, 200), QSize(4000, 3000), 1.0, QSizeF(400, 400),
                                                QSizeF(800, 800)),
              Centre(helper.GetImageSettingsTyped()));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        QPointF centre;
        QSize source;
        QSizeF from;
        QSizeF to;
        QPointF expected;
    } rows[] = {
        // A 3000 x 2000 photo from a wide cell (3132 x 2088) to a tall one (4698 x 3132): still in the
        // middle.
        {"wide to tall", {1566, 1044}, {3000, 2000}, {3132, 1533}, {1533, 3132}, {2349, 1566}},
        // The same size: the centre stays.
        {"same size", {1566, 900}, {3000, 2000}, {3132, 1533}, {3132, 1533}, {1566, 900}},
        // A centre off the picture for the cell: kept where the picture covers it.
        {"off the picture", {5000, -40}, {3000, 2000}, {1533, 1533}, {1533, 1533}, {1533, 767}},
        // Not placed yet: left as it is.
        {"not placed", {nan, nan}, {3000, 2000}, {3132, 1533}, {1533, 3132}, {nan, nan}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QPointF got = CollageImageHelper::CenterForCell(row.centre, row.source, 1.0, row.from, row.to);
        if (std::isnan(row.expected.x())) {
            EXPECT_TRUE(std::isnan(got.x()) && std::isnan(got.y()));
            continue;
        }
        EXPECT_EQ(got, row.expected);
    }
}

TEST(CollageImageHelper, WithoutAFrameThePicturesAreTransparent)
{
    CollageImageHelper helper(&Painted);
    helper.SetCollageSettings(QRectF(0, 0, 100, 100), Qt::white);
    for (const QImage& image : {helper.GetImage(), helper.GetImageInRect(QRectF(0, 0, 100, 100))}) {
        ASSERT_EQ(image.size(), QSize(100, 100));
        EXPECT_EQ(image.pixelColor(50, 50).alpha(), 0);
        EXPECT_EQ(image.pixelColor(0, 99).alpha(), 0);
    }
    EXPECT_FALSE(helper.HasImage());
}

TEST(CollageImageHelper, TheRuntimeResizerKeepsTheColours)
{
    CollageImageHelper helper;
    helper.SetCollageSettings(QRectF(0, 0, 50, 40), Qt::white);
    const SP<Proc::IDataVideo> frame = Frame(500, 400, QColor(10, 200, 30));
    helper.SetImageSettings(helper.GetSettingsForFrame(frame), frame, true);
    WaitFor([&] { return helper.IsPictureReady(); });
    ASSERT_TRUE(helper.IsPictureReady());
    const QImage picture = helper.GetImage();
    ASSERT_EQ(picture.size(), QSize(50, 40));
    const QColor middle = picture.pixelColor(25, 20);
    EXPECT_NEAR(middle.red(), 10, 2);
    EXPECT_NEAR(middle.green(), 200, 2);
    EXPECT_NEAR(middle.blue(), 30, 2);
}

// A resize that waits until it is let go, counting the calls.
struct SlowResize
{
    QImage operator()(const SP<Proc::IDataVideo>&, const QSize& size) const
    {
        ++state->started;
        while (!state->go.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(size.width() % 256, 0, 0));
        ++state->finished;
        return image;
    }

    struct State
    {
        std::atomic<bool> go{false};
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

TEST(CollageImageHelper, PicturesAreResizedAwayFromTheCaller)
{
    SlowResize slow;
    CollageImageHelper helper(slow);
    int heard = 0;
    helper.SetPictureListener([&heard] { ++heard; });
    helper.SetCollageSettings(QRectF(0, 0, 100, 100), Qt::white);
    const SP<Proc::IDataVideo> frame = Frame(200, 200);
    // The call returns with the arithmetic done while the resize still waits.
    helper.SetImageSettings(helper.GetSettingsForFrame(frame), frame, true);
    EXPECT_EQ(helper.GetImageRect(), QRectF(0, 0, 100, 100));
    EXPECT_FALSE(helper.IsPictureReady());
    // A newer request: the older picture, when it comes, must not replace the newer one.
    helper.SetCollageSettings(QRectF(0, 0, 150, 150), Qt::white);
    slow.state->go = true;
    WaitFor([&] { return helper.IsPictureReady(); });
    ASSERT_TRUE(helper.IsPictureReady());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(helper.GetImage().size(), QSize(150, 150));
    EXPECT_EQ(helper.GetImage().pixelColor(10, 10).red(), 150);
    EXPECT_EQ(heard, 1);
}

// A new cell size shows the former picture until the resized one comes: kept as it is (no copy of the
// photograph's size is made on the caller's thread at each change of the layout), and drawn by the cell's
// item over the whole new rectangle.
TEST(CollageImageHelper, TheFormerPictureStandsInStretchedOverTheNewRectangle)
{
    SlowResize slow;
    CollageImageHelper helper(slow);
    helper.SetCollageSettings(QRectF(0, 0, 100, 100), Qt::white);
    const SP<Proc::IDataVideo> frame = Frame(200, 200);
    helper.SetImageSettings(helper.GetSettingsForFrame(frame), frame, true);
    slow.state->go = true;
    WaitFor([&] { return helper.IsPictureReady(); });
    ASSERT_TRUE(helper.IsPictureReady());
    const QImage former = helper.GetImage();
    ASSERT_EQ(former.size(), QSize(100, 100));

    slow.state->go = false;
    helper.SetCollageSettings(QRectF(0, 0, 150, 150), Qt::white);
    EXPECT_FALSE(helper.IsPictureReady());
    EXPECT_EQ(helper.GetImageRect(), QRectF(0, 0, 150, 150));
    EXPECT_EQ(helper.GetImage().cacheKey(), former.cacheKey());
    {
        QGraphicsScene scene;
        CollageImageItem* item = CollageImageItem::Create(&helper, 0, nullptr);
        scene.addItem(item);
        item->SetPixmap(QPixmap::fromImage(helper.GetImage()));
        QImage shown(150, 150, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        scene.render(&painter, QRectF(0, 0, 150, 150), QRectF(0, 0, 150, 150));
        painter.end();
        for (const QPoint& at : {QPoint(5, 5), QPoint(75, 75), QPoint(145, 145)})
            EXPECT_EQ(shown.pixelColor(at), QColor(100, 0, 0)) << at.x() << ", " << at.y();
    }
    slow.state->go = true;
    WaitFor([&] { return helper.IsPictureReady(); });
    EXPECT_EQ(helper.GetImage().size(), QSize(150, 150));
}

// Flattened before its resize has come (a save at once after a photo was dropped), the cell's picture is
// made there and then: the stand-in shown meanwhile is empty.
TEST(CollageImageHelper, AFinishedPictureHoldsThePhotoBeforeItsResizeComes)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    QThread* const caller = QThread::currentThread();
    CollageImageHelper helper([release, caller](const SP<Proc::IDataVideo>&, const QSize& size) {
        // Only the helper's own thread is held.
        while (QThread::currentThread() != caller && !release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    });
    helper.SetCollageSettings(QRectF(0, 0, 100, 100), Qt::white);
    const SP<Proc::IDataVideo> frame = Frame(200, 200);
    helper.SetImageSettings(helper.GetSettingsForFrame(frame), frame, true);
    ASSERT_FALSE(helper.IsPictureReady());
    EXPECT_EQ(helper.GetImage().pixelColor(50, 50).alpha(), 0);
    helper.FinishPicture();
    EXPECT_TRUE(helper.IsPictureReady());
    ASSERT_EQ(helper.GetImage().size(), QSize(100, 100));
    EXPECT_EQ(helper.GetImage().pixelColor(50, 50), QColor(Qt::blue));
    release->store(true);
}

TEST(CollageImageHelper, AHelperThatGoesAwayWaitsForItsResize)
{
    SlowResize slow;
    bool heard = false;
    {
        CollageImageHelper helper(slow);
        helper.SetPictureListener([&heard] { heard = true; });
        helper.SetCollageSettings(QRectF(0, 0, 100, 100), Qt::white);
        const SP<Proc::IDataVideo> frame = Frame(200, 200);
        helper.SetImageSettings(helper.GetSettingsForFrame(frame), frame, true);
        WaitFor([&] { return slow.state->started.load() == 1; });
        std::thread release([state = slow.state] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state->go = true;
        });
        release.detach();
    }
    EXPECT_EQ(slow.state->finished.load(), 1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(heard);
}

TEST(CmpDouble, IsAStrictTolerance)
{
    EXPECT_TRUE(CmpDouble(1.0, 1.0 + 5e-8, 1e-7));
    EXPECT_FALSE(CmpDouble(1.0, 1.0 + 1e-7, 1e-7));
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
