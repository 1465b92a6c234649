/*
 * Checks the paths against a real application object whose edition file is written for the test.
 * The fixture redirects the data folder first, then a test builds a RunningApplication of the
 * version it needs and compares the results with that application's own location. The application
 * is local to the test body, so it is gone before the fixture restores the environment.
 */
#include <PathHelper/ResourcePaths.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>

#include <BaseRuntime/Exceptions/CoreException.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace {

// Points the user's data folder at a fresh temporary folder while it lives.
class ScopedDataFolder
{
public:
    // Both members are initialised before the body runs, so the old value is read before the
    // variable is overwritten.
    ScopedDataFolder() : m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_folder.path().toUtf8());
    }
    // Runs before m_folder deletes its directory, so the variable does not point at a removed
    // folder. A variable that was unset comes back empty, which the XDG standard treats alike.
    ~ScopedDataFolder() { qputenv("XDG_DATA_HOME", m_previous); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// An application object of the given product version.
class RunningApplication
{
public:
    explicit RunningApplication(const char* version)
    {
        m_application = std::make_unique<App::Application>(s_argc, s_argv);
        const QString ini = m_editions.filePath(QStringLiteral("edition.ini"));
        QFile file(ini);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The names are the same for every version, so two applications share one location and
        // differ only in the version line.
        file.write(
            "GetOrganizationName=Zelbor\nGetProductName=PathHelperTests\n"
            "GetApplicationName=PathHelperTests\nGetProductVersion=");
        file.write(version);
        file.write("\n");
        // Closing flushes the buffered text, so the manager finds a complete file.
        file.close();
        m_application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(ini.toStdString())), true);
    }

    // The application-local data location the paths are built on.
    QString Location() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }

private:
    // Qt keeps the reference to argc and the argv pointer while the application lives, so these
    // must outlive it.
    static inline int s_argc = 1;
    static inline char s_name[] = "PathHelperTests";
    static inline char* s_argv[] = {s_name, nullptr};

    // Declared before the application, so the folder with the edition file is removed only after
    // the application is destroyed.
    QTemporaryDir m_editions;
    std::unique_ptr<App::Application> m_application;
};

class ResourcePathsTest : public ::testing::Test
{
protected:
    ScopedDataFolder m_data;
};

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// No RunningApplication is built here, so the instance pointer is null and the version lookup
// throws.
TEST_F(ResourcePathsTest, WithoutARunningApplicationThereIsNoVersionToNameTheFolder)
{
    EXPECT_THROW(GetResourcePath("x"), Core::CoreException);
}

TEST_F(ResourcePathsTest, FoldersLieUnderTheProductVersion)
{
    const RunningApplication application("2.5.1");
    const QString L = application.Location();
    // Both sides of the comparisons below use this location, so an empty one would still match;
    // this rules that out.
    ASSERT_TRUE(L.startsWith(QDir::rootPath()));

    struct Case
    {
        DownloadableResourcesPathId id;
        const char* folder;
    };
    for (const Case& c : {Case{AdButton, "ad_button"}, Case{Backgrounds, "backgrounds"},
                          Case{Configs, "configs"}, Case{Libraries, "libraries"}}) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(GetDownloadableResourcesPath(c.id), Utf8(L + "/2/resources/") + c.folder);
    }
    EXPECT_EQ(GetDownloadableResourcesPath(std::string()), Utf8(L + "/2/resources"));
    EXPECT_EQ(GetDownloadableResourcesPath("libraries/model.dat"),
              Utf8(L + "/2/resources/libraries/model.dat"));
    // An empty name keeps the trailing "/" here, while the resources path above has none.
    EXPECT_EQ(GetResourcePath(std::string()).utf8string(), Utf8(L + "/2/"));
    EXPECT_EQ(GetResourcePath("a/b").utf8string(), Utf8(L + "/2/a/b"));
}

TEST_F(ResourcePathsTest, OnlyTheVersionFolderIsCreated)
{
    const RunningApplication application("2");
    const QString version = application.Location() + QStringLiteral("/2");
    // Without this check, a folder left from earlier would make the next expectations prove
    // nothing.
    ASSERT_FALSE(QFileInfo::exists(version));

    GetDownloadableResourcesPath(Configs);
    EXPECT_TRUE(QFileInfo(version).isDir());
    EXPECT_FALSE(QFileInfo::exists(version + QStringLiteral("/resources")));

    // A later call finds the folder and leaves what it holds alone.
    QFile marker(version + QStringLiteral("/marker"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    GetResourcePath("resources");
    EXPECT_TRUE(marker.exists());
}

// Qt allows one application object at a time, so each version lives in its own block. The equal
// locations show that the paths differ by version alone: "3.0.1" gives "/3/".
TEST_F(ResourcePathsTest, TwoVersionsKeepSeparateFolders)
{
    std::string first;
    std::string second;
    QString location;
    {
        const RunningApplication application("2");
        first = GetDownloadableResourcesPath(Libraries);
        location = application.Location();
    }
    {
        const RunningApplication application("3.0.1");
        second = GetDownloadableResourcesPath(Libraries);
        EXPECT_EQ(application.Location(), location);
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(second, Utf8(location + "/3/resources/libraries"));
}

// 4 is one past Libraries and -1 lies below AdButton. The enumeration has int as its fixed
// underlying type, so both casts are well defined.
TEST_F(ResourcePathsTest, AnIdOutsideTheTableIsRefused)
{
    const RunningApplication application("2");
    EXPECT_THROW(GetDownloadableResourcesPath(static_cast<DownloadableResourcesPathId>(4)),
                 std::invalid_argument);
    EXPECT_THROW(GetDownloadableResourcesPath(static_cast<DownloadableResourcesPathId>(-1)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
