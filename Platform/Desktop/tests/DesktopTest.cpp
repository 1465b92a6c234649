/*
 * Checks the desktop helpers, from pure rules on plain values to calls that touch files, a PDF
 * printer and the screen. Tests that write files use temporary folders of their own, which are
 * removed with the test, so they share no state. Rules with many cases run through tables whose
 * failure messages identify the row. Print tests replace the dialog by a lambda, and snapshot
 * tests use hand-made pictures, so neither needs a user or a particular screen. The widget test
 * needs a QApplication to exist before it runs.
 */
#include <Desktop/Files/Volumes.h>
#include <Desktop/Printing/ImagePrinter.h>
#include <Desktop/Privacy/ScreenCaptureAccess.h>
#include <Desktop/Screen/ScreenChangeNotifier.h>
#include <Desktop/Screen/ScreenGrab.h>
#include <Desktop/Screen/ScreenSnapshot.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

using namespace Zelbor;
using namespace Zelbor::Tirvane::Platforms;

namespace {

ioPath PathOf(const QString& path)
{
    ioPath result;
    result.innerFrom(path);
    return result;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure. The file is closed when the function returns, so the caller
    // can read the bytes at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// --- Removable volumes ---

TEST(RemovableTest, TempFolderAndMissingFileInsideAreNotRemovable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The second path does not exist, and neither do its parent folders, so the lookup must cope
    // with a file that is yet to be created.
    const std::vector<ioPath> paths = {PathOf(dir.path()), PathOf(dir.filePath("not/yet/there.jpg"))};
    EXPECT_TRUE(GetRemovableImpl(paths).empty());
    EXPECT_TRUE(GetRemovableImpl({}).empty());
}

// A fake /sys/class/block: sdb is a removable disk with partition sdb1, sda a fixed disk with sda1.
class RemovableRuleTest : public ::testing::Test
{
protected:
    // As in sysfs, the class entries are links into a device tree where a partition's folder lies
    // inside its disk's. The removable flag is written for the disks only, so for sdb1 it has to
    // be found one level up from the link's target. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        ASSERT_TRUE(root.mkpath("devices/sdb/sdb1"));
        ASSERT_TRUE(root.mkpath("devices/sda/sda1"));
        ASSERT_TRUE(root.mkpath("class"));
        ASSERT_TRUE(WriteFile(root.filePath("devices/sdb/removable"), "1\n"));
        ASSERT_TRUE(WriteFile(root.filePath("devices/sdb/sdb1/partition"), "1\n"));
        ASSERT_TRUE(WriteFile(root.filePath("devices/sda/removable"), "0\n"));
        ASSERT_TRUE(WriteFile(root.filePath("devices/sda/sda1/partition"), "1\n"));
        for (const QString disk : {"sda", "sdb"}) {
            const QString part = disk + "1";
            ASSERT_TRUE(QFile::link(root.filePath("devices/" + disk), root.filePath("class/" + disk)));
            ASSERT_TRUE(
                QFile::link(root.filePath("devices/" + disk + "/" + part), root.filePath("class/" + part)));
        }
    }
    QString SysClassBlock() const { return m_dir.filePath("class"); }

    QTemporaryDir m_dir;
};

TEST_F(RemovableRuleTest, Table)
{
    struct Case
    {
        const char* mountRoot;
        const char* device;
        bool removable;
    };
    // The device nonexistent9 has no entry in the fake tree, so the first two rows can be true
    // only through their mount root. The row /mediafiles shows that merely starting with the
    // letters of /media is not enough.
    const Case cases[] = {
        {"/media/user/STICK", "/dev/nonexistent9", true},
        {"/run/media/user/CARD/", "/dev/nonexistent9", true},
        {"/mediafiles", "tmpfs", false},
        {"/mnt/data", "/dev/sdb1", true},  // partition of a removable disk
        {"/mnt/whole", "/dev/sdb", true},  // removable disk without partitions
        {"/", "/dev/sda1", false},         // partition of a fixed disk
        {"/home", "/dev/sdz1", false},     // device unknown to sysfs
        {"/tmp", "tmpfs", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRemovableVolume(c.mountRoot, c.device, SysClassBlock()), c.removable)
            << c.mountRoot << " " << c.device;
}

// --- File times ---

TEST(FileTimeTest, ModificationTimeRoundTripsAndCreationTimeCannotBeSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("photo.jpg");
    ASSERT_TRUE(WriteFile(file, "data"));
    // Whole seconds in UTC, so that the comparison after the round trip depends neither on the
    // local time zone nor on how finely the file system stores times.
    const QDateTime time(QDate(2019, 3, 14), QTime(15, 9, 26), Qt::UTC);

    EXPECT_TRUE(SetFileModificationTime(PathOf(file), time));
    EXPECT_EQ(QFileInfo(file).lastModified().toUTC(), time);
    EXPECT_FALSE(SetFileCreationTime(PathOf(file), time));

    EXPECT_FALSE(SetFileModificationTime(PathOf(dir.filePath("missing.jpg")), time));
    // An invalid time is refused even though the file exists.
    EXPECT_FALSE(SetFileModificationTime(PathOf(file), QDateTime()));
}

// --- Screen-capture permission ---

TEST(ScreenCaptureAccessTest, AccessIsPresentSoNothingIsToBeRequested)
{
    EXPECT_TRUE(CheckScreenCaptureAccess());
    EXPECT_FALSE(IsPrivacyAccessGranted(ScreenCapture));
    EXPECT_FALSE(IsPrivacyAccessGranted(static_cast<PrivacyType>(7)));
    EXPECT_TRUE(RequestPrivacyAccess(ScreenCapture));
    EXPECT_FALSE(RequestPrivacyAccess(static_cast<PrivacyType>(7)));
}

// --- Printing ---

TEST(ImagePrinterTest, FitRectOnPortraitPage)
{
    const QRectF page(0, 0, 600, 800);
    struct Case
    {
        const char* name;
        QSizeF content;
        QRectF expected;
    };
    // The scale is the smaller of the two side ratios, at most 1, and the result is centred. Wide:
    // min(600/1200, 800/600) = 0.5 gives 600x300, with (800 - 300) / 2 = 250 above it. Tall: 0.5
    // gives 150x800, with (600 - 150) / 2 = 225 to its left. The small image keeps its 200x100 and
    // is only centred.
    const Case cases[] = {
        {"wide", QSizeF(1200, 600), QRectF(0, 250, 600, 300)},
        {"tall", QSizeF(300, 1600), QRectF(225, 0, 150, 800)},
        {"square", QSizeF(1000, 1000), QRectF(0, 100, 600, 600)},
        {"small is not enlarged", QSizeF(200, 100), QRectF(200, 350, 200, 100)},
        {"exactly the page", QSizeF(600, 800), QRectF(0, 0, 600, 800)},
        {"empty", QSizeF(0, 100), QRectF()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImagePrinter::FitRect(c.content, page), c.expected) << c.name;
}

TEST(ImagePrinterTest, ContentSizeAppliesOnlyShrinkingScale)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A point is 1/72 inch, so this is the number of printer dots per point. At scale 1 an image
    // pixel takes one point; 0.5 turns 100x50 into 50x25 points, while 2.0 and 0.0 both give the
    // same size as 1.0.
    const double perPoint = printer.resolution() / 72.0;
    EXPECT_EQ(ImagePrinter::ContentSize(printer, QSize(100, 50), 1.0), QSizeF(100, 50) * perPoint);
    EXPECT_EQ(ImagePrinter::ContentSize(printer, QSize(100, 50), 0.5), QSizeF(50, 25) * perPoint);
    EXPECT_EQ(ImagePrinter::ContentSize(printer, QSize(100, 50), 2.0), QSizeF(100, 50) * perPoint);
    EXPECT_EQ(ImagePrinter::ContentSize(printer, QSize(100, 50), 0.0), QSizeF(100, 50) * perPoint);
}

TEST(ImagePrinterTest, PrintsToPdfThroughTheDialogStep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("out.pdf");
    QImage image(4000, 1000, QImage::Format_RGB32);
    image.fill(Qt::red);

    ImagePrinter printer;
    QString title;
    printer.SetDialogStep([&](QPrinter& p, QWidget*) {
        // Read inside the step, so the title must already be set on the printer when the dialog
        // would open.
        title = p.docName();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        // Returning true stands for a confirmed dialog and lets Print go on with the PDF settings
        // made here.
        return true;
    });
    ASSERT_TRUE(printer.Print(image, "holiday.jpg"));
    EXPECT_EQ(title, "holiday.jpg");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 100);
}

TEST(ImagePrinterTest, CancelledDialogOrEmptyImagePrintsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("out.pdf");
    ImagePrinter printer;
    bool asked = false;
    printer.SetDialogStep([&](QPrinter& p, QWidget*) {
        asked = true;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        // The output is fully set up before the step declines, so the absence of the PDF comes
        // from the cancellation and not from a missing target.
        return false;
    });
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_FALSE(printer.Print(image, "a.jpg"));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(pdf));

