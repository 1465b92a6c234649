#include <TirvaneEffects/RudidPlugin.h>
#include <TirvaneEffects/UI/EffectsToolsWidget.h>

#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>
#include <TirvanePluginsInt/IRudidPlugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

extern "C" void Registrator(Zelbor::Tirvane::IPluginFactoryRegistrator* registrator);

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

// The factory opens the library by its name and the entry registers exactly "TirvaneEffects"; a second
// registration throws the duplicate error and the first creator still works.
TEST(RegistratorTest, RegistersOnceUnderItsName)
{
    const boost::intrusive_ptr<IPluginFactory> factory = TirvaneFactory::Create({"TirvaneEffects"});
    auto* registrar = dynamic_cast<IPluginFactoryRegistrator*>(factory.get());
    ASSERT_TRUE(registrar);
    try {
        Registrator(registrar);
        FAIL() << "a second registration went through";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Rudid plugin with name TirvaneEffects has been already registered!", 0),
                  0u)
            << e.what();
    }
    const auto plugins = factory->CreatePluginsCollection({}, {});
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins.begin()->first, "TirvaneEffects");
    ASSERT_EQ(plugins.begin()->second->items.size(), 1u);
}

// Without a registrar the plug-in still offers its one tool, whose factory makes a new panel per call.
TEST(RudidPluginTest, OneToolWithAPanelPerCall)
{
    const boost::intrusive_ptr<IRudidPlugin> plugin = RudidPlugin::Create({}, {});
    ASSERT_EQ(plugin->items.size(), 1u);
    const RudidPluginItem& item = plugin->items.front();
    EXPECT_EQ(item.toolId, 2);
    EXPECT_EQ(item.name, "effects");
    std::unique_ptr<QWidget> first(item.panelFactory());
    std::unique_ptr<QWidget> second(item.panelFactory());
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(dynamic_cast<EffectsToolsWidget*>(first.get()));
    EXPECT_EQ(first->parent(), nullptr);
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
