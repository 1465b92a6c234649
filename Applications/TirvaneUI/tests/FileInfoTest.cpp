/*
 * Checks what the FileInfo dialog displays by reading its table back as pairs of texts and
 * comparing them with expected rows. Most tests build a metadata tree, put it into the fixture's
 * shared TestDocument through Open and flatten the resulting table with Shown; the last two open
 * real image files from the temporary folder instead. Since the document is shared within a test,
 * its tree and flags have to be set before the dialog is opened, and each new tree needs a new
 * dialog. The settings also live in that folder, which is how a window size passes from one dialog
 * to the next.
 */
#include "MetadataTree.h"
#include "TestDocument.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/FileInfo.h>

#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Settings/ImageSource.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Proc::IImageMetadata;
using Rows = std::vector<std::pair<QString, QString>>;

// The two date tags may turn up in the file time group as well as among the Exif tags, and the
// tests use them in both places.
const std::string& CreateTime = Conf::IFormatFile::TAG_FILE_CREATE_TIME;
const std::string& ModifyTime = Conf::IFormatFile::TAG_FILE_MODIFY_TIME;

// A date and time as the user's locale writes it.
QString LocalDate(int year, int month, int day, int hour)
{
    // Asks for the default locale at the time of the call, so the expected text follows the locale
    // in force on the machine.
    return QLocale().toString(QDateTime(QDate(year, month, day), QTime(hour, 0)), QLocale::ShortFormat);
}

// A separator row, as the table shows it.
const std::pair<QString, QString> Rule{QStringLiteral("-"), QStringLiteral("-")};

// A numeric punctuation with a decimal comma, as some users' locales have.
class CommaPunct : public std::numpunct<char>
{
protected:
    // Replaces only the decimal point; digit grouping keeps the standard facet's default, which is
    // none.
    char do_decimal_point() const override { return ','; }
};

// Holds one document made from a pasted picture and the provider it was created with. Tests vary
// the metadata on that document, while its picture stays the same.
class FileInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime comes first and the settings are redirected into the temporary folder before
        // the provider and the document are created, so they start out with those settings.
        Testing::StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        QPixmap picture(64, 48);
        picture.fill(Qt::gray);
        // The wrapped controller is a real one with a 64 by 48 picture, the size that the
        // Dimensions row is expected to show.
        m_document = std::make_shared<TestDocument>(
            WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste));
        ASSERT_TRUE(m_document->real);
    }
    void TearDown() override
    {
        // Released in reverse order of creation: the document was made from the provider, so it
        // goes first.
        m_document.reset();
        m_provider.reset();
        Testing::ResetDocumentSettings();
    }

    // The dialog has no parent, so the returned pointer is its sole owner and closing the scope
    // destroys it.
    std::unique_ptr<FileInfo> Open(std::shared_ptr<IWorkspaceController> document)
    {
        return std::make_unique<FileInfo>(std::move(document), nullptr, Qt::Dialog);
    }
    // Replaces the tree of the shared document, so a later call also changes what earlier dialogs'
    // document holds.
    std::unique_ptr<FileInfo> Open(const Core::Property& info)
    {
        m_document->fileInfo = info;
        return Open(m_document);
    }
    static QTableWidget* Table(const FileInfo& dialog)
    {
        return dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    }
    // The table's rows; a row spanning both columns without items shows as Rule.
    static Rows Shown(const FileInfo& dialog)
    {
        Rows rows;
        const QTableWidget* table = Table(dialog);
        for (int row = 0; row < table->rowCount(); ++row) {
            // The span and both missing items are needed together: an ordinary row that lacks an
            // item is then still reported, with an empty text, rather than passing for a
            // separator.
            if (table->columnSpan(row, 0) == 2 && !table->item(row, 0) && !table->item(row, 1))
                rows.push_back(Rule);
            else
                rows.emplace_back(table->item(row, 0) ? table->item(row, 0)->text() : QString(),
                                  table->item(row, 1) ? table->item(row, 1)->text() : QString());
        }
        return rows;
    }
    // The rows shown for one Exif tag of that value; empty when it gives none.
    Rows ShownForExif(const std::string& tag, const std::string& value)
    {
        // The temporary dialog lives until the end of the full expression, and the rows are copies
        // of its texts, so nothing refers to the dialog afterwards.
        return Shown(*Open(MetadataTree({MetadataGroup(IImageMetadata::EXIF, {{tag, value}})})));
    }

    // Declared first and therefore destroyed last, after the document and the provider.
    QTemporaryDir m_folder;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<TestDocument> m_document;
};