    // Reset so that the next call shows an empty image being turned down before the dialog step is
    // reached.
    asked = false;
    EXPECT_FALSE(printer.Print(QImage(), "a.jpg"));
    EXPECT_FALSE(asked);
}

TEST(ImagePrinterTest, PrintOnPdfKeepsTheImageInsideTheSheet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("fit.pdf"));
    // Wide margins are set on purpose: the checks below then show that PrintOn itself switches to
    // the full page and clears them.
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    QImage image(800, 3000, QImage::Format_RGB32);
    image.fill(Qt::green);

    ASSERT_TRUE(ImagePrinter::PrintOn(printer, image));
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF(0, 0, 0, 0));
    EXPECT_GT(QFileInfo(dir.filePath("fit.pdf")).size(), 0);
}

// --- Screens and windows ---

TEST(ScreenGrabTest, GrabsThePrimaryScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap pixmap = GrabScreen(0);
    // A grab may come back null where the platform does not support it; the size is compared only
    // if there is a picture. The grab is in device pixels, hence the pixel ratio.
    if (!pixmap.isNull()) {
        EXPECT_EQ(pixmap.size(), screen->size() * screen->devicePixelRatio());
    }
    // Out of range falls back to the primary screen.
    EXPECT_EQ(GrabScreen(99).size(), pixmap.size());
}

