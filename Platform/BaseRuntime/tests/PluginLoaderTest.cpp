/*
 * Checks how plug-in modules are located, opened and recorded, from the file name of a module up
 * to the loop that calls entry points. PluginLoader is one shared object whose disabled names,
 * plug-in folder and records outlast a test, so the fixture resets them around each of its tests.
 * Those tests compare the entry point returned, the number of calls and the record kept per name.
 * The DyLib tests at the end work below the loader, on single module files.
 */
#include <BaseRuntime/Modules/DyLib.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace fs = std::filesystem;
using namespace Zelbor;
using namespace Zelbor::Core;

namespace {

// Modules the build puts next to the runtime library (tests/modules).
const char* const kWithEntry = "LoaderProbeWithEntry";
const char* const kWithoutEntry = "LoaderProbeWithoutEntry";
const char* const kMissing = "LoaderProbeThatIsNotThere";
// Symbol the tests look up in a module. The probe's function raises the int it is given by one,
// which is how calls are counted.
const char* const kEntry = "Registrator";

using Entry = void(int*);

// Builds the full path a record should hold; for "Effects" the file name is "libEffects.so".
std::string ModuleFile(const ioPath& folder, const std::string& name)
{
    return (folder / GetPlatformModuleName(name)).utf8string();
}

// Resets before a test as well as after it, so a test neither sees state left by others nor leaves
// its own behind.
class PluginLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        PluginLoader& loader = PluginLoader::Instance();
        loader.SetDisabled({});
        // With no plug-in folder set, a load that is given no folder looks in the library folder.
        loader.SetPluginFolder({});
        loader.ClearRecords();
    }

    PluginLoader& m_loader = PluginLoader::Instance();
};

// dladdr tells which loaded file holds a function, so the expected folder comes from the running
// process itself.
TEST(ModulePathsTest, LibraryFolderHoldsTheLoadedRuntime)
{
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&GetPlatformModuleName), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    const fs::path runtime = fs::canonical(info.dli_fname);
    // Makes sure the address was traced to the runtime library and not, say, to the test program,
    // whose folder would be the wrong one to compare.
    ASSERT_EQ(runtime.filename(), "libBaseRuntime.so");

    const ioPath libraries = GetLibraryPath(SysPathLibraries);
    EXPECT_TRUE(libraries.is_absolute());
    EXPECT_EQ(libraries.utf8string(), runtime.parent_path().u8string());
    EXPECT_EQ(GetPlatformModuleName("Effects"), "libEffects.so");
}

// A module without the entry point and a module that is not there look alike to the caller: both
// give null and status 1, without an exception.
TEST_F(PluginLoaderTest, LoadFindsEntryPointsAndRecordsEachAttempt)
{
    struct Case
    {
        const char* name;
        bool found;
        int status;
    };
    const Case cases[] = {
        {kWithEntry, true, 0},
        {kWithoutEntry, false, 1},
        {kMissing, false, 1},
    };
    const ioPath libraries = GetLibraryPath(SysPathLibraries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry* entry = nullptr;
        EXPECT_NO_THROW(entry = m_loader.Load<Entry>(c.name, kEntry, {}));
        EXPECT_EQ(entry != nullptr, c.found);
        if (entry) {
            int calls = 0;
            entry(&calls);
            EXPECT_EQ(calls, 1);
        }
        const auto records = m_loader.GetRecords();
        // Stops here when the record is absent, since at() below would throw.
        ASSERT_EQ(records.count(c.name), 1u);
        // The path tried is recorded even when no such file exists.
        EXPECT_EQ(records.at(c.name).path, ModuleFile(libraries, c.name));
        EXPECT_EQ(records.at(c.name).status, c.status);
    }
    EXPECT_EQ(m_loader.GetRecords().size(), std::size(cases));
}

TEST_F(PluginLoaderTest, GivenFolderComesBeforeThePluginFolder)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const ioPath libraries = GetLibraryPath(SysPathLibraries);
    ioPath elsewhere;
    elsewhere.innerFrom(empty.path());
    m_loader.SetPluginFolder(elsewhere.utf8string());

    // The plug-in folder replaces the library folder...
    EXPECT_EQ(m_loader.Load<Entry>(kWithEntry, kEntry, {}), nullptr);
    // The temporary folder is empty while the library folder holds the module, yet the load fails:
    // there is no falling back to the next folder.
    EXPECT_EQ(m_loader.GetRecords().at(kWithEntry).path, ModuleFile(elsewhere, kWithEntry));
    EXPECT_EQ(m_loader.GetRecords().at(kWithEntry).status, 1);

    // ...and a folder given to the call replaces both; the record is overwritten.
    EXPECT_NE(m_loader.Load<Entry>(kWithEntry, kEntry, libraries), nullptr);
    EXPECT_EQ(m_loader.GetRecords().at(kWithEntry).path, ModuleFile(libraries, kWithEntry));
    EXPECT_EQ(m_loader.GetRecords().at(kWithEntry).status, 0);
}

