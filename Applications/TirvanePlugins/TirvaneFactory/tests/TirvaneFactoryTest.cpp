/*
 * Runs the factory against the real loader, with small tool libraries from a fixture folder and
 * with creators registered by hand. The loader is shared by the whole process, so the fixture
 * resets its disabled names, plug-in folder and records around every test. Results are read from
 * three sides: the captured log, the loader's records and the plug-in collection.
 */
#include <Testing/LogCapture.h>
#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PluginNames.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>

using namespace Zelbor;
using namespace Zelbor::Tirvane;

namespace {

// Folder of the test tool libraries, inside the library folder.
const char* const kFixtureFolder = "TirvaneFactoryFixtures";

// Lies below the library folder because the loader takes no plug-in folder from elsewhere.
ioPath FixtureFolder()
{
    return Core::GetLibraryPath(Core::SysPathLibraries) / kFixtureFolder;
}

// Info and error lines logged while it exists.
class LogCapture : public Testing::LogCapture
{
public:
    std::vector<std::string> Info() const { return Lines(google::GLOG_INFO); }
    std::vector<std::string> Errors() const { return Lines(google::GLOG_ERROR); }
};

// The smallest plug-in that can be counted; tests tell instances apart by pointer.
class TestPlugin : public IRudidPlugin
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

// Adds nothing to its base: the tests need only a live object to pass, since the registered modes
// lie in a static map of the interface.
class TestPaintModes : public IPaintToolsRegistrator
{
};

// The creator ignores its arguments and returns the same instance at every call; its captured
// pointer keeps that plug-in alive as long as the creator exists.
IPluginFactoryRegistrator::RudidPluginCreator CreatorOf(const boost::intrusive_ptr<IRudidPlugin>& plugin)
{
    return [plugin](std::weak_ptr<IPaintToolsRegistrator>, std::weak_ptr<IPaintTool>) { return plugin; };
}

// The names come out sorted, as the map holds them, so they can be compared with a fixed list.
std::vector<std::string> Keys(const std::map<std::string, boost::intrusive_ptr<IRudidPlugin>>& plugins)
{
    std::vector<std::string> keys;
    for (const auto& entry : plugins)
        keys.push_back(entry.first);
    return keys;
}

class TirvaneFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reset();
        m_loader.SetPluginFolder(FixtureFolder().utf8string());
    }
    void TearDown() override { Reset(); }

    // An empty folder puts the loader back on the library folder itself. Records must go too, as
    // the tests check for absent names and exact counts.
    void Reset()
    {
        m_loader.SetDisabled({});
        m_loader.SetPluginFolder({});
        m_loader.ClearRecords();
    }

    Core::PluginLoader& m_loader = Core::PluginLoader::Instance();
};