TEST(ScreenGrabTest, AreaHasTheRequestedSizePastTheScreenEdge)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // QRect's bottomRight is the last point inside, so going back by 4 leaves 5 columns and 5 rows
    // on the screen. The 20x10 area therefore runs past both edges and must still have its full
    // size.
    const QPoint nearCorner = screen->geometry().bottomRight() - QPoint(4, 4);
    const QPixmap area = GetPixmapFromArea(0, nearCorner, 20, 10);
    EXPECT_EQ(area.size(), QSize(20, 10));
    EXPECT_TRUE(GetPixmapFromArea(0, QPoint(0, 0), 0, 10).isNull());
    EXPECT_TRUE(GetPixmapFromArea(0, QPoint(0, 0), 5, -1).isNull());
    // Reading a pixel never crashes; off every screen there is nothing to read.
    GetColorFromPixel(0, QPoint(1, 1));
    EXPECT_FALSE(GetColorFromPixel(0, QPoint(-100000, -100000)).isValid());
}

// Two screens side by side, the second at half the logical pixels of its picture.
TEST(ScreenSnapshotTest, ReadsEachScreensPicturesPixelsAtGlobalPoints)
{
    QImage left(100, 50, QImage::Format_RGB32);
    left.fill(QColor(10, 20, 30));
    left.setPixel(99, 49, qRgb(200, 0, 0));
    QImage right(200, 100, QImage::Format_RGB32);
    right.fill(QColor(0, 90, 0));
    right.setPixel(20, 10, qRgb(0, 0, 250));
    right.setDevicePixelRatio(2.0);
    // The third screen has a geometry but a null picture, as after a failed grab.
    const ScreenSnapshot snapshot({left, right, QImage()},
                                  {QRect(0, 0, 100, 50), QRect(100, 0, 100, 50), QRect(200, 0, 10, 10)});

    struct Case
    {
        int screen;
        QPoint point;
        QColor expected;  // invalid: nothing to read
    };
    // For screen 1, (110, 5) less its origin (100, 0) is (10, 5), and times ratio 2 it is the blue
    // pixel (20, 10). The points (100, 0) on screen 0 and (99, 0) on screen 1 each lie one column
    // outside that screen. Screen 2 has no picture, and the indexes 3 and -1 do not exist.
    const Case cases[] = {
        {0, {0, 0}, QColor(10, 20, 30)},  {0, {99, 49}, QColor(200, 0, 0)},
        {1, {110, 5}, QColor(0, 0, 250)}, {1, {150, 20}, QColor(0, 90, 0)},
        {0, {100, 0}, QColor()},          {1, {99, 0}, QColor()},
        {2, {201, 1}, QColor()},          {3, {0, 0}, QColor()},
        {-1, {0, 0}, QColor()},
    };
    for (const Case& c : cases) {
        const QColor read = snapshot.ColorAt(c.screen, c.point);
        // Validity is compared first because an invalid colour still returns a value from rgb().
        EXPECT_EQ(read.isValid(), c.expected.isValid())
            << c.screen << " " << c.point.x() << "," << c.point.y();
        if (c.expected.isValid()) {
            EXPECT_EQ(read.rgb(), c.expected.rgb()) << c.screen << " " << c.point.x() << "," << c.point.y();
        }
    }
    EXPECT_TRUE(snapshot.Has(1));
    EXPECT_FALSE(snapshot.Has(2));
    EXPECT_FALSE(ScreenSnapshot().Has(0));

    // An area across the first screen's corner: its pixels where the screen has them, transparent beyond.
    const QImage area = snapshot.Area(0, QPoint(98, 48), 4, 3).toImage();
    ASSERT_EQ(area.size(), QSize(4, 3));
    // Area pixel (1, 1) is the global point (99, 49), the last one on the screen. Pixels (2, 1)
    // and (1, 2) fall on x = 100 and y = 50, just past its edges.
    EXPECT_EQ(area.pixel(1, 1), qRgb(200, 0, 0));
    EXPECT_EQ(area.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(area.pixel(2, 1)), 0);
    EXPECT_EQ(qAlpha(area.pixel(1, 2)), 0);
    EXPECT_TRUE(snapshot.Area(0, QPoint(), 0, 3).isNull());
}

