/*
 * Runs the search against a temporary tree in place of the user's real folders. SetUp points the
 * XDG variables into that tree, and the helpers write preference files, bundles and empty
 * executables there, which GetListAppInfo reaches through QStandardPaths. Search calls it
 * directly, without the cache, so a test can change files and ask again; Describe turns the finds
 * into text, to compare order, identifier and folder together. The cached function has a test of
 * its own, as its answers last for the whole process.
 */
#include <RudidIPC/Discovery/AppDiscovery.h>
#include <RudidIPC/Discovery/ListAppInfoSorter.h>

#include <AppFrame/Customization/CustomizationManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidIPC {
namespace {

using App::AppManager;

// A user's configuration folder and a second applications folder in a temporary tree, with the
// customization of organisation "zelbor"; the environment comes back at the end.
class AppDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The variables must be set before the first search, since QStandardPaths builds its
        // folders from them.
        Redirect("XDG_CONFIG_HOME", Folder("config"));
        Redirect("XDG_DATA_HOME", Folder("data"));
        // The applications folders become "data/applications", "system-one/applications" and
        // "system-two/applications", so the second one, which the search reads, lies in
        // system-one.
        Redirect("XDG_DATA_DIRS", Folder("system-one") + QLatin1Char(':') + Folder("system-two"));
        const QString customization = m_root.filePath(QStringLiteral("customization.ini"));
        Write(customization, "GetOrganizationId=zelbor\n");
        ioPath path;
        m_customization = std::make_shared<App::CustomizationManager>(path.innerFrom(customization));
    }

    void TearDown() override
    {
        // qgetenv gives a null array for an unset variable and a merely empty one for a variable
        // set to nothing, so each is put back as it was.
        for (const auto& entry : m_previous) {
            if (entry.second.isNull())
                qunsetenv(entry.first);
            else
                qputenv(entry.first, entry.second);
        }
    }

    QString Folder(const QString& relative) const { return m_root.filePath(relative); }

    // A preference file of the user's configuration folder, as text.
    void Preference(const QString& name, const QByteArray& text)
    {
        // The first configuration folder is the one the search reads.
        Write(QStandardPaths::standardLocations(QStandardPaths::ConfigLocation).first() + QLatin1Char('/') +
                  name,
              text);
    }

    // An application bundle in the second applications folder with its version and executables.
    QString Bundle(const QString& name, const QByteArray& version, const QStringList& executables)
    {
        const QString bundle = Folder(QStringLiteral("system-one/applications/") + name);
        // The version is written as INI text, which is what QSettings reads as the native format
        // on Unix outside Apple's systems. Empty files do for the executables, since the search
        // tests just their existence.
        Write(bundle + QStringLiteral("/Contents/Info.plist"), "CFBundleVersion=" + version + "\n");
        for (const QString& executable : executables)
            Write(bundle + QStringLiteral("/Contents/MacOS/") + executable, "");
        // The folder a find should report, not the bundle itself.
        return bundle + QStringLiteral("/Contents/MacOS");
    }

    // A folder with the executables, for a preference file's "Path".
    QString Installation(const QString& relative, const QStringList& executables)
    {
        for (const QString& executable : executables)
            Write(Folder(relative) + QLatin1Char('/') + executable, "");
        return Folder(relative);
    }

    AppManager::AppInfoList Search(AppManager::AppID id = AppManager::APP_ALBIVO) const
    {
        return GetListAppInfo(id, m_customization);
    }

    // The finds as "text form (folder)".
    static QStringList Describe(const AppManager::AppInfoList& finds)
    {
        QStringList lines;
        for (const auto& find : finds)
            lines.append(find.first.ToString() + QStringLiteral(" (") + find.second.innerTo<QString>() + ')');
        return lines;
    }

    static void Write(const QString& path, const QByteArray& text)
    {
        // A fatal assertion needs a function returning void, and it leaves just this function, not
        // the test that called it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        // Truncate lets a test write the same file again with new content; the text is flushed
        // when the file object goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    std::shared_ptr<App::ICustomizationManager> m_customization;

private:
    void Redirect(const char* name, const QString& value)
    {
        // The old value has to be saved before it is overwritten.
        m_previous.emplace(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }

    QTemporaryDir m_root;
    // The names are compared as pointers, which is enough while each name is redirected once.
    std::map<const char*, QByteArray> m_previous;
};

TEST_F(AppDiscoveryTest, VersionTextsChooseTheExecutable)
{
    struct Case
    {
        QByteArray version;  // the line of the preference file; empty: none
        QString executable;
        QString version4;
    };
    // A part that is no number counts 0 but keeps its place, an empty or missing text asks for the
    // executable of major version 0, and a fifth number is dropped.
    const std::vector<Case> cases = {
        {"AppVersion=2.1\n", QStringLiteral("Zelbor Albivo 2"), QStringLiteral("2.1.0.0")},
        {"AppVersion=2.x.5\n", QStringLiteral("Zelbor Albivo 2"), QStringLiteral("2.0.5.0")},
        {"AppVersion=\n", QStringLiteral("Zelbor Albivo 0"), QStringLiteral("0.0.0.0")},
        {"", QStringLiteral("Zelbor Albivo 0"), QStringLiteral("0.0.0.0")},
        {"AppVersion=4.2.0.7.9\n", QStringLiteral("Zelbor Albivo 4"), QStringLiteral("4.2.0.7")},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new folder for each case keeps an earlier executable from satisfying a later one. The
        // preference file is overwritten each time, so there is one find.
        const QString folder = Installation(QStringLiteral("case%1").arg(index), {c.executable});
        Preference(QStringLiteral("com.zelbor.albivo.plist"), "Path=" + folder.toUtf8() + "\n" + c.version);
        const QStringList expected = {QStringLiteral("zelbor:albivo:%1:albivo (%2)").arg(c.version4, folder)};
        EXPECT_EQ(Describe(Search()), expected) << c.version.toStdString();
        ++index;
    }
}

TEST_F(AppDiscoveryTest, PlacesWithoutTheExecutableOrPathAreSkipped)
{
    // The executable must be the one of the major version.
    const QString wrongMajor = Installation(QStringLiteral("wrong"), {QStringLiteral("Zelbor Albivo 3")});
    Preference(QStringLiteral("com.zelbor.albivo.plist"),
               "Path=" + wrongMajor.toUtf8() + "\nAppVersion=2.0\n");
    // No "Path": ignored although the version is there.
    Preference(QStringLiteral("com.zelbor.albivo-nopath.plist"), "AppVersion=2.0\n");
    // Another product's or another maker's file.
    const QString good = Installation(QStringLiteral("good"), {QStringLiteral("Zelbor Albivo 2")});
    // The folder would do for Albivo 2.0, so a wrongly matched file name would show up as a find.
    // For Glimmora it lacks "Zelbor Glimmora 2".
    Preference(QStringLiteral("com.zelbor.glimmora.plist"), "Path=" + good.toUtf8() + "\nAppVersion=2.0\n");
    Preference(QStringLiteral("org.other.albivo.plist"), "Path=" + good.toUtf8() + "\nAppVersion=2.0\n");
    // A bundle whose version is 2 is looked for as "Zelbor Albivo 2", not by its folder name.
    Bundle(QStringLiteral("Zelbor Albivo 3.app"), "2.0", {QStringLiteral("Zelbor Albivo 3")});
    EXPECT_TRUE(Search().empty());
    EXPECT_EQ(Describe(Search(AppManager::APP_GLIMMORA)), QStringList{});

    // The same bundle now gets the executable of version 2 beside the old one, which makes it
    // count.
    const QString bundle =
        Bundle(QStringLiteral("Zelbor Albivo 3.app"), "2.0", {QStringLiteral("Zelbor Albivo 2")});
    EXPECT_EQ(Describe(Search()),
              QStringList{QStringLiteral("zelbor:albivo:2.0.0.0:albivo (%1)").arg(bundle)});
}

TEST_F(AppDiscoveryTest, EqualFindsAreOneTheFirstFoundAndTheListIsOrderedByText)
{
    // The Cyrillic folder name shows that the preference file is read as UTF-8.
    const QString preferred =
        Installation(QString::fromUtf8("Программы/Albivo"), {QStringLiteral("Zelbor Albivo 2")});
    Preference(QStringLiteral("com.zelbor.albivo.plist"),
               "Path=" + preferred.toUtf8() + "\nAppVersion=2.1\n");
    // Has the same identifier text as the preference file's installation, so four installations
    // give three finds.
    Bundle(QStringLiteral("Zelbor Albivo 2.app"), "2.1", {QStringLiteral("Zelbor Albivo 2")});
    Bundle(QStringLiteral("Zelbor Albivo 10.app"), "10.0", {QStringLiteral("Zelbor Albivo 10")});
    const QString older =
        Bundle(QStringLiteral("Zelbor Albivo 1.app"), "1.5", {QStringLiteral("Zelbor Albivo 1")});

    const AppManager::AppInfoList finds = Search();
    ASSERT_EQ(finds.size(), 3u);
    // In text order "1." comes before "10", because the dot sorts before the digit 0, and both
    // come before "2".
    EXPECT_EQ(finds[0].first.ToString(), QStringLiteral("zelbor:albivo:1.5.0.0:albivo"));
    EXPECT_EQ(finds[0].second.innerTo<QString>(), older);
    EXPECT_EQ(finds[1].first.ToString(), QStringLiteral("zelbor:albivo:10.0.0.0:albivo"));
    EXPECT_EQ(finds[2].first.ToString(), QStringLiteral("zelbor:albivo:2.1.0.0:albivo"));
    EXPECT_EQ(finds[2].second.innerTo<QString>(), preferred);
    EXPECT_EQ(finds[2].first.GetVersion(), Core::Version(2, 1, 0, 0));
    EXPECT_TRUE(ListAppInfoSorter()(finds[0].first, finds[1].first));
}

TEST_F(AppDiscoveryTest, TheFunctionSearchesOncePerIdAndKnowsOnlyTwoIds)
{
    const auto function = CreateGetListAppInfoFunction();
    ASSERT_NE(function, nullptr);
    // Another test of this process may have asked before: the first answer here is the one kept.
    const AppManager::AppInfoList first = (*function)(AppManager::APP_ALBIVO, m_customization);
    const QString folder = Installation(QStringLiteral("later"), {QStringLiteral("Zelbor Albivo 7")});
    Preference(QStringLiteral("com.zelbor.albivo.plist"), "Path=" + folder.toUtf8() + "\nAppVersion=7\n");
    // The uncached search sees the new installation, so the function's unchanged answer below must
    // come from the cache.
    ASSERT_EQ(Search().size(), 1u);
    // A new function object and a null customization manager make no difference: the cache is
    // shared and keyed by the id alone.
    EXPECT_EQ((*CreateGetListAppInfoFunction())(AppManager::APP_ALBIVO, nullptr), first);

    // An id without a product key gets an empty list before any folder is read.
    const auto unknown = static_cast<AppManager::AppID>(2);
    EXPECT_TRUE((*function)(unknown, m_customization).empty());
    EXPECT_TRUE(Search(unknown).empty());
}

TEST(AppDirectoryTablesTest, NamesAndIds)
{
    EXPECT_EQ(GetExecutableName(AppManager::APP_GLIMMORA), QStringLiteral("Zelbor Glimmora"));
    EXPECT_EQ(GetExecutableName(AppManager::APP_ALBIVO), QStringLiteral("Zelbor Albivo"));
    EXPECT_TRUE(GetExecutableName(static_cast<AppManager::AppID>(5)).isEmpty());
    EXPECT_EQ(GetAppId(QStringLiteral("glimmora")), AppManager::APP_GLIMMORA);
    EXPECT_EQ(GetAppId(QStringLiteral("albivo")), AppManager::APP_ALBIVO);
    // Another case, a trailing blank, an empty key and a foreign one: nothing is trimmed or folded
    // before the lookup.
    for (const char* key : {"Albivo", "albivo ", "", "other"}) {
        EXPECT_THROW(GetAppId(QString::fromLatin1(key)), std::logic_error) << key;
    }
}

}  // namespace
}  // namespace RudidIPC
}  // namespace Zelbor