TEST_F(FileInfoTest, ExifValuesAreShownWithReadableLabelsAndValues)
{
    struct Case
    {
        std::string tag;
        std::string value;
        QString label;  // empty: no row
        QString shown;
    };
    // Enumerated tags need a known number: Flash 2 gives no row, while "3 and more" counts as 3.
    // Fractions are worked out, so 28/10 becomes 2.8, 4/1 keeps a decimal as 4.0, 10/5 becomes 2 s
    // and 2/400 is reduced to 1/200 s. Text that is no number, such as "f/2" or "wide", gives no
    // row. Make, ISO and the zoom ratio pass through unchanged, so the zoom stays 1/1.
    const std::vector<Case> cases{
        {"Flash", "16", "Flash mode", "No, compulsory"},
        {"Flash", "48", "Flash mode", "No, no flash function"},
        {"Flash", "2", "", ""},
        {"Contrast", "1", "Contrast", "Soft"},
        {"Sharpness", "2", "Sharpness", "Hard"},
        {"Saturation", "1", "Saturation", "Low"},
        {"ColorSpace", "65535", "Color space", "Uncalibrated"},
        {"ResolutionUnit", "2", "Resulution unit", "inch"},
        {"Orientation", "6", "Orientation", "Rotated 270 degrees"},
        {"SceneCaptureType", "3 and more", "Scene capture", "Night scene"},
        {"SceneCaptureType", "night", "", ""},
        {"FNumber", "28/10", "F number", "2.8"},
        {"FNumber", "4/1", "F number", "4.0"},
        {"FNumber", "f/2", "", ""},
        {"ExposureTime", "10/5", "Exposure time", "2 s"},
        {"ExposureTime", "2/400", "Exposure time", "1/200 s"},
        {"FocalLength", "50/1", "Focal length", "50 mm"},
        {"Make", "Camera & <Co>", "Camera maker", "Camera & <Co>"},
        {"ISOSpeedRatings", "200", "ISO", "200"},
        {"DigitalZoomRatio", "1/1", "Digital zoom", "1/1"},
        {"GPSLatitude", "1/1", "", ""},
        // The paste has no resolution: the stored one stays, reduced.
        {"XResolution", "600/2", "X resolution", "300"},
        {"XResolution", "wide", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + c.value);
        const Rows expected = c.label.isEmpty() ? Rows() : Rows{{c.label, c.shown}};
        // Compares the whole table, so a surplus row or separator fails as well as a wrong text.
        EXPECT_EQ(ShownForExif(c.tag, c.value), expected);
    }

    // The decimal point stays a point under a locale with a decimal comma.
    const std::locale previous = std::cout.imbue(std::locale(std::locale::classic(), new CommaPunct));
    // The locale object owns the CommaPunct and deletes it. Only the standard output stream is
    // changed, for the length of this one call.
    const Rows shown = ShownForExif("FNumber", "28/10");
    // Put back before the check, so its report and all later output are formatted as before.
    std::cout.imbue(previous);
    EXPECT_EQ(shown, (Rows{{"F number", "2.8"}}));
}

