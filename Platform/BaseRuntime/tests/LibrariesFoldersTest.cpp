/*
 * Checks which folders below the application data folder count as libraries folders, and whether a
 * given path resolves into one of them. One tree of folders, files and links is built on disk
 * before the first test and shared through static members, so a test must leave it as it was. The
 * lookup follows the current Qt application name, which one test changes for a while and then puts
 * back.
 */
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <Testing/TemporaryAppData.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace Zelbor;
using namespace Zelbor::Core;

namespace {

using Entry = LibrariesFolders::Entry;
using Place = LibrariesFolders::Place;

// Resolves links and ".." steps, the form in which LibrariesFolders returns paths. Qt gives an
// empty string for a path that does not exist, so the folder has to be made before this is called.
std::string Canonical(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
}

// A failed ASSERT leaves this helper but not its caller. The tests do not read the text written;
// the file just has to exist.
void WriteFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write("model");
}

// The target need not exist, which the dangling link below relies on. QFile::link fails when the
// link name is already taken.
void Link(const std::string& target, const std::string& link)
{
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), QString::fromStdString(link))) << link;
}

// An application data folder with the libraries of versions 3 and 12, version 9 whose libraries folder
// links elsewhere, and folders that are no libraries: a name that is not a version, a version without
// resources and one whose "libraries" is a file.
class LibrariesFoldersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both temporary folders come first, because Outside() and the paths below are built from
        // them.
        s_appData.reset(new Testing::TemporaryAppData("ZelborLibrariesTests", "Folders"));
        s_outside.reset(new QTemporaryDir);
        const std::string app = s_appData->GetPath();
        s_three = s_appData->MakeLibrariesFolder("3");
        s_twelve = s_appData->MakeLibrariesFolder("12");
        // Built by the same call as 3 and 12, so it is the names "3a" and "beta" that must keep
        // these two out of the list.
        s_appData->MakeLibrariesFolder("3a");
        s_appData->MakeLibrariesFolder("beta");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(app + "/5/other")));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(app + "/8/resources")));
        WriteFile(app + "/8/resources/libraries");
        s_linkedTarget = s_outside->path().toStdString() + "/downloaded";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(s_linkedTarget)));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(app + "/9/resources")));
        Link(s_linkedTarget, app + "/9/resources/libraries");

        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(s_three + "/faces")));
        // Its path begins with the same text as the real libraries folder, so a plain prefix
        // comparison would take the file in it as inside.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(app + "/3/resources/libraries-old")));
        for (const std::string& file :
             {s_three + "/model.dat", s_three + "/faces/model.dat", s_linkedTarget + "/linked.dat",
              app + "/3/resources/libraries-old/model.dat", Outside("model.dat")})
            WriteFile(file);
        // Two links lead out of the folder, one leads to gone.dat, which is not created, and one
        // outside leads in.
        Link(Outside("model.dat"), s_three + "/out.dat");
        Link(s_outside->path().toStdString(), s_three + "/outFolder");
        Link(s_three + "/gone.dat", s_three + "/dangling.dat");
        Link(s_three + "/model.dat", Outside("in.dat"));
    }

    static void TearDownTestSuite()
    {
        s_outside.reset();
        s_appData.reset();
    }

    static std::string Outside(const std::string& name)
    {
        return s_outside->path().toStdString() + "/" + name;
    }

    static std::unique_ptr<Testing::TemporaryAppData> s_appData;
    static std::unique_ptr<QTemporaryDir> s_outside;
    static std::string s_three;
    static std::string s_twelve;
    static std::string s_linkedTarget;
};

std::unique_ptr<Testing::TemporaryAppData> LibrariesFoldersTest::s_appData;
std::unique_ptr<QTemporaryDir> LibrariesFoldersTest::s_outside;
std::string LibrariesFoldersTest::s_three;
std::string LibrariesFoldersTest::s_twelve;
std::string LibrariesFoldersTest::s_linkedTarget;

