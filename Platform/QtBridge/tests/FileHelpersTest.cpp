/*
 * Checks the file helpers against real folders: free space, whether a folder can take saved files,
 * removal of files, and the URLs and fallbacks used to show files in a file manager. The disk
 * tests share a fixture with a temporary folder of their own, which goes with the test. The path
 * check runs over a table of cases whose folders are built when the test runs. The last test
 * changes process-wide state, the bus address and the handler of file URLs, and must undo both
 * before it ends.
 */
#include <QtBridge/Files/FileHelpers.h>

#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <ostream>

namespace Zelbor {
namespace Util {
namespace {

ioPath PathOf(const QString& text)
{
    return ioPath().innerFrom(text);
}

// True only if all four bytes were taken. The file is closed on return, so callers find it
// complete on the disk.
bool WriteFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("data") == 4;
}

// gtest makes a new fixture for each test, so no test sees files left by another.
class FileHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FileHelpersTest, DiskSpaceIsKnownForExistingFoldersOnly)
{
    EXPECT_GT(GetAvailableDiskSpace(PathOf(m_dir.path())), 0);
    // A missing folder and an empty path both answer below zero, which no amount of free space can
    // be mistaken for.
    EXPECT_LT(GetAvailableDiskSpace(PathOf(Path(QStringLiteral("missing/folder")))), 0);
    EXPECT_LT(GetAvailableDiskSpace(ioPath()), 0);
}

// The folder is a function because the temporary root is known only once the fixture exists. The
// name also ends up in the test's name, so it may hold no blanks.
struct PathCase
{
    const char* name;
    std::function<QString(const QString& root)> folder;  // made inside the temporary folder
    bool valid;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c)
{
    return out << c.name;
}

// Adds the parameter to the fixture for TEST_P. A TEST_F on the same class has no parameter and
// must not call GetParam.
class IsThisPathValidTest : public FileHelpersTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(IsThisPathValidTest, TellsWhetherFilesCanBeSavedThere)
{
    const QString folder = GetParam().folder(m_dir.path());
    // Starts filled, so that a valid folder is seen to clear it.
    QString error = QStringLiteral("untouched");
    EXPECT_EQ(IsThisPathValid(folder, &error), GetParam().valid) << folder.toStdString();
    EXPECT_EQ(error.isEmpty(), GetParam().valid) << error.toStdString();
    // The error text is optional: a null pointer must give the same verdict.
    EXPECT_EQ(IsThisPathValid(folder, nullptr), GetParam().valid);
}

// A folder still to be made counts as valid, while a relative path or one of blanks only does not.
// The two cases with a file in the way differ in depth: the file is the folder itself, or one of
// its parents.
INSTANTIATE_TEST_SUITE_P(
    Folders, IsThisPathValidTest,
    ::testing::Values(
        PathCase{"WritableFolder", [](const QString& root) { return root; }, true},
        PathCase{"TrailingSeparator", [](const QString& root) { return root + QStringLiteral("/"); }, true},
        PathCase{"FolderStillToMake",
                 [](const QString& root) { return root + QStringLiteral("/new/deeper"); }, true},
        PathCase{"FileInPlaceOfFolder",
                 [](const QString& root) {
                     const QString file = root + QStringLiteral("/picture.jpg");
                     return WriteFile(file) ? file : QString();
                 },
                 false},
        PathCase{"FolderBelowAFile",
                 [](const QString& root) {
                     const QString file = root + QStringLiteral("/picture.jpg");
                     return WriteFile(file) ? file + QStringLiteral("/sub") : QString();
                 },
                 false},
        // Nothing can be made here, not even by the superuser.
        PathCase{"UnwritablePlace", [](const QString&) { return QStringLiteral("/proc/glimmora-save"); },
                 false},
        PathCase{"RelativePath", [](const QString&) { return QStringLiteral("pictures/saved"); }, false},
        PathCase{"Empty", [](const QString&) { return QStringLiteral("  "); }, false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(IsThisPathValidTest, CheckingCreatesNothing)
{
    const QString folder = Path(QStringLiteral("new/deeper"));
    // Neither "new" nor "deeper" exists, so a check that tried the path by making it would leave
    // "new" behind.
    ASSERT_TRUE(IsThisPathValid(folder, nullptr));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("new"))));
    // Hidden entries are listed too, so a probe file with a leading dot would also be noticed.
    EXPECT_TRUE(
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(FileHelpersTest, RemoveFileRemovesFilesOnly)
{
    const QString file = Path(QStringLiteral("preview.tmp"));
    ASSERT_TRUE(WriteFile(file));
    EXPECT_TRUE(RemoveFile(PathOf(file)));
    EXPECT_FALSE(QFileInfo::exists(file));

    // The file is already gone, and removing nothing is reported as a failure.
    EXPECT_FALSE(RemoveFile(PathOf(file)));

    const QString folder = Path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is empty, so a plain directory removal would succeed; it must be refused all the
    // same.
    EXPECT_FALSE(RemoveFile(PathOf(folder)));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(FileManagerItemUrlsTest, NamesAndFullPathsBecomeEncodedFileUrls)
{
    // Five items give four URLs. Relative names are joined to the folder, the absolute one keeps
    // its own place, "sub/.." is folded away and the empty one is dropped. A raw "#" would begin a
    // URL fragment and a raw "%" an escape, so they become %23 and %25.
    const std::vector<ioPath> items = {"a b#1.png", u8"Фото.jpg", "/elsewhere/c%d.tif", "sub/../e.png", ""};
    EXPECT_EQ(FileManagerItemUrls("/home/user/Pictures", items),
              (QStringList{QStringLiteral("file:///home/user/Pictures/a%20b%231.png"),
                           QStringLiteral("file:///home/user/Pictures/%D0%A4%D0%BE%D1%82%D0%BE.jpg"),
                           QStringLiteral("file:///elsewhere/c%25d.tif"),
                           QStringLiteral("file:///home/user/Pictures/e.png")}));
    EXPECT_TRUE(FileManagerItemUrls("/home/user", {}).isEmpty());
}

// Takes the URLs the desktop services would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Called by its name through the meta-object, so it must stay a slot and keep the name given
    // to setUrlHandler.
    void OnOpen(const QUrl& url) { urls << url; }
};

TEST(ExploreFileTest, WithoutFileManagerTheFolderIsOpenedOrTheFailureReported)
{
    // A session bus in use could reach a real file manager.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is configured";
    // The offscreen platform has no handler for folders of its own.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "the platform could open folders";
    // No bus answers at this address, so the calls below must manage without a file manager.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimmora-test-bus");

    QStringList failed;
    const ExploreFailed record = [&failed](const QString& folder) { failed << folder; };
    UrlCatcher catcher;
    // The handler is process-wide and points at a local object: it has to be unset before the
    // catcher goes.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "OnOpen");
    ExploreFile("/home/user/Pictures", {"/home/user/Pictures/a.png"}, record);
    // Given a file alone, its parent folder is what gets opened.
    ExploreFile("/home/user/Documents/b.png", record);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures")),
                                         QUrl::fromLocalFile(QStringLiteral("/home/user/Documents"))}));
    EXPECT_TRUE(failed.isEmpty());

    // Nothing takes the folder: the caller hears which one.
    ExploreFile("/home/user/Documents/b.png", record);
    ExploreFile("/home/user/Pictures", {}, record);
    // Without a callback the failure has nowhere to go, so three failing calls leave two entries
    // in the list.
    ExploreFile("/home/user/Pictures", {"a.png"});
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(failed,
              (QStringList{QStringLiteral("/home/user/Documents"), QStringLiteral("/home/user/Pictures")}));
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor

#include "FileHelpersTest.moc"
