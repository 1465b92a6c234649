/*
 * Exercises the free helper functions for geometry, pixmaps, screens, scenes, photo dates and
 * layouts. Pure calculations run through small tables of inputs and expected results, while the
 * rest work on real Qt widgets and pixmaps and so need a running QApplication with a screen. The
 * tests share no fixture, but the main window lookup sees the whole application, so it depends on
 * no other test leaving a QMainWindow alive. Where ownership matters, QPointer guards and parent
 * checks show who is left to delete an object.
 */
#include <TirvaneUtil/Utils/Helpers.h>

#include <TirvanePluginsInt/IScene.h>

#include <MediaCore/Metadata/IImageMetadata.h>
#include <MediaCore/Metadata/ImageMetadata.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

// Rotation goes through sines and cosines, so a result such as 0 may come out as a tiny remainder;
// hence a tolerance instead of equality.
void ExpectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << "y";
}

TEST(HelpersTest, PointsTurnAndMove)
{
    struct Case
    {
        QPointF point;
        double angle;
        QPointF center;
        QPointF rotated;
    };
    // Angles are in degrees, and a positive one turns the x axis towards the y axis. In the third
    // case (2, 1) lies one to the right of the centre (1, 1), so half a turn puts it one to the
    // left, at (0, 1).
    for (const Case& c : {Case{{1, 0}, 90, {0, 0}, {0, 1}}, Case{{1, 0}, -90, {0, 0}, {0, -1}},
                          Case{{2, 1}, 180, {1, 1}, {0, 1}}, Case{{3, 4}, 360, {0, 0}, {3, 4}},
                          Case{{5, 5}, 45, {5, 5}, {5, 5}}}) {
        SCOPED_TRACE(c.angle);
        ExpectNear(RotatePoint(c.point, c.angle, c.center), c.rotated);
    }

    // The last argument is a direction whose length doesn't count: from (1, 1) a shift of 2 along
    // (0, -10) moves by (0, -2) to (1, -1). A negative distance goes the opposite way.
    ExpectNear(ShiftPoint(QPointF(0, 0), 5, QPointF(3, 4)), QPointF(3, 4));
    ExpectNear(ShiftPoint(QPointF(1, 1), 2, QPointF(0, -10)), QPointF(1, -1));
    ExpectNear(ShiftPoint(QPointF(1, 1), -3, QPointF(7, 0)), QPointF(-2, 1));
}

TEST(HelpersTest, MoveToRectBorderClampsIntoTheSizeOfTheRectangle)
{
    struct Case
    {
        QPoint point;
        QPoint clamped;
    };
    // The offset of 50 is there to show that the position is ignored: points are clamped to 0..99
    // from the size alone, so (50, 150) becomes (50, 99).
    const QRect rect(50, 50, 100, 100);
    for (const Case& c : {Case{{-3, 120}, {0, 99}}, Case{{100, 100}, {99, 99}}, Case{{99, 0}, {99, 0}},
                          Case{{50, 150}, {50, 99}}, Case{{-1, -1}, {0, 0}}}) {
        // The function changes its argument in place and returns a reference to it, so each case
        // works on a copy.
        QPoint point = c.point;
        QPoint& result = MoveToRectBorder(point, rect);
        EXPECT_EQ(&result, &point);
        EXPECT_EQ(point, c.clamped) << c.point.x() << "," << c.point.y();
    }
}

QPixmap Opaque(int size, QColor color = Qt::red)
{
    // A new QPixmap has undefined content until it is filled.
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
}

TEST(HelpersTest, ClippedPixmapsAreTransparentOutsideTheShape)
{
    const QImage rounded = GetRoundedPixmap(Opaque(10), 3, 3).toImage();
    ASSERT_EQ(rounded.size(), QSize(10, 10));
    // The clip is antialiased: a corner pixel keeps no more than a trace of the arc's coverage.
    for (const QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9)})
        EXPECT_LT(qAlpha(rounded.pixel(corner)), 16) << corner.x() << "," << corner.y();
    EXPECT_EQ(rounded.pixelColor(5, 5), QColor(Qt::red));
    // With a radius of 3 the arcs touch only the outer three columns on each side, so the middle
    // of the top edge keeps its full colour.
    EXPECT_EQ(rounded.pixelColor(5, 0), QColor(Qt::red));

    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(20, 0);
    triangle.lineTo(0, 20);
    triangle.closeSubpath();
    const QImage shaped = GetShapedPixmap(Opaque(20), triangle).toImage();
    // The slanted side is the line x + y = 20. Both probes, with sums of 6 and 34, lie well away
    // from its antialiased pixels.
    EXPECT_EQ(shaped.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(qAlpha(shaped.pixel(17, 17)), 0);
}