TEST_F(FileInfoTest, SectionsFollowInOrderWithOneRowPerTag)
{
    // Every tag of the table once, in an order unlike the table's; a date also among the Exif tags.
    const std::vector<MetadataEntry> exif{
        {"WhiteBalance", "1"},
        {"Make", "Maker"},
        {"ExposureMode", "2"},
        {"Model", "M1"},
        {"FNumber", "8"},
        {"ISOSpeedRatings", "100"},
        {"ExposureTime", "1/250"},
        {"Flash", "0"},
        {"FocalLength", "35"},
        {"FocalLengthIn35mmFilm", "52"},
        {"LightSource", "21"},
        {"SceneCaptureType", "1"},
        {"SubjectDistanceRange", "2"},
        {"Orientation", "1"},
        {"ColorSpace", "1"},
        {"ResolutionUnit", "3"},
        {"XResolution", "72"},
        {"YResolution", "144/2"},
        {"Contrast", "0"},
        {"Saturation", "2"},
        {"Sharpness", "0"},
        {"DigitalZoomRatio", "0/1"},
        {CreateTime, "2001:01:01 00:00:00"},
        {"Make", "Second maker"},
    };
    // The file dates come before the Exif group, which brings its own creation date from 2001 and
    // a second Make. Neither appears in the expected rows: the value met first is the one shown.
    const Core::Property tree = MetadataTree(
        {MetadataGroup(IImageMetadata::BASE_INFO_FILE_TIME,
                       {{ModifyTime, "2020:02:02 10:00:00"}, {CreateTime, "2020:01:01 09:00:00"}}),
         MetadataGroup(IImageMetadata::EXIF, exif)});
    // Within the camera and image sections the rows follow a fixed order, whatever the order of
    // the tags. Values are normalised on the way: the F number 8 becomes 8.0, and 144/2 becomes
    // 72. A separator stands between two sections, with none before the first or after the last.
    const Rows expected{
        {"Date modified", LocalDate(2020, 2, 2, 10)},
        {"Date created", LocalDate(2020, 1, 1, 9)},
        Rule,
        {"Camera maker", "Maker"},
        {"Camera model", "M1"},
        {"F number", "8.0"},
        {"ISO", "100"},
        {"Exposure time", "1/250 s"},
        {"Flash mode", "No flash"},
        {"Focal length", "35 mm"},
        {"Focal length in 35mm", "52 mm"},
        {"Light source", "D65"},
        {"Scene capture", "Landscape"},
        {"Subject distance range", "Close view"},
        Rule,
        {"White balance", "Manual"},
        {"Exposure mode", "Auto bracket"},
        {"Orientation", "Normal"},
        {"Color space", "sRGB"},
        {"Resulution unit", "cm"},
        {"X resolution", "72"},
        {"Y resolution", "72"},
        {"Contrast", "Normal"},
        {"Saturation", "High"},
        {"Sharpness", "Normal"},
        {"Digital zoom", "0/1"},
    };
    // A second dialog rebuilds the tables rather than adding to them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Shown(*Open(tree)), expected);
    }

    // A group whose rows fall into a section already there adds no separator; the file dates alone start
    // the table without one.
    EXPECT_EQ(
        Shown(*Open(MetadataTree({MetadataGroup(IImageMetadata::BASE_INFO_FILE_TIME, {{CreateTime, "d1"}}),
                                  MetadataGroup(IImageMetadata::EXIF, {{ModifyTime, "d2"}})}))),
        (Rows{{"Date created", "d1"}, {"Date modified", "d2"}}));
    // Nothing known: an empty table of two columns.
    const auto empty = Open(MetadataTree({MetadataGroup(IImageMetadata::EXIF, {{"Unknown", "1"}})}));
    // An unrecognised tag adds neither a row nor a separator, yet the two columns are set up all
    // the same.
    EXPECT_EQ(Table(*empty)->rowCount(), 0);
    EXPECT_EQ(Table(*empty)->columnCount(), 2);
    // A default property has no groups at all, and the dialog must still open with an empty table.
    EXPECT_EQ(Table(*Open(Core::Property()))->rowCount(), 0);
}

