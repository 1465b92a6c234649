// The retouch plug-in as the editing window gets it: loaded by name through the plug-in factory, its
// twenty-nine paint modes in the registry, its one tool item and the panel factory.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/RudidPlugin.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PluginNames.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

class TestPaintModes : public IPaintToolsRegistrator
{
};

std::set<std::string> RegisteredNames()
{
    std::set<std::string> names;
    for (const auto& mode : IPaintToolsRegistrator::s_paintModes)
        names.insert(mode.first);
    return names;
}

std::set<std::string> TableNames()
{
    std::set<std::string> names;
    for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table())
        names.insert(mode.name);
    return names;
}

class RetouchPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IPaintToolsRegistrator::s_paintModes.clear();
        IPaintToolsRegistrator::s_cachedPaintModes.clear();
        m_loader.SetDisabled({});
        m_loader.SetPluginFolder({});
    }
    void TearDown() override
    {
        IPaintToolsRegistrator::s_paintModes.clear();
        m_loader.ClearRecords();
    }

    Core::PluginLoader& m_loader = Core::PluginLoader::Instance();
    std::shared_ptr<IPaintToolsRegistrator> m_registrator = std::make_shared<TestPaintModes>();
    std::shared_ptr<IPaintTool> m_paintTool = std::make_shared<Testing::PaintToolProbe>();
};

TEST_F(RetouchPluginTest, TheFactoryLoadsTheLibraryWithOneRetouchItem)
{
    const auto factory = TirvaneFactory::Create({PluginNames::RETOUCH});
    const auto plugins = factory->CreatePluginsCollection(m_registrator, m_paintTool);
    ASSERT_EQ(plugins.count("TirvaneRetouch"), 1u);
    EXPECT_EQ(m_loader.GetRecords().at("TirvaneRetouch").status, 0);
    EXPECT_EQ(RegisteredNames(), TableNames());
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.size(), 29u);
    EXPECT_TRUE(IPaintToolsRegistrator::s_cachedPaintModes.empty());

    const boost::intrusive_ptr<IRudidPlugin>& plugin = plugins.at("TirvaneRetouch");
    ASSERT_EQ(plugin->items.size(), 1u);
    const RudidPluginItem& item = plugin->items.front();
    EXPECT_EQ(item.toolId, 22);
    EXPECT_EQ(item.name, QStringLiteral("retouch"));
    std::unique_ptr<QWidget> a(item.panelFactory());
    std::unique_ptr<QWidget> b(item.panelFactory());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    for (QWidget* panel : {a.get(), b.get()}) {
        EXPECT_NE(dynamic_cast<RetouchToolsWidget*>(panel), nullptr);
        EXPECT_EQ(panel->parent(), nullptr);
    }
}

TEST_F(RetouchPluginTest, CreatingTwiceRegistersTheSameModesAndGivesTwoPlugins)
{
    const auto first = RudidPlugin::Create(m_registrator, m_paintTool);
    const std::set<std::string> once = RegisteredNames();
    std::weak_ptr<IPaintToolsRegistrator> expired;
    {
        auto gone = std::make_shared<TestPaintModes>();
        expired = gone;
    }
    IPaintToolsRegistrator::s_paintModes.clear();
    const auto second = RudidPlugin::Create(expired, m_paintTool);
    EXPECT_EQ(RegisteredNames(), once) << "an expired registrator still registers";
    EXPECT_EQ(once.size(), 29u);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->items.size(), 1u);
    EXPECT_EQ(second->items.size(), 1u);
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