// Versions are ordered as numbers: 12, 9, 3. Ordered as text from the highest, they would come out
// as 9, 3, 12. Version 9 is listed as the folder its link leads to.
TEST_F(LibrariesFoldersTest, OnlyVersionFoldersCountHighestVersionFirstLinksResolved)
{
    EXPECT_EQ(LibrariesFolders::GetAll(),
              (std::vector<std::string>{Canonical(s_twelve), Canonical(s_linkedTarget), Canonical(s_three)}));

    // An application whose data folder does not exist has none.
    QCoreApplication::setApplicationName("FoldersWithoutData");
    EXPECT_TRUE(LibrariesFolders::GetAll().empty());
    // The file still exists, but with no libraries folder to hold it the answer is Outside, not
    // Missing.
    EXPECT_EQ(LibrariesFolders::Resolve(s_three + "/model.dat", Entry::File).place, Place::Outside);
    // Puts back the name the suite was set up with, since the other test looks up the same tree
    // through it.
    QCoreApplication::setApplicationName("Folders");
}

// Inside depends on where a path ends once links and ".." are resolved. Missing also covers an
// entry of the wrong kind, such as a folder asked for as a file.
TEST_F(LibrariesFoldersTest, PathsResolveOnlyInsideALibrariesFolder)
{
    struct Case
    {
        std::string path;
        Entry entry;
        Place place;
        std::string canonical;  // when inside
    };
    const std::string three = Canonical(s_three);
    const std::string app = s_appData->GetPath();
    // in.dat lies outside but links to model.dat of version 3, so it is Inside under that file's
    // path. Four steps up from the libraries folder pass resources, 3 and the data folder and end
    // at its parent, which is Outside.
    const Case cases[] = {
        {s_three + "/model.dat", Entry::File, Place::Inside, three + "/model.dat"},
        {s_three + "/faces/model.dat", Entry::File, Place::Inside, three + "/faces/model.dat"},
        {s_three + "/faces/../model.dat", Entry::File, Place::Inside, three + "/model.dat"},
        {s_three + "/../libraries/model.dat", Entry::File, Place::Inside, three + "/model.dat"},
        {app + "/9/resources/libraries/linked.dat", Entry::File, Place::Inside,
         Canonical(s_linkedTarget) + "/linked.dat"},
        {Outside("in.dat"), Entry::File, Place::Inside, three + "/model.dat"},
        {s_three, Entry::Folder, Place::Inside, three},
        {s_three + "/faces", Entry::Folder, Place::Inside, three + "/faces"},
        {s_twelve + "/", Entry::Folder, Place::Inside, Canonical(s_twelve)},

        {"", Entry::File, Place::Missing, ""},
        {"", Entry::Folder, Place::Missing, ""},
        {s_three + "/missing.dat", Entry::File, Place::Missing, ""},
        {s_three + "/dangling.dat", Entry::File, Place::Missing, ""},
        {s_three + "/faces", Entry::File, Place::Missing, ""},
        {s_three + "/model.dat", Entry::Folder, Place::Missing, ""},
        {s_three + "/missing", Entry::Folder, Place::Missing, ""},

        {Outside("model.dat"), Entry::File, Place::Outside, ""},
        {s_three + "/out.dat", Entry::File, Place::Outside, ""},
        {s_three + "/outFolder", Entry::Folder, Place::Outside, ""},
        {s_three + "/../../../..", Entry::Folder, Place::Outside, ""},
        {app + "/3/resources", Entry::Folder, Place::Outside, ""},
        {app + "/3/resources/libraries-old/model.dat", Entry::File, Place::Outside, ""},
        {app + "/3a/resources/libraries", Entry::Folder, Place::Outside, ""},
        {app + "/8/resources/libraries", Entry::File, Place::Outside, ""},
    };
    for (const Case& c : cases) {
        // Some paths are tried both as file and as folder, so the path alone would not name the
        // failing case.
        SCOPED_TRACE(c.path + (c.entry == Entry::File ? " as file" : " as folder"));
        const LibrariesFolders::Resolved resolved = LibrariesFolders::Resolve(c.path, c.entry);
        EXPECT_EQ(resolved.place, c.place);
        // Missing and Outside must come with an empty path.
        EXPECT_EQ(resolved.path, c.canonical);
    }
}

}  // namespace