TEST(HelpersTest, ScalingByTheDpiFactorKeepsThePixmap)
{
    const QPointF factor = GetDpiFactor(nullptr);
    EXPECT_EQ(factor, QPointF(1.0, 1.0));
    QWidget widget;
    EXPECT_EQ(GetDpiFactor(&widget), factor);

    const QPixmap source = Opaque(12, Qt::blue);
    // Factors within about 0.00001 of one count as one, so the pixels must come back identical,
    // without resampling.
    for (const QPointF& near : {factor, QPointF(1.000005, 0.999995), QPointF(1.00001, 0.99999)}) {
        const QPixmap scaled = Scale(source, near);
        EXPECT_EQ(scaled.size(), source.size());
        EXPECT_EQ(scaled.toImage(), source.toImage());
        // Copies of a QPixmap share their data and cache key, so a different key proves a separate
        // pixmap.
        EXPECT_NE(scaled.cacheKey(), source.cacheKey()) << "a copy of its own";
    }
}

TEST(HelpersTest, TheMainWindowIsTheFirstTopLevelMainWindow)
{
    EXPECT_EQ(GetMainWindow(), nullptr);
    QWidget plain;
    EXPECT_EQ(GetMainWindow(), nullptr);
    // Never shown, yet found: being a top-level QMainWindow is enough, while the plain widget
    // above is not.
    QMainWindow window;
    EXPECT_EQ(GetMainWindow(), &window);
}

TEST(HelpersTest, TheCurrentScreenHoldsTheWidgetsCentreOrIsThePrimaryOne)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect screen = primary->geometry();

    QWidget inside;
    // The widget's corner sits at the middle of the screen, so its own centre lies about 20 pixels
    // further on, still inside.
    inside.setGeometry(QRect(screen.center(), QSize(40, 40)));
    EXPECT_EQ(GetCurrentScreen(&inside), primary);

    QWidget outside;
    // Far beyond the corner of the primary screen, to a place where no screen is expected, so the
    // fallback applies.
    outside.setGeometry(QRect(screen.bottomRight() + QPoint(10000, 10000), QSize(40, 40)));
    EXPECT_EQ(GetCurrentScreen(&outside), primary);

    // A child is placed by its position on the screen, not by its place in the parent.
    QWidget child(&inside);
    child.setGeometry(0, 0, 10, 10);
    EXPECT_EQ(GetCurrentScreen(&child), primary);

    EXPECT_NE(GetCurrentScreen(nullptr), nullptr);
}

// Supplies a picture rectangle chosen by the test, so that the fraction can be worked out without
// loading an image.
class PictureScene : public IScene
{
public:
    explicit PictureScene(const QRectF& picture) : m_picture(picture) {}
    QRectF GetBackgroundRect() override { return m_picture; }

private:
    QRectF m_picture;
};

TEST(HelpersTest, TheVisibleCentreIsAFractionOfThePicture)
{
    struct Case
    {
        QRectF picture;
        QPointF centreOn;
        QPointF expected;
    };
    for (const Case& c :
         {Case{{0, 0, 200, 100}, {100, 50}, {0.5, 0.5}}, Case{{100, 50, 200, 100}, {200, 100}, {0.5, 0.5}},
          Case{{0, 0, 200, 100}, {-100, 50}, {-0.5, 0.5}},
          Case{{0, 0, 400, 400}, {100, 300}, {0.25, 0.75}}}) {
        SCOPED_TRACE(c.expected.x());
        PictureScene scene(c.picture);
        // A view scrolls only within the scene rectangle; this one is far larger than the
        // pictures, so centerOn can reach points beyond their edges.
        scene.setSceneRect(-1000, -1000, 3000, 3000);
        QGraphicsView view(&scene);
        // Without frame and scroll bars the viewport has the full 200 by 100 of the view.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(200, 100);
        view.show();
        view.centerOn(c.centreOn);
        // The fraction is (centre - picture origin) / picture size: centred on (200, 100) with a
        // picture at (100, 50) of 200 by 100, both parts are 100 / 200 and 50 / 100. It isn't
        // clamped: x = -100 gives -0.5.
        const QPointF centre = GetVisibleCenter(&scene);
        // Views scroll in whole pixels, so the centre can be slightly off; 0.01 is one pixel of a
        // picture 100 high.
        EXPECT_NEAR(centre.x(), c.expected.x(), 0.01);
        EXPECT_NEAR(centre.y(), c.expected.y(), 0.01);
    }

    // A scene that no view shows has no visible centre, and the middle of the picture is reported.
    PictureScene unseen(QRectF(0, 0, 10, 10));
    EXPECT_EQ(GetVisibleCenter(&unseen), QPointF(0.5, 0.5));
}

