/*
 * Checks the helpers that choose the temporary working folder, measure free space, keep the recent
 * projects list, pick save folders, tell removable drives and stamp file dates. Most tests share a
 * fixture that gives each of them its own edition, home and scratch folder, and the expected paths
 * are built from those. The application's settings and the source of free-space figures outlive a
 * single test, so the fixture puts both back afterwards.
 */
#include "PathsTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::EditionScope;
using Testing::TestApplication;

App::ISettingsManager& Settings()
{
    return *TestApplication().GetSettingsManager();
}

std::string DefaultTempFolder()
{
    return TestApplication().GetApplicationTemporaryFilesDir().toStdString();
}

// Joins the organization and product id that EditionScope writes with the leading 3 of its product
// version 3.1.4, so it has to change together with that edition.
const std::string WORKING_FOLDER_NAME = "Zelbor_glimmora_3";

class PathsTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a scratch folder
    // that could not be created.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // Runs before the fixture's members are destroyed, so the edition and the home folder are
    // still in place. The free-space source must go as well: tests install lambdas that refer to
    // their own local variables, which no longer exist by now.
    void TearDown() override
    {
        Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, std::string());
        Settings().SetString(RecentKey(), std::string());
        SetAvailableDiskSpaceSource(nullptr);
    }

    static std::string RecentKey()
    {
        return RudidUtil::Settings::Name(DovizIded::Settings::RECENT_PROJECTS, DovizIded::Settings::FILES,
                                         std::string());
    }

    // The file is left empty and closed when the QFile goes out of scope. A failed open is
    // reported, yet the path is still returned, because gtest's fatal assertions cannot be used in
    // a function that returns a value.
    QString Touch(const QString& name) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    EditionScope m_edition;
    Testing::HomeScope m_home;
    QTemporaryDir m_folder;
};

TEST(AddLastSeparatorTest, EndsWithExactlyOneSeparator)
{
    // The third pair guards against doubling: a path that already ends in a separator comes back
    // unchanged. The empty path becomes the root.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QStringLiteral("/")},
        {QStringLiteral("/a/b"), QStringLiteral("/a/b/")},
        {QStringLiteral("/a/b/"), QStringLiteral("/a/b/")},
        {QStringLiteral("relative"), QStringLiteral("relative/")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddLastSeparator(c.first), c.second) << c.first.toStdString();
}

TEST_F(PathsTest, WithNothingStoredTheDefaultFolderIsUsedAsItIs)
{
    const std::string folder = DefaultTempFolder();
    EXPECT_EQ(GetTempDirPath(false), folder);
    // Asking for the product folder changes nothing while the default folder is in use, and the
    // next check shows that none was created on disk either.
    EXPECT_EQ(GetTempDirPath(true), folder);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder) + "/" +
                                   QString::fromStdString(WORKING_FOLDER_NAME)));
    EXPECT_TRUE(IsDefaultTempDirPath(folder));
    EXPECT_TRUE(IsDefaultTempDirPath(folder + "/"));
    EXPECT_FALSE(IsDefaultTempDirPath(m_folder.path().toStdString()));
}

TEST_F(PathsTest, AChosenFolderGetsTheProductFolderCreatedInside)
{
    // This folder does not exist yet, so the call with true has to create it as well as the
    // product folder inside it.
    const QString chosen = m_folder.filePath(QStringLiteral("t"));
    Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, chosen.toStdString());
    const std::string expected = chosen.toStdString() + "/" + WORKING_FOLDER_NAME + "/";
    // With false the stored text comes back as it is, without a separator at the end; with true
    // the result ends in one.
    EXPECT_EQ(GetTempDirPath(false), chosen.toStdString());
    EXPECT_EQ(GetTempDirPath(true), expected);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(expected)).isDir());
    EXPECT_EQ(AddTempDirPathProductIdSuffix(chosen + "/").toStdString(), expected);
}

TEST_F(PathsTest, TheDefaultFolderWithASeparatorGetsNoProductFolder)
{
    // The added separator makes the stored text differ from the default folder's own, yet it must
    // still be recognised as the default and returned unchanged.
    const std::string stored = DefaultTempFolder() + "/";
    Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, stored);
    EXPECT_EQ(GetTempDirPath(true), stored);
    EXPECT_EQ(AddTempDirPathProductIdSuffix(QString::fromStdString(stored)).toStdString(), stored);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(stored + WORKING_FOLDER_NAME)));
}

TEST_F(PathsTest, TheWorkingFolderNeedsMoreThanOneGibibyteFree)
{
    const QString chosen = m_folder.filePath(QStringLiteral("space"));
    Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, chosen.toStdString());
    // The limit is exclusive: 1073741824 bytes, exactly 1 GiB, is refused and one byte more
    // passes. The last case is 2 to the power of 40, whose low 32 bits are all zero, so a size cut
    // to 32 bits anywhere on the way would be refused.
    const std::vector<std::pair<std::int64_t, bool>> cases = {
        {1073741824, false}, {1073741825, true}, {0, false}, {-1, false}, {std::int64_t(1) << 40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string asked;
        // The lambda refers to this round's variables, so each round installs a new one before
        // anything asks for the space.
        SetAvailableDiskSpaceSource([&](const ioPath& folder) {
            asked = folder.utf8string();
            return c.first;
        });
        if (c.second) {
            EXPECT_NO_THROW(CheckTempDirPath());
        } else {
            const auto e = Testing::CatchAs<DovizIded::DovizIdedException>([] { CheckTempDirPath(); });
            const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(e);
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(*code, DovizIded::TempFolderErrorWithDialog);
            EXPECT_EQ(boost::get_error_info<TagDescription>(e), nullptr);
        }
        // The space is asked for the product folder inside the chosen one, whether the check
        // passes or throws.
        EXPECT_EQ(asked, chosen.toStdString() + "/" + WORKING_FOLDER_NAME + "/");
    }
}