// One list covers each outcome: D is disabled, M does not open, two tools register, Dup repeats a
// registered name and NoEntry lacks the entry point.
TEST_F(TirvaneFactoryTest, LoadsTheListInOrderAndSkipsWhatCannotRegister)
{
    m_loader.SetDisabled({"D"});
    LogCapture log;
    const auto factory = TirvaneFactory::Create({"D", "M", "TirvaneText", "TirvaneAdjust", "Dup", "NoEntry"});
    ASSERT_TRUE(factory);
    // A count of one shows that the loader and the libraries keep no reference to the factory
    // after Create.
    EXPECT_EQ(factory->GetRefCount(), 1);

    // Dup has a "started" line but no "done" line, because its registration throws in between;
    // NoEntry still gets its turn afterwards.
    const std::vector<std::string> expected = {
        "Plugins list to load: D, M, TirvaneText, TirvaneAdjust, Dup, NoEntry",
        "D' loading disabled ",
        "M' loading failed ",
        "TirvaneText' loading succeed, resources registration started.",
        "TirvaneText: resources registration done.",
        "TirvaneAdjust' loading succeed, resources registration started.",
        "TirvaneAdjust: resources registration done.",
        "Dup' loading succeed, resources registration started.",
        "NoEntry' loading failed ",
    };
    EXPECT_EQ(log.Info(), expected);

    // The second registration of the text tool's name fails with the call stack appended.
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string duplicate = "Rudid plugin with name TirvaneText has been already registered!\n";
    const auto at = errors[0].find(duplicate);
    ASSERT_NE(at, std::string::npos) << errors[0];
    EXPECT_GT(errors[0].size(), at + duplicate.size());

    const auto records = m_loader.GetRecords();
    // A disabled library leaves no record at all, while one that fails to open leaves status 1 and
    // the path that was tried.
    EXPECT_EQ(records.count("D"), 0u);
    ASSERT_EQ(records.count("M"), 1u);
    EXPECT_EQ(records.at("M").status, 1);
    EXPECT_EQ(records.at("M").path, (FixtureFolder() / "libM.so").utf8string());
    // Dup has status 0 as well: the status tells whether the library was opened, not whether its
    // registration went through.
    for (const char* name : {"TirvaneText", "TirvaneAdjust", "Dup"}) {
        ASSERT_EQ(records.count(name), 1u) << name;
        EXPECT_EQ(records.at(name).status, 0) << name;
    }

    // A library without an entry point is recorded as failed and stays loaded.
    ASSERT_EQ(records.count("NoEntry"), 1u);
    EXPECT_EQ(records.at("NoEntry").status, 1);
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the check
    // cannot load it by itself. A handle adds a reference, which dlclose gives back.
    void* noEntry = ::dlopen(records.at("NoEntry").path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(noEntry, nullptr);
    if (noEntry)
        ::dlclose(noEntry);

    // Plug-ins come out by name, and the first text plug-in is the one kept.
    const auto plugins = factory->CreatePluginsCollection({}, {});
    // The adjust tool comes first although the list loads text before it, since the collection is
    // ordered by name.
    EXPECT_EQ(Keys(plugins), (std::vector<std::string>{PluginNames::ADJUST, PluginNames::TEXT}));
    ASSERT_TRUE(plugins.at(PluginNames::TEXT));
    ASSERT_EQ(plugins.at(PluginNames::TEXT)->items.size(), 1u);
    EXPECT_EQ(plugins.at(PluginNames::TEXT)->items[0].name, "text");
    EXPECT_EQ(plugins.at(PluginNames::TEXT)->items[0].toolId, DovizIded::IToolsId::Text);
    EXPECT_EQ(plugins.at(PluginNames::ADJUST)->items[0].toolId, DovizIded::IToolsId::Adjust);
}

// The second Create meets libraries that are already loaded, yet their entry points must run again
// to fill the new factory. Equal names with different text plug-in pointers prove that nothing is
// shared.
TEST_F(TirvaneFactoryTest, EveryCreateGivesAFullIndependentFactory)
{
    LogCapture log;
    const std::vector<std::string> names = {"TirvaneText", "TirvaneAdjust"};
    const auto first = TirvaneFactory::Create(names);
    const auto second = TirvaneFactory::Create(names);
    EXPECT_NE(first, second);
    EXPECT_TRUE(log.Errors().empty());

    const auto firstPlugins = first->CreatePluginsCollection({}, {});
    const auto secondPlugins = second->CreatePluginsCollection({}, {});
    EXPECT_EQ(Keys(firstPlugins), (std::vector<std::string>{PluginNames::ADJUST, PluginNames::TEXT}));
    EXPECT_EQ(Keys(secondPlugins), Keys(firstPlugins));
    EXPECT_NE(firstPlugins.at(PluginNames::TEXT), secondPlugins.at(PluginNames::TEXT));
}

TEST_F(TirvaneFactoryTest, CreatorsGetThePaintModeRegistrar)
{
    const auto factory = TirvaneFactory::Create({"TirvaneText"});
    // The map of paint modes is static and outlives a test, so an entry left by earlier code would
    // spoil the count of zero below.
    IPaintToolsRegistrator::s_paintModes.erase(PaintTools::TEXT);

    // With an empty registrar the text creator adds no paint mode.
    factory->CreatePluginsCollection({}, {});
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.count(PaintTools::TEXT), 0u);

    // Kept in a local because the factory receives only a weak pointer; a temporary would have
    // expired before a later use.
    const auto paintModes = std::make_shared<TestPaintModes>();
    const auto plugins = factory->CreatePluginsCollection(paintModes, {});
    ASSERT_EQ(IPaintToolsRegistrator::s_paintModes.count(PaintTools::TEXT), 1u);
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.at(PaintTools::TEXT).toolId, DovizIded::IToolsId::Text);
    IPaintToolsRegistrator::s_paintModes.erase(PaintTools::TEXT);
}

TEST_F(TirvaneFactoryTest, AnEmptyListLoadsNothing)
{
    LogCapture log;
    const auto factory = TirvaneFactory::Create({});
    // The heading line is logged even when no name follows it.
    EXPECT_EQ(log.Info(), (std::vector<std::string>{"Plugins list to load: "}));
    EXPECT_TRUE(m_loader.GetRecords().empty());
    EXPECT_TRUE(factory->CreatePluginsCollection({}, {}).empty());
}

TEST_F(TirvaneFactoryTest, RegistrationKeepsTheFirstCreatorOfAName)
{
    const auto factory = TirvaneFactory::Create({});
    // Create returns only the collecting side of the factory; the cast crosses over to its
    // registering side, so creators can be added without a library.
    auto* registrator = dynamic_cast<IPluginFactoryRegistrator*>(factory.get());
    ASSERT_NE(registrator, nullptr);

    const boost::intrusive_ptr<IRudidPlugin> first(new TestPlugin);
    const boost::intrusive_ptr<IRudidPlugin> second(new TestPlugin);
    registrator->RegisterRudidPlugin("Tool", CreatorOf(first));
    std::string text;
    try {
        registrator->RegisterRudidPlugin("Tool", CreatorOf(second));
        ADD_FAILURE() << "Nothing thrown";
    } catch (const std::logic_error& error) {
        text = error.what();
    }
    const std::string message = "Rudid plugin with name Tool has been already registered!\n";
    // rfind from position 0 matches only at the start, so the text must begin with the message;
    // the greater length then shows the appended stack.
    EXPECT_EQ(text.rfind(message, 0), 0u) << text;
    EXPECT_GT(text.size(), message.size());

    EXPECT_EQ(factory->CreatePluginsCollection({}, {}).at("Tool"), first);
}