TEST(HelpersTest, UuidsHave36CharactersWithoutBraces)
{
    const QString first = GenerateUuid();
    const QString second = GenerateUuid();
    for (const QString& uuid : {first, second}) {
        // 32 hexadecimal digits and four hyphens; the braces of QUuid's default text would make it
        // 38.
        EXPECT_EQ(uuid.size(), 36) << uuid.toStdString();
        EXPECT_FALSE(uuid.contains(QLatin1Char('{')) || uuid.contains(QLatin1Char('}')))
            << uuid.toStdString();
    }
    EXPECT_NE(first, second);
}

TEST(HelpersTest, ThePhotoDateComesFromTheMetadata)
{
    SP<Proc::IImageMetadata> metadata(new Proc::ImageMetadata());

    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime none = GetFileDateTime(metadata);
    // Without a date tag the current time is used. The second of slack admits a result cut to
    // whole seconds.
    EXPECT_GE(none, before.addSecs(-1));
    EXPECT_LE(none, QDateTime::currentDateTime());

    metadata->SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_RUDID, "DateTimeOriginal",
                     "2019:05:04 13:02:01");
    EXPECT_EQ(GetFileDateTime(metadata), QDateTime(QDate(2019, 5, 4), QTime(13, 2, 1)));

    metadata->SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_RUDID, "DateTimeOriginal",
                     "2019-05-04 13:02:01");
    // EXIF writes the date with colons. A tag that is present but malformed gives an invalid date,
    // not the current time, so callers have to check isValid.
    EXPECT_FALSE(GetFileDateTime(metadata).isValid());
}

TEST(HelpersTest, AnItemViewGetsAStyledDelegateOfItsOwn)
{
    QListView view;
    MakeItemViewDesignable(&view);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // A view doesn't take ownership in setItemDelegate, so it is the parent that gets the delegate
    // deleted with the view.
    EXPECT_EQ(delegate->parent(), &view);
}

TEST(HelpersTest, ClearingALayoutDetachesOrDeletesItsWidgets)
{
    for (bool deleteWidgets : {false, true}) {
        SCOPED_TRACE(deleteWidgets);
        QWidget owner;
        auto* layout = new QVBoxLayout(&owner);
        QPointer<QPushButton> button = new QPushButton;
        layout->addWidget(button);
        auto* inner = new QHBoxLayout;
        QPointer<QLabel> label = new QLabel;
        inner->addWidget(label);
        // Adding the nested layout also makes the label a child of owner, so both widgets have a
        // parent to be detached from.
        layout->addLayout(inner);
        QPointer<QHBoxLayout> innerGuard = inner;

        // The guards are read straight after this call with no event loop running, so deletion has
        // to be immediate.
        ClearLayout(layout, deleteWidgets);

        EXPECT_EQ(layout->count(), 0);
        EXPECT_TRUE(innerGuard.isNull()) << "the nested layout is deleted with its item";
        if (deleteWidgets) {
            EXPECT_TRUE(button.isNull());
            EXPECT_TRUE(label.isNull());
        } else {
            ASSERT_FALSE(button.isNull());
            ASSERT_FALSE(label.isNull());
            EXPECT_EQ(button->parent(), nullptr);
            EXPECT_EQ(label->parent(), nullptr);
            // Once detached the widgets have no parent to delete them, so whoever clears the
            // layout this way must do it.
            delete button;
            delete label;
        }
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