TEST_F(PathsTest, FreeSpaceComesFromTheSetSourceElseFromTheVolume)
{
    const ioPath folder(m_folder.path().toStdString());
    std::string asked;
    SetAvailableDiskSpaceSource([&](const ioPath& path) {
        asked = path.utf8string();
        // A negative figure from the source must come through as it is, not be replaced by a
        // reading of the volume.
        return std::int64_t(-1);
    });
    EXPECT_EQ(GetAvailableDiskSpace(folder), -1);
    EXPECT_EQ(asked, folder.utf8string());

    // A null source brings back the reading of the real volume, where a folder that does not exist
    // yields a negative number.
    SetAvailableDiskSpaceSource(nullptr);
    EXPECT_GT(GetAvailableDiskSpace(folder), 0);
    EXPECT_LT(GetAvailableDiskSpace(ioPath(m_folder.filePath(QStringLiteral("missing")).toStdString())), 0);
}

TEST_F(PathsTest, RecentProjectsAreNewestFirstUniqueOpenableAndAtMostFive)
{
    std::vector<QString> projects;
    // Seven files are two more than the list holds, so the oldest entries have to drop out.
    for (int i = 0; i < 7; ++i)
        projects.push_back(Touch(QStringLiteral("p%1.glimmora").arg(i)));
    const auto stored = [] {
        return QString::fromStdString(Settings().GetString(RecentKey(), std::string()));
    };
    const auto joined = [&](std::initializer_list<int> indices) {
        QStringList list;
        for (int index : indices)
            list.append(projects[index]);
        return list.join(';');
    };

    AddSaveProjectFileName(projects[0]);
    AddSaveProjectFileName(projects[1]);
    // Adding a stored project again moves it to the front instead of repeating it: 1, 0 becomes 0,
    // 1.
    AddSaveProjectFileName(projects[0]);
    EXPECT_EQ(stored(), joined({0, 1}));

    // After these five additions projects 0 and 1 have fallen off the end.
    for (int i = 2; i < 7; ++i)
        AddSaveProjectFileName(projects[i]);
    EXPECT_EQ(stored(), joined({6, 5, 4, 3, 2}));

    // A project that cannot be opened is never stored; one that went away vanishes at the next addition.
    AddSaveProjectFileName(m_folder.filePath(QStringLiteral("missing.glimmora")));
    EXPECT_EQ(stored(), joined({6, 5, 4, 3, 2}));
    ASSERT_TRUE(QFile::remove(projects[4]));
    AddSaveProjectFileName(projects[1]);
    // Project 4 leaves the list because its file is gone, which makes room for 1 without pushing
    // out 2.
    EXPECT_EQ(stored(), joined({1, 6, 5, 3, 2}));
}

TEST_F(PathsTest, DefaultSaveFoldersLieInThePicturesFolder)
{
    const QString pictures = m_home.Path() + "/Pictures";
    EXPECT_EQ(GetStandardWritablePath(QStandardPaths::PicturesLocation), pictures);
    // A bare file name has no folder of its own, so the edition's folder under the pictures is
    // proposed; a name with a path keeps its own folder.
    EXPECT_EQ(GetDefaultSaveFolder(QStringLiteral("bare.jpg")), pictures + "/" + EditionScope::BASE_TITLE);
    EXPECT_EQ(GetDefaultSaveFolder(QStringLiteral("/a/b/photo.jpg")), QStringLiteral("/a/b"));
    EXPECT_EQ(GetDefaultSaveProjectFolder(), pictures + "/" + EditionScope::BASE_TITLE + "/projects");
    // The folders are only named; asking for them creates nothing.
    EXPECT_FALSE(QFileInfo::exists(pictures + "/" + EditionScope::BASE_TITLE));
}

TEST_F(PathsTest, AWritableFolderThatIsALinkIsResolved)
{
    const QString target = m_folder.filePath(QStringLiteral("real-pictures"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The link can be made because the fresh home folder has no Pictures entry yet.
    ASSERT_TRUE(QFile::link(target, m_home.Path() + "/Pictures"));
    EXPECT_EQ(GetStandardWritablePath(QStandardPaths::PicturesLocation), target);
}

TEST_F(PathsTest, LocalFoldersAreNotRemovable)
{
    // The second path has neither its file nor its parent folders, and must still count as not
    // removable.
    const std::vector<ioPath> paths = {
        ioPath(Touch(QStringLiteral("local.jpg")).toStdString()),
        ioPath(m_folder.filePath(QStringLiteral("not/yet/there.jpg")).toStdString())};
    EXPECT_TRUE(GetRemovable(paths).empty());
    EXPECT_FALSE(IsRemovable(m_folder.path()));
}

TEST_F(PathsTest, FileDatesAreSetWhereTheFileSystemAllows)
{
    const QString path = Touch(QStringLiteral("dated.jpg"));
    const QDateTime time(QDate(2020, 5, 17), QTime(10, 30, 0));
    EXPECT_TRUE(SetFileDateTimeCreate(ioPath(path.toStdString()), time));
    // The modification time is what is read back. The chosen time has no fraction of a second, so
    // a file system with coarse time stamps can still return it exactly.
    EXPECT_EQ(QFileInfo(path).lastModified(), time);
    EXPECT_FALSE(
        SetFileDateTimeCreate(ioPath(m_folder.filePath(QStringLiteral("missing")).toStdString()), time));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