TEST_F(FileInfoTest, GeneralRowsDescribeTheFileAndTheCurrentFrame)
{
    using Conf::IFormatCodecVideo;
    using Conf::IFormatFile;
    // One document state with the four general rows and the window title it must lead to.
    struct Case
    {
        const char* name;
        std::vector<MetadataEntry> entries;
        bool withoutDrawer;
        Rows general;
        QString title;
    };
    // In the first case the stored extension png wins over the name a.jpg and is shown in
    // capitals, and the frame's 64 by 48 wins over the stored 4000 by 3000. In the second, the
    // missing height is enough to make the dimensions n/a although a frame exists, and a size of 0
    // counts as unknown. Without a file name the title keeps its leading space. Without a drawer,
    // even a stored width and height give no dimensions.
    const std::vector<Case> cases{
        {"everything known; the frame's size, not the stored one",
         {{IFormatFile::TAG_FILENAME, "a.jpg"},
          {IFormatFile::TAG_FILE_EXTENSION, "png"},
          {IFormatFile::TAG_FILE_PATH, "/photos"},
          {IFormatCodecVideo::TAG_WIDTH, "4000"},
          {IFormatCodecVideo::TAG_HEIGHT, "3000"},
          {IFormatFile::TAG_FORMAT_FILE_SIZE, "2500000"}},
         false,
         {{"Location", "/photos"},
          {"File Size", Util::FormatFileSize(2500000, 1, 0, 1000)},
          {"Dimensions", QStringLiteral("64 \u00D7 48 pixels")},
          {"Format", "PNG"}},
         "a.jpg File Info"},
        {"extension from the file name; height missing; size 0",
         {{IFormatFile::TAG_FILENAME, "b.tiff"},
          {IFormatCodecVideo::TAG_WIDTH, "64"},
          {IFormatFile::TAG_FORMAT_FILE_SIZE, "0"}},
         false,
         {{"Location", "n/a"}, {"File Size", "n/a"}, {"Dimensions", "n/a"}, {"Format", "TIFF"}},
         "b.tiff File Info"},
        {"nothing known",
         {},
         false,
         {{"Location", "n/a"}, {"File Size", "n/a"}, {"Dimensions", "n/a"}, {"Format", "Format unknown"}},
         " File Info"},
        {"no editing core",
         {{IFormatFile::TAG_FILENAME, "c"},
          {IFormatCodecVideo::TAG_WIDTH, "64"},
          {IFormatCodecVideo::TAG_HEIGHT, "48"}},
         true,
         {{"Location", "n/a"}, {"File Size", "n/a"}, {"Dimensions", "n/a"}, {"Format", "Format unknown"}},
         "c File Info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, as the document is shared and would keep the flag of the case
        // before.
        m_document->withoutDrawer = c.withoutDrawer;
        const auto dialog = Open(MetadataTree({MetadataGroup(IImageMetadata::BASE_INFO_MAIN, c.entries)}));
        EXPECT_EQ(Shown(*dialog), c.general);
        EXPECT_EQ(dialog->windowTitle(), c.title);
    }

    // With further sections each one is set off by a separator.
    m_document->withoutDrawer = false;
    // Exif is passed ahead of the file dates on purpose: the sections must come out in the
    // dialog's order, dates first, and not in that of the groups.
    const auto dialog =
        Open(MetadataTree({MetadataGroup(IImageMetadata::BASE_INFO_MAIN, {}),
                           MetadataGroup(IImageMetadata::EXIF, {{"Contrast", "2"}}),
                           MetadataGroup(IImageMetadata::BASE_INFO_FILE_TIME, {{CreateTime, "d"}})}));
    const Rows shown = Shown(*dialog);
    // Four general rows, a separator, the date, a separator and the contrast make 8. It must hold
    // before the iterator is moved on by 4 below.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(Rows(shown.begin() + 4, shown.end()),
              (Rows{Rule, {"Date created", "d"}, Rule, {"Contrast", "Hard"}}));
}