// A null plug-in is kept under its name, whereas an exception from a creator passes through
// unchanged and no collection is returned.
TEST_F(TirvaneFactoryTest, CollectionFailuresReachTheCaller)
{
    const auto factory = TirvaneFactory::Create({});
    auto* registrator = dynamic_cast<IPluginFactoryRegistrator*>(factory.get());
    ASSERT_NE(registrator, nullptr);
    registrator->RegisterRudidPlugin("Null", [](auto, auto) { return boost::intrusive_ptr<IRudidPlugin>(); });
    const auto plugins = factory->CreatePluginsCollection({}, {});
    ASSERT_EQ(plugins.count("Null"), 1u);
    EXPECT_FALSE(plugins.at("Null"));

    registrator->RegisterRudidPlugin("Throws", [](auto, auto) -> boost::intrusive_ptr<IRudidPlugin> {
        throw std::runtime_error("creator failed");
    });
    // "Null" sorts before "Throws", so its creator has already run when the exception ends the
    // call.
    EXPECT_THROW(factory->CreatePluginsCollection({}, {}), std::runtime_error);

    // A factory of its own, so that the throwing creator registered above plays no part in the
    // result.
    const auto other = TirvaneFactory::Create({});
    // An empty creator is accepted at registration and fails only when the collection calls it.
    dynamic_cast<IPluginFactoryRegistrator&>(*other).RegisterRudidPlugin("Empty", {});
    EXPECT_THROW(other->CreatePluginsCollection({}, {}), std::bad_function_call);
}

TEST_F(TirvaneFactoryTest, LibrariesAreOpenedOnlyFromTheLibraryFolder)
{
    // The library folder itself, by absolute path.
    m_loader.SetPluginFolder({});
    // No such library exists, but the failed attempt still records the full path, built as "lib",
    // the name and ".so".
    const auto fromLibraries = TirvaneFactory::Create({"TirvaneFactoryNoSuchPlugin"});
    const auto records = m_loader.GetRecords();
    ASSERT_EQ(records.count("TirvaneFactoryNoSuchPlugin"), 1u);
    const ioPath path(records.at("TirvaneFactoryNoSuchPlugin").path);
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(
        path.utf8string(),
        (Core::GetLibraryPath(Core::SysPathLibraries) / "libTirvaneFactoryNoSuchPlugin.so").utf8string());
    // The next block compares the number of records with the number of names, so this one must not
    // be counted.
    m_loader.ClearRecords();

    // Names that could point elsewhere open nothing: the loader refuses them and records the refusal.
    m_loader.SetPluginFolder(FixtureFolder().utf8string());
    {
        // A step to the parent folder, a subfolder, a leading slash, an empty name and a space:
        // five distinct names, hence five errors and five records.
        const std::vector<std::string> names = {"../TirvaneFactoryFixtures/TirvaneText", "sub/TirvaneText",
                                                "/TirvaneText", "", "Tirvane Text"};
        LogCapture log;
        const auto factory = TirvaneFactory::Create(names);
        EXPECT_EQ(log.Errors().size(), 5u);
        const auto refused = m_loader.GetRecords();
        EXPECT_EQ(refused.size(), names.size());
        for (const std::string& name : names) {
            ASSERT_EQ(refused.count(name), 1u) << name;
            EXPECT_EQ(refused.at(name).status, 1) << name;
        }
        EXPECT_TRUE(factory->CreatePluginsCollection({}, {}).empty());
    }

    // A plug-in folder outside the library folder, or a relative one, is not used at all.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The last path starts inside the library folder but climbs two levels, first to that folder
    // and then to its parent, and ends in a sibling named lib2. Comparing only the beginning of
    // the text would take it for an inner folder.
    const std::string outside[] = {elsewhere.path().toStdString(), kFixtureFolder,
                                   (FixtureFolder() / ".." / ".." / "lib2").utf8string()};
    for (const std::string& folder : outside) {
        SCOPED_TRACE(folder);
        m_loader.SetPluginFolder(folder);
        // Each round asks for the same name, so an old record could otherwise pass for the result
        // of this folder.
        m_loader.ClearRecords();
        LogCapture log;
        // The name is one that loads from the fixture folder in other tests, so the failure comes
        // from the plug-in folder alone.
        const auto factory = TirvaneFactory::Create({"TirvaneText"});
        EXPECT_EQ(log.Errors().size(), 1u);
        ASSERT_EQ(m_loader.GetRecords().count("TirvaneText"), 1u);
        EXPECT_EQ(m_loader.GetRecords().at("TirvaneText").status, 1);
        EXPECT_TRUE(factory->CreatePluginsCollection({}, {}).empty());
    }
}

}  // namespace
