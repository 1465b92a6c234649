/*
 * Tests which files the format helper accepts, which patterns it offers to file dialogs and how it
 * maintains lists of encoding settings. The file tests use a temporary folder with real pictures,
 * misnamed ones and plain text, and ask the same function with and without a look at the disk. The
 * filter tests mostly take the patterns back out of the dialog string, so they do not depend on
 * its wording. The settings tests tell kept entries from copied or replaced ones by comparing
 * pointers and quality values.
 */
#include <ImageQt/Format/FormatHelperQt.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace {

// The patterns between the parentheses of a one-entry filter.
QStringList PatternsOfFilter(const QString& filter)
{
    // "JPEG (*.jpg *.jpeg)" yields the two patterns between the parentheses. The expression is
    // anchored at both ends and allows one pair of parentheses, so a filter with several entries
    // does not match.
    const QRegularExpressionMatch match = QRegularExpression(R"(^[^()]+ \(([^()]*)\)$)").match(filter);
    EXPECT_TRUE(match.hasMatch()) << filter.toStdString();
    // Empty parentheses give an empty list instead of a list with one empty string.
    return match.captured(1).split(' ', Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------------------------------------------
// Which files open

class CanOpenFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the tests can count on
        // the files being there.
        ASSERT_TRUE(m_folder.isValid());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(Path("photo.png"), "PNG"));
        ASSERT_TRUE(image.save(Path("photo.JPG"), "JPEG"));
        // A png under a jpeg name: the content decides.
        ASSERT_TRUE(image.save(Path("renamed.jpeg"), "PNG"));
        // Raw and project files get arbitrary content, because for them the extension is expected
        // to be enough.
        Write("camera.CR2", "no decoder reads this here");
        Write("edit.glimmora", "project");
        // The counterpart to the raw file: here the name promises a picture but the content is not
        // one.
        Write("notes.jpg", "just some text, not a picture");
        Write("notes.txt", "just some text");
        // A folder with a picture's name, to show that existing under that name is not enough.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder.png"));
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // The assertion needs a function returning void and leaves only this helper, not its caller.
    // The content reaches the disk when the QFile is closed at the end of the scope.
    void Write(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Removes the folder with its files when the fixture is destroyed, so each test starts with a
    // fresh one.
    QTemporaryDir m_folder;
};

TEST_F(CanOpenFileTest, ExistingFilesOpenByExtensionAndContent)
{
    // The pairs to compare are "camera.CR2" with "notes.jpg", both text inside, and "camera.CR2"
    // with "missing.cr2", where only the first file exists.
    const struct
    {
        const char* name;
        bool opens;
    } cases[] = {
        {"photo.png", true},     {"photo.JPG", true},    {"renamed.jpeg", true}, {"camera.CR2", true},
        {"edit.glimmora", true}, {"notes.jpg", false},   {"notes.txt", false},   {"missing.png", false},
        {"folder.png", false},   {"missing.cr2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With true the file itself is examined; the next test passes false and gets an answer
        // from the name alone.
        EXPECT_EQ(FormatHelperQt::CanOpenFile(Path(c.name), true), c.opens);
    }
}

TEST_F(CanOpenFileTest, NamesAloneAreJudgedByExtension)
{
    // None of these files exists. Case does not matter, as "scan.TIFF" shows, and a name made up
    // only of ".png" is refused.
    const struct
    {
        QString name;
        bool opens;
    } cases[] = {
        {"holiday.jpg", true},  {"scan.TIFF", true}, {"raw.nef", true}, {"notes.txt", false},
        {"noextension", false}, {"", false},         {".png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FormatHelperQt::CanOpenFile(c.name, false), c.opens);
    }
    // A missing file is judged by name only when it is not looked for.
    EXPECT_TRUE(FormatHelperQt::CanOpenFile(Path("missing.png"), false));
}

// ---------------------------------------------------------------------------------------------------
// Filters and extension lists

TEST(FormatHelperQtTest, OpenFilterListsReadableFormatsAndTheProjectOnRequest)
{
    // Both runs expect the same picture patterns, so asking for the project must add to the list
    // without displacing anything.
    for (bool includeProject : {false, true}) {
        SCOPED_TRACE(includeProject);
        QStringList patterns =
            PatternsOfFilter(FormatHelperQt::GetExtFilterForOpenImagesDialog(includeProject));
        for (const char* pattern :
             {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.tif", "*.tiff", "*.gif", "*.cr2", "*.nef"})
            EXPECT_TRUE(patterns.contains(pattern)) << pattern;
        EXPECT_EQ(patterns.contains("*.glimmora"), includeProject);
        // removeDuplicates returns how many entries it removed, so 0 means that no pattern is
        // listed twice. It changes the list and therefore comes last.
        EXPECT_EQ(patterns.removeDuplicates(), 0);
    }
}

TEST(FormatHelperQtTest, SaveFilterListsWritableFormatsOnly)
{
    const QStringList patterns = PatternsOfFilter(FormatHelperQt::GetExtFilterForSaveDialog());
    for (const char* pattern : {"*.jpg", "*.png", "*.bmp", "*.tif", "*.glimmora"})
        EXPECT_TRUE(patterns.contains(pattern)) << pattern;
    // Formats that can be opened but not saved must stay out; "*.gif" and "*.cr2" are expected in
    // the open filter above.
    for (const char* pattern : {"*.gif", "*.cr2", "*.dng"})
        EXPECT_FALSE(patterns.contains(pattern)) << pattern;
}

TEST(FormatHelperQtTest, ExtensionFilterNamesTheFormat)
{
    // The selection extension gives the same text with either flag, unlike jpeg below.
    EXPECT_EQ(FormatHelperQt::GetExtFilterForExtension(FormatHelper::SELECTION_EXTENTION, false),
              "GLIMSEL (*.glimsel)");
    EXPECT_EQ(FormatHelperQt::GetExtFilterForExtension(FormatHelper::SELECTION_EXTENTION, true),
              "GLIMSEL (*.glimsel)");
    // With true only the extension passed in is listed, with false all extensions of its format. A
    // leading dot and upper case are accepted: ".JPEG" becomes "*.jpeg".
    EXPECT_EQ(FormatHelperQt::GetExtFilterForExtension(".JPEG", true), "JPEG (*.jpeg)");
    EXPECT_EQ(FormatHelperQt::GetExtFilterForExtension("jpeg", false), "JPEG (*.jpg *.jpeg *.jpe *.jfif)");
    EXPECT_EQ(FormatHelperQt::GetExtFilterForExtension("", false), "");
}

TEST(FormatHelperQtTest, GroupsGiveTheirPatternsWithTheSeparator)
{
    EXPECT_EQ(FormatHelperQt::GetSupportedFormatExtensionsForGroup(FormatHelper::FORMAT_PROJECT, ";"),
              "*.glimmora");
    EXPECT_EQ(FormatHelperQt::GetSupportedFormatExtensionsForGroup("jpeg", ";"), "*.jpg;*.jpeg;*.jpe;*.jfif");
    EXPECT_EQ(FormatHelperQt::GetSupportedFormatExtensionsForGroup("no such group", ";"), "");

    // nameFiltersFromString splits at spaces when the text has no semicolon, which is why the
    // group is asked for with a space as separator.
    const QStringList all = QDir::nameFiltersFromString(
        FormatHelperQt::GetSupportedFormatExtensionsForGroup(FormatHelperQt::GROUP_ALL_IMAGES, " "));
    // Comparing the lists also compares their order, so the group and the open dialog have to list
    // the patterns alike.
    EXPECT_EQ(all, PatternsOfFilter(FormatHelperQt::GetExtFilterForOpenImagesDialog(false)));
    EXPECT_FALSE(all.contains("*.glimmora"));
}

TEST(FormatHelperQtTest, TransparencyFormatsAreTheSavableOnesThatKeepIt)
{
    const QStringList names = FormatHelperQt::GetSupportsTransparencyFormats().split(", ");
    EXPECT_TRUE(names.contains("PNG"));
    EXPECT_TRUE(names.contains("TIFF"));
    // Being savable is not enough and neither is being readable: JPEG, BMP and the project are in
    // the save filter, GIF is in the open filter, and none may be listed.
    for (const char* name : {"JPEG", "BMP", "GIF", "GLIMMORA"})
        EXPECT_FALSE(names.contains(name)) << name;
}

// ---------------------------------------------------------------------------------------------------
// Encoding settings lists

int JpegQuality(const SP<IFormatSettings>& settings)
{
    const auto* jpeg = dynamic_cast<const JpegFormatSettings*>(settings.get());
    EXPECT_NE(jpeg, nullptr);
    // EXPECT_NE only records the failure and goes on, so -1 is returned instead of following a
    // null pointer.
    return jpeg != nullptr ? jpeg->GetQuality() : -1;
}

TEST(FormatHelperQtTest, SaveSettingsAddTheFormatsDefaultsOnlyWhenMissing)
{
    const IFormatSettings::List forJpeg = FormatHelperQt::SetSaveSettings("JPG", {});
    ASSERT_EQ(forJpeg.size(), 1u);
    EXPECT_EQ(JpegQuality(forJpeg[0]), JpegFormatSettings::DEFAULT_QUALITY);

    const SP<IFormatSettings> chosen(new JpegFormatSettings(12));
    const SP<IFormatSettings> tiff(new TiffFormatSettings());
    // The JPEG entry with quality 12 must keep the defaults from being added. The null entry is
    // dropped, and the other two stay the same objects in the same order.
    const IFormatSettings::List kept = FormatHelperQt::SetSaveSettings("jpeg", {tiff, chosen, nullptr});
    EXPECT_EQ(kept, (IFormatSettings::List{tiff, chosen}));

    // Nothing is added for png, so an empty list stays empty.
    EXPECT_TRUE(FormatHelperQt::SetSaveSettings("png", {}).empty());
    // Settings of another format do not count as present: the JPEG entry stays at index 0 and the
    // TIFF defaults follow at index 1.
    const IFormatSettings::List forTiff = FormatHelperQt::SetSaveSettings(".tif", {chosen});
    ASSERT_EQ(forTiff.size(), 2u);
    EXPECT_EQ(forTiff[1]->GetClassId(), TiffFormatSettings::CLASS_ID);
}

TEST(FormatHelperQtTest, FormatSettingsReplaceEarlierOnesOfTheirFormat)
{
    const SP<IFormatSettings> tiff(new TiffFormatSettings());
    // Two JPEG entries surround the TIFF one, so the call has to remove both, not just the first
    // it finds. The result is TIFF followed by JPEG with quality 20.
    IFormatSettings::List list{SP<IFormatSettings>(new JpegFormatSettings(3)), tiff,
                               SP<IFormatSettings>(new JpegFormatSettings(5))};
    const SP<IFormatSettings> chosen(new JpegFormatSettings(20));

    FormatHelperQt::SetFormatSettingForFormat(list, chosen, FormatHelper::FORMAT_JPEG);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], tiff);
    EXPECT_EQ(JpegQuality(list[1]), 20);

    // The list keeps its own copy: later edits go in with the next call.
    dynamic_cast<JpegFormatSettings&>(*chosen).SetQuality(30);
    EXPECT_EQ(JpegQuality(list[1]), 20);
    // Replaces the copy made by the first call, so the size stays 2 while the quality goes from 20
    // to 30.
    FormatHelperQt::SetFormatSettingForFormat(list, chosen, FormatHelper::FORMAT_JPEG);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(JpegQuality(list[1]), 30);

    // A null setting only removes: the TIFF entry goes and the JPEG one is left alone.
    FormatHelperQt::SetFormatSettingForFormat(list, nullptr, FormatHelper::FORMAT_TIFF);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetClassId(), JpegFormatSettings::CLASS_ID);
}

TEST(FormatHelperQtTest, SaveOptionsDefaultIsACopyOfTheListsEntryOrTheDefaults)
{
    const IFormatSettings::List list{SP<IFormatSettings>(new JpegFormatSettings(7))};

    const IFormatSettings::List jpeg = FormatHelperQt::GetSaveOptionsDefault(FormatHelper::FORMAT_JPEG, list);
    ASSERT_EQ(jpeg.size(), 1u);
    // A different object with the same quality of 7 shows that the entry was copied, so edits to
    // the result cannot reach the list.
    EXPECT_NE(jpeg[0], list[0]);
    EXPECT_EQ(JpegQuality(jpeg[0]), 7);

    // The list holds no TIFF entry, so the format's defaults are returned, recognised by their
    // PackBits compression.
    const IFormatSettings::List tiff = FormatHelperQt::GetSaveOptionsDefault(FormatHelper::FORMAT_TIFF, list);
    ASSERT_EQ(tiff.size(), 1u);
    const auto* tiffSettings = dynamic_cast<const TiffFormatSettings*>(tiff[0].get());
    ASSERT_NE(tiffSettings, nullptr);
    EXPECT_EQ(tiffSettings->GetCompressionAlgorithm(),
              Settings::SaveOptions::Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS);

    // For png there is neither an entry in the list nor a default to fall back on.
    EXPECT_TRUE(FormatHelperQt::GetSaveOptionsDefault(FormatHelper::FORMAT_PNG, list).empty());
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