TEST_F(FileInfoTest, TableIsReadOnlyAndSeparatorsAreRuled)
{
    // Gives four general rows in 0 to 3, the separator in row 4 and the camera maker in row 5; the
    // paint checks below rely on these numbers.
    const auto dialog = Open(MetadataTree({MetadataGroup(IImageMetadata::BASE_INFO_MAIN, {}),
                                           MetadataGroup(IImageMetadata::EXIF, {{"Make", "M"}})}));
    QTableWidget* table = Table(*dialog);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(table->horizontalHeader()->isVisible());
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    auto* ok = dialog->findChild<QToolButton*>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->property("styleTag").toString(), QStringLiteral("lightButton"));

    // The separator row (row 4) gets one rule, 5 pixels short of both edges at the middle; other rows none.
    const QColor line(StyleProvider::Option(StyleProvider::FileInfoGridColorLine).toString());
    // Without a valid colour from the style the pixel comparisons would have nothing to compare
    // with.
    ASSERT_TRUE(line.isValid());
    // With a width of 101 the columns run from 0 to 100, so a rule 5 pixels short of both edges
    // covers exactly 5 to 95.
    const QRect rect(0, 0, 101, 21);
    // Draws a single cell through the table's delegate into an image of its own, so neither the
    // screen nor neighbouring cells affect the pixels.
    const auto paint = [&](int row) {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(table);
        // Must follow initFrom, which fills in the whole widget's rectangle.
        option.rect = rect;
        table->itemDelegate()->paint(&painter, option, table->model()->index(row, 0));
        // Finishes painting before the image is handed back; an image must not go away while a
        // painter is still active on it.
        painter.end();
        return image;
    };
    const QImage ruled = paint(4);
    // This is (0 + 20) / 2 = 10, the row of pixels the rule is drawn on.
    const int mid = (rect.top() + rect.bottom()) / 2;
    // Columns 3 and 97 lie just outside the rule, 5 and 95 are its two ends. The point two pixels
    // higher shows that it is a thin line and not a filled band.
    EXPECT_NE(ruled.pixelColor(3, mid).rgb(), line.rgb());
    EXPECT_EQ(ruled.pixelColor(5, mid).rgb(), line.rgb());
    EXPECT_EQ(ruled.pixelColor(95, mid).rgb(), line.rgb());
    EXPECT_NE(ruled.pixelColor(97, mid).rgb(), line.rgb());
    EXPECT_NE(ruled.pixelColor(50, mid - 2).rgb(), line.rgb());
    // Row 5 is an ordinary row of the same table, painted the same way, and must come out without
    // a rule.
    const QImage plain = paint(5);
    EXPECT_NE(plain.pixelColor(50, mid).rgb(), line.rgb());
}

TEST_F(FileInfoTest, GeometryIsKeptAndLanguageChangeRetranslatesTheForm)
{
    const Core::Property tree = MetadataTree({MetadataGroup(IImageMetadata::BASE_INFO_MAIN, {})});
    QSize adjusted;
    QSize grown;
    {
        const auto dialog = Open(tree);
        // The minimum size serves below as the size that a dialog shrunk too far falls back to.
        adjusted = dialog->minimumSize();
        EXPECT_GE(adjusted.width(), 350);
        EXPECT_GE(adjusted.height(), 540);
        // Larger, and still within the screen: a size the screen cannot hold is fitted to it.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Makes sure there is room to grow, or the enlarged size would be no taller than the
        // minimum.
        ASSERT_GT(area.height(), adjusted.height());
        // The width grows by a fixed 120, the height by 80 or by what the screen leaves. With 600
        // available and a minimum of 560, it grows by only 40.
        grown = adjusted + QSize(120, std::min(80, area.height() - adjusted.height()));
        // The dialog is destroyed at the end of this block, and its size has to be stored by then
        // for the next one to open with it.
        dialog->resize(grown);
    }
    {
        const auto dialog = Open(tree);
        EXPECT_EQ(dialog->size(), grown);
        // A request below the minimum is raised to the minimum, and that raised size is what the
        // third dialog opens with.
        dialog->resize(10, 10);
        EXPECT_EQ(dialog->size(), adjusted);
    }
    const auto dialog = Open(tree);
    EXPECT_EQ(dialog->size(), adjusted);

    auto* ok = dialog->findChild<QToolButton*>(QStringLiteral("okButton"));
    auto* table = Table(*dialog);
    // Both texts are overwritten as markers: the button's must be set again by the language
    // change, while the cell's shows that the table is not filled a second time.
    ok->setText(QStringLiteral("changed"));
    table->item(0, 0)->setText(QStringLiteral("kept"));
    QEvent change(QEvent::LanguageChange);
    // Delivered directly, so the dialog has handled the change when the call returns.
    QApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("kept"));
}