TEST(WindowTest, MouseTransparencyFollowsTheFlag)
{
    QWidget window;
    QWidget child(&window);
    // Called on the child, yet the flag and the attribute must change on the top-level window that
    // holds it.
    SetIgnoresMouseEvents(&child, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TransparentForMouseEvents));
    SetIgnoresMouseEvents(&child, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(window.testAttribute(Qt::WA_TransparentForMouseEvents));
    // A null widget must be ignored without a crash.
    SetIgnoresMouseEvents(nullptr, true);
}

TEST(ScreenChangeTest, ScreenSignalsReachTheCallback)
{
    int calls = 0;
    ScreenChangeNotifier* notifier = RegisterScreenChangeCallback([&calls] { ++calls; });
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->parent(), QCoreApplication::instance());
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Qt's signals are public, so the test can emit them itself instead of changing a real screen.
    // Two come from the screen and one from the application, and each must cause exactly one call.
    emit screen->geometryChanged(screen->geometry());
    emit screen->logicalDotsPerInchChanged(96);
    emit qApp->primaryScreenChanged(screen);
    EXPECT_EQ(calls, 3);
    // The application owns the notifier, which would otherwise outlive this test together with a
    // lambda referring to the local counter. Deleting it must also end the calls, so the count
    // stays at 3.
    delete notifier;
    emit screen->geometryChanged(screen->geometry());
    EXPECT_EQ(calls, 3);
}