// The good module comes last, so a count of 1 also shows that the two failures before it did not
// end the loop.
TEST_F(PluginLoaderTest, LoopCallsEachEntryPointOnceAndSkipsTheRest)
{
    int calls = 0;
    m_loader.Load({kWithoutEntry, kMissing, kWithEntry}, kEntry, &calls);

    EXPECT_EQ(calls, 1);
    const auto records = m_loader.GetRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.at(kWithEntry).status, 0);
    EXPECT_EQ(records.at(kWithoutEntry).status, 1);
    EXPECT_EQ(records.at(kMissing).status, 1);
}

TEST_F(PluginLoaderTest, LoopNeverOpensDisabledPlugins)
{
    // Neither name may leave a record, whereas an attempt on the module that is not there would
    // leave one with status 1.
    m_loader.SetDisabled({kWithEntry, kMissing});
    EXPECT_TRUE(m_loader.IsDisabled(kWithEntry));
    EXPECT_FALSE(m_loader.IsDisabled(kWithoutEntry));

    int calls = 0;
    m_loader.Load({kWithEntry, kWithoutEntry, kMissing}, kEntry, &calls);

    EXPECT_EQ(calls, 0);
    const auto records = m_loader.GetRecords();
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(records.count(kWithEntry), 0u);
    EXPECT_EQ(records.count(kWithoutEntry), 1u);
}

// The refused names are empty or hold a slash or a dot; the refused folders are relative or lead
// away from the library folder. A refusal still leaves a record with status 1 under the name
// exactly as given.
TEST_F(PluginLoaderTest, NamesAndFoldersThatCouldLeadOutsideOpenNothing)
{
    const ioPath libraries = GetLibraryPath(SysPathLibraries);
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ioPath outsideFolder;
    outsideFolder.innerFrom(outside.path());
    struct Case
    {
        std::string name;
        ioPath folder;
    };
    const Case cases[] = {
        {"", libraries},
        {"../LoaderProbeWithEntry", libraries},
        {"a/b", libraries},
        {"a.b", libraries},
        {kWithEntry, ioPath("relative/folder")},
        {kWithEntry, outsideFolder},
        {kWithEntry, libraries / ".." / ".." / "elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.folder.utf8string());
        // kWithEntry is tried in several folders, so an old record could pass for the new one.
        m_loader.ClearRecords();
        EXPECT_EQ(m_loader.Load<Entry>(c.name, kEntry, c.folder), nullptr);
        const auto records = m_loader.GetRecords();
        ASSERT_EQ(records.count(c.name), 1u);
        EXPECT_EQ(records.at(c.name).status, 1);
    }

    // The same checks hold for the plug-in folder of the loop form.
    m_loader.ClearRecords();
    m_loader.SetPluginFolder(outsideFolder.utf8string());
    int calls = 0;
    m_loader.Load({kWithEntry}, kEntry, &calls);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_loader.GetRecords().at(kWithEntry).status, 1);
    m_loader.SetPluginFolder(libraries.utf8string());
    // calls is still 0 here, so the final 1 comes from the second name: the refused one before it
    // does not end the loop.
    m_loader.Load({"../" + std::string(kWithEntry), kWithEntry}, kEntry, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_loader.GetRecords().at("../" + std::string(kWithEntry)).status, 1);
}

TEST(DyLibTest, OpensOnlyAbsolutePaths)
{
    // A bare name would be found through the executable's run path, a relative one from the current
    // folder: neither may be loaded.
    const std::string file = GetPlatformModuleName(kWithEntry);
    const std::string relative[] = {
        "", file, "./" + file, "lib/" + file, "../lib/" + file,
    };
    for (const std::string& path : relative) {
        SCOPED_TRACE(path);
        DyLib library;
        EXPECT_FALSE(library.Open(path));
        EXPECT_FALSE(library.IsOpen());
        // A closed object must answer null even for a symbol that the module does have.
        EXPECT_EQ(library.GetProc(kEntry), nullptr);
    }
}

TEST(DyLibTest, FindsSymbolsUntilDetached)
{
    DyLib library;
    ASSERT_TRUE(library.Open(ModuleFile(GetLibraryPath(SysPathLibraries), kWithEntry)));
    EXPECT_TRUE(library.IsOpen());
    EXPECT_NE(library.GetProc(kEntry), nullptr);
    EXPECT_EQ(library.GetProc("NotExported"), nullptr);

    library.Detach();
    EXPECT_FALSE(library.IsOpen());
    EXPECT_EQ(library.GetProc(kEntry), nullptr);

    // The object is used again after Detach(). The path is absolute, so it is the absent file that
    // makes Open() fail and not the form of the path.
    EXPECT_FALSE(library.Open(ModuleFile(GetLibraryPath(SysPathLibraries), kMissing)));
}

}  // namespace