// A JPEG written with Exif and opened as a document shows its file and camera data.
TEST_F(FileInfoTest, OpenedPhotoShowsItsFileAndExif)
{
    const QString path = m_folder.filePath(QStringLiteral("camera.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(path, "JPEG"));
    {
        // The block ends the metadata object's life before the file is opened as a document.
        Proc::ImageMetadata metadata;
        // Reads the saved file first, so the tags are added to what it already holds before it is
        // written back.
        metadata.ReadFromFile(path.toStdString());
        metadata.SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, "Make", "Acme");
        metadata.SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID, "FNumber", "28/10");
        metadata.SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_RUDID, "Flash", "16");
        metadata.WriteToFile(path.toStdString());
    }
    std::shared_ptr<IWorkspaceController> document =
        WorkspaceController::Create(*m_provider, path.toStdString(), std::string());
    ASSERT_TRUE(document);
    const auto dialog = Open(document);
    const Rows shown = Shown(*dialog);
    // The four general rows are read by index below; further sections may follow them.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], (std::pair<QString, QString>{"Location", QFileInfo(path).absolutePath()}));
    // The size is taken from the file after the tags were written, so it includes them.
    EXPECT_EQ(shown[1].second, Util::FormatFileSize(QFileInfo(path).size(), 1, 0, 1000));
    EXPECT_EQ(shown[2].second, QStringLiteral("40 \u00D7 30 pixels"));
    EXPECT_EQ(shown[3].second, QStringLiteral("JPEG"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("camera.jpg File Info"));
    // Looks for a row anywhere in the table, as its position depends on which other tags the file
    // carries.
    const auto has = [&](const std::pair<QString, QString>& row) {
        return std::find(shown.begin(), shown.end(), row) != shown.end();
    };
    EXPECT_TRUE(has({"Camera maker", "Acme"}));
    EXPECT_TRUE(has({"F number", "2.8"}));
    EXPECT_TRUE(has({"Flash mode", "No, compulsory"}));
}

// After Save (Ctrl+S) and Save As the dialog describes the file as it now is on disk: its name, size,
// format and dates, the dates written as the user's locale writes them.
TEST_F(FileInfoTest, SavedPhotoIsDescribedAsItIsOnDisk)
{
    // Keeps the default locale so that it can be put back at the end. The German one fixes how
    // dates are written, for the dialog and for the expected text alike.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString original = m_folder.filePath(QStringLiteral("plain.png"));
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // Stored uncompressed: the editor's own save makes it far smaller.
    ASSERT_TRUE(image.save(original, "PNG", 100));
    // Kept as a number, because the save below overwrites this same file.
    const qint64 originalSize = QFileInfo(original).size();
    std::shared_ptr<IWorkspaceController> document =
        WorkspaceController::Create(*m_provider, original.toStdString(), std::string());
    ASSERT_TRUE(document);

    // Opens a new dialog on the document and takes the file on disk as the reference, so it can be
    // called after each save with the path just written.
    const auto describes = [&](const QString& path, const QString& format) {
        SCOPED_TRACE(path.toStdString());
        const auto dialog = Open(document);
        const Rows shown = Shown(*dialog);
        const QFileInfo file(path);
        EXPECT_EQ(dialog->windowTitle(), file.fileName() + QStringLiteral(" File Info"));
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown[0].second, file.absolutePath());
        EXPECT_EQ(shown[1].second, Util::FormatFileSize(file.size(), 1, 0, 1000));
        EXPECT_EQ(shown[3].second, format);
        // Formatted from the file's own time stamp, so a date remembered from before the save
        // would not match.
        const QString modified = QLocale().toString(file.lastModified(), QLocale::ShortFormat);
        EXPECT_NE(
            std::find(shown.begin(), shown.end(), std::make_pair(QStringLiteral("Date modified"), modified)),
            shown.end())
            << modified.toStdString();
        // No value may begin with a date in the raw metadata form: "2020:01:01 09:00:00" would be
        // caught, "1/250 s" would not.
        for (const auto& row : shown)
            EXPECT_FALSE(row.second.contains(QRegularExpression(QStringLiteral("^\\d{4}:\\d\\d:\\d\\d"))))
                << row.first.toStdString() << ": " << row.second.toStdString();
    };

    EXPECT_EQ(document->SaveOverwrite(), IWorkspaceController::SAVE_WRITTEN);
    // A new QFileInfo reads the size afresh, where an existing one may hold a cached value. The
    // size must have changed, or the next check could not tell the new size from the old.
    ASSERT_NE(QFileInfo(original).size(), originalSize);
    describes(original, QStringLiteral("PNG"));

    // Only the path is set. The document was opened from a PNG, so the JPEG expected below shows
    // that the dialog follows the newly written file.
    IWorkspaceController::SaveSettings settings;
    settings.path = m_folder.filePath(QStringLiteral("export.jpg"));
    EXPECT_EQ(document->Save(settings), IWorkspaceController::SAVE_WRITTEN);
    describes(settings.path, QStringLiteral("JPEG"));
    QLocale::setDefault(previous);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
