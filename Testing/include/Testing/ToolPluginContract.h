#pragma once

// What every tool library's plug-in object owes the editing window, as typed test cases each tool's test
// executable instantiates with a description of its own tool:
//
//   struct CropTool : ToolDescription<TirvaneCrop::RudidPlugin, TirvaneCrop::CropToolsWidget, 4>
//   {
//       static std::string LibraryName() { return "TirvaneCrop"; }  // the name the library is opened by
//       static QString ItemName() { return QStringLiteral("crop"); } // its one item's name
//       static constexpr size_t MODE_COUNT = 1;                     // the paint modes Create registers,
//       static std::map<std::string, std::string> PaintModes();     // by name with their statistics events
//       static std::set<std::string> CachedModes();                 // the modes kept per document (none)
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Crop, ToolPluginContract, CropTool);
//
// A tool whose modes are cached names them in CachedModes.
//
// ExpectPaintModes checks the drawing tool and painter of each mode on a stage of the caller's.
// Users link TirvaneFactory, TirvaneUtil and TirvanePluginsInt and run with an application object.
#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvaneUtil/UI/Tools/IToolWidget.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>
#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

// The entry the tool library under test exports.
extern "C" void Registrator(Zelbor::Tirvane::IPluginFactoryRegistrator* registrator);

namespace Zelbor {
namespace Testing {

// One paint mode as a tool registers it: the drawing tool it makes, its painter's class and its statistics
// event (with no parameters).
struct ExpectedPaintMode
{
    std::string name;
    std::function<bool(Tirvane::IDrawingTool*)> isTool;
    std::string painterClass;
    std::string event;
};

// A drawing tool of the class or of a class derived from it.
template <class Tool>
std::function<bool(Tirvane::IDrawingTool*)> IsA()
{
    return [](Tirvane::IDrawingTool* tool) { return dynamic_cast<Tool*>(tool) != nullptr; };
}

// A drawing tool of exactly the class.
template <class Tool>
std::function<bool(Tirvane::IDrawingTool*)> IsExactly()
{
    return [](Tirvane::IDrawingTool* tool) { return typeid(*tool) == typeid(Tool); };
}

// The modes' names with their statistics events, as a tool description's PaintModes gives them.
inline std::map<std::string, std::string> ModeEvents(const std::vector<ExpectedPaintMode>& expectedModes)
{
    std::map<std::string, std::string> modes;
    for (const ExpectedPaintMode& expected : expectedModes)
        modes[expected.name] = expected.event;
    return modes;
}

// Every expected mode is in the registry under the tool, and makes a drawing tool (through makeTool, on the
// caller's stage) and a painter of the expected classes.
inline void ExpectPaintModes(
    const std::vector<ExpectedPaintMode>& expectedModes, DovizIded::IToolsId::Value toolId,
    const std::function<SP<Tirvane::IDrawingTool>(const Tirvane::IPaintToolsRegistrator::PaintMode&)>&
        makeTool)
{
    for (const ExpectedPaintMode& expected : expectedModes) {
        SCOPED_TRACE(expected.name);
        const auto found = Tirvane::IPaintToolsRegistrator::s_paintModes.find(expected.name);
        ASSERT_NE(found, Tirvane::IPaintToolsRegistrator::s_paintModes.end());
        const Tirvane::IPaintToolsRegistrator::PaintMode& mode = found->second;
        EXPECT_EQ(mode.toolId, toolId);
        const SP<Tirvane::IDrawingTool> tool = makeTool(mode);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->GetRefCount(), 1);
        EXPECT_TRUE(expected.isTool(tool.get()));
        const SP<DovizIded::ISettingsPainter> painter = mode.settingsPainterFactory();
        ASSERT_TRUE(painter);
        EXPECT_EQ(painter->GetClassId(), expected.painterClass);
        EXPECT_EQ(mode.statistics.GetName(), expected.event);
        EXPECT_TRUE(mode.statistics.GetParams().empty());
    }
}

// The parts of a tool's description that most tools share: the plug-in class, the class of the panel its
// one item makes, the tool id of the item and the modes, no paint mode and no paint tool.
template <class PluginClass, class PanelClass, int toolId>
struct ToolDescription
{
    using Plugin = PluginClass;
    using Panel = PanelClass;
    static constexpr int TOOL_ID = toolId;
    static constexpr size_t MODE_COUNT = 0;
    static std::map<std::string, std::string> PaintModes() { return {}; }
    // The modes whose drawing tools stay with the document while another mode is active.
    static std::set<std::string> CachedModes() { return {}; }
    static std::shared_ptr<Tirvane::IPaintTool> PaintTool() { return nullptr; }
};

template <class Tool>
class ToolPluginContract : public ::testing::Test
{
protected:
    using Plugins = std::map<std::string, boost::intrusive_ptr<Tirvane::IRudidPlugin>>;

    void SetUp() override
    {
        Tirvane::IPaintToolsRegistrator::s_paintModes.clear();
        Tirvane::IPaintToolsRegistrator::s_cachedPaintModes.clear();
        m_loader.SetDisabled({});
        m_loader.SetPluginFolder({});
    }
    void TearDown() override
    {
        Tirvane::IPaintToolsRegistrator::s_paintModes.clear();
        m_loader.ClearRecords();
    }

    // The plug-ins the factory makes of the real library, found in the library folder by its name.
    Plugins CreateThroughFactory()
    {
        const auto factory = Tirvane::TirvaneFactory::Create({Tool::LibraryName()});
        return factory->CreatePluginsCollection(m_registrator, m_paintTool);
    }

    // The registered modes' names and statistics events.
    static std::map<std::string, std::string> RegisteredModes()
    {
        std::map<std::string, std::string> modes;
        for (const auto& entry : Tirvane::IPaintToolsRegistrator::s_paintModes)
            modes[entry.first] = entry.second.statistics.GetName();
        return modes;
    }

    // Each registered mode belongs to the tool; the cached ones are those the tool names.
    static void ExpectModesOfTheTool()
    {
        EXPECT_EQ(RegisteredModes(), Tool::PaintModes());
        EXPECT_EQ(Tirvane::IPaintToolsRegistrator::s_paintModes.size(), Tool::MODE_COUNT);
        const auto& cached = Tirvane::IPaintToolsRegistrator::s_cachedPaintModes;
        EXPECT_EQ(std::set<std::string>(cached.begin(), cached.end()), Tool::CachedModes());
        for (const auto& entry : Tirvane::IPaintToolsRegistrator::s_paintModes)
            EXPECT_EQ(entry.second.toolId, Tool::TOOL_ID) << entry.first;
    }

    class IdleRegistrator : public Tirvane::IPaintToolsRegistrator
    {
    };

    Core::PluginLoader& m_loader = Core::PluginLoader::Instance();
    std::shared_ptr<Tirvane::IPaintToolsRegistrator> m_registrator = std::make_shared<IdleRegistrator>();
    std::shared_ptr<Tirvane::IPaintTool> m_paintTool = Tool::PaintTool();
};

TYPED_TEST_SUITE_P(ToolPluginContract);

TYPED_TEST_P(ToolPluginContract, TheFactoryLoadsTheLibraryByNameWhichRegistersItsModes)
{
    const auto plugins = this->CreateThroughFactory();
    ASSERT_EQ(plugins.size(), 1u);
    ASSERT_EQ(plugins.count(TypeParam::LibraryName()), 1u);
    EXPECT_EQ(this->m_loader.GetRecords().at(TypeParam::LibraryName()).status, 0);
    this->ExpectModesOfTheTool();
}

TYPED_TEST_P(ToolPluginContract, OneToolItemWhosePanelFactoryMakesANewPanelEachCall)
{
    const auto plugins = this->CreateThroughFactory();
    // Made by the factory, and made directly without a registrar.
    for (const boost::intrusive_ptr<Tirvane::IRudidPlugin>& plugin :
         {plugins.at(TypeParam::LibraryName()), TypeParam::Plugin::Create({}, this->m_paintTool)}) {
        ASSERT_TRUE(plugin);
        ASSERT_EQ(plugin->items.size(), 1u);
        const Tirvane::RudidPluginItem& item = plugin->items.front();
        EXPECT_EQ(item.toolId, TypeParam::TOOL_ID);
        EXPECT_EQ(item.name, TypeParam::ItemName());
        std::unique_ptr<QWidget> a(item.panelFactory());
        std::unique_ptr<QWidget> b(item.panelFactory());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.get(), b.get());
        for (QWidget* panel : {a.get(), b.get()}) {
            EXPECT_NE(dynamic_cast<typename TypeParam::Panel*>(panel), nullptr);
            auto* tool = dynamic_cast<Tirvane::IToolWidget*>(panel);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(tool->GetId(), TypeParam::TOOL_ID);
            EXPECT_EQ(panel->parent(), nullptr);
        }
        // The same panel, built as a child of the widget handed over (the window's panel stack).
        ASSERT_TRUE(item.panelFactoryInParent);
        QWidget stack;
        QWidget* inside = item.panelFactoryInParent(&stack);
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(inside->parent(), &stack);
        EXPECT_NE(dynamic_cast<typename TypeParam::Panel*>(inside), nullptr);
    }
}

TYPED_TEST_P(ToolPluginContract, CreatingAgainReplacesTheModesEvenWithAnExpiredRegistrar)
{
    const auto first = this->CreateThroughFactory();
    // Stale records in place of the first registration: the second one must replace every one.
    for (auto& entry : Tirvane::IPaintToolsRegistrator::s_paintModes) {
        entry.second.toolId = DovizIded::IToolsId::Value(TypeParam::TOOL_ID + 1);
        entry.second.statistics = DovizIded::StatisticSettings("stale", {});
    }
    const boost::intrusive_ptr<Tirvane::IRudidPlugin> second =
        TypeParam::Plugin::Create(this->m_registrator, this->m_paintTool);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_NE(second.get(), first.at(TypeParam::LibraryName()).get());
    EXPECT_EQ(second->items.size(), 1u);
    this->ExpectModesOfTheTool();

    std::weak_ptr<Tirvane::IPaintToolsRegistrator> expired;
    {
        const auto gone = std::make_shared<typename TestFixture::IdleRegistrator>();
        expired = gone;
    }
    Tirvane::IPaintToolsRegistrator::s_paintModes.clear();
    const boost::intrusive_ptr<Tirvane::IRudidPlugin> third =
        TypeParam::Plugin::Create(expired, this->m_paintTool);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->items.size(), 1u);
    this->ExpectModesOfTheTool();
}

TYPED_TEST_P(ToolPluginContract, ReleasingTheLastReferenceDeletesThePlugin)
{
    class Probe : public TypeParam::Plugin
    {
    public:
        explicit Probe(bool& deleted)
            : TypeParam::Plugin(std::weak_ptr<Tirvane::IPaintTool>()), m_deleted(deleted)
        {
        }
        ~Probe() override { m_deleted = true; }

    private:
        bool& m_deleted;
    };
    bool deleted = false;
    Tirvane::IRudidPlugin* plugin = new Probe(deleted);
    EXPECT_EQ(plugin->AddRef(), 1);
    EXPECT_EQ(plugin->AddRef(), 2);
    EXPECT_EQ(plugin->Release(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(plugin->GetRefCount(), 1);
    EXPECT_EQ(plugin->Release(), 0);
    EXPECT_TRUE(deleted);
}

// The library's entry registers one creator under the library's name: a second call throws the duplicate
// error and the first creator still works.
TYPED_TEST_P(ToolPluginContract, TheEntryRegistersOnceUnderTheLibraryName)
{
    const boost::intrusive_ptr<Tirvane::IPluginFactory> factory =
        Tirvane::TirvaneFactory::Create({TypeParam::LibraryName()});
    auto* registrar = dynamic_cast<Tirvane::IPluginFactoryRegistrator*>(factory.get());
    ASSERT_TRUE(registrar);
    try {
        Registrator(registrar);
        FAIL() << "a second registration went through";
    } catch (const std::logic_error& e) {
        const std::string expected =
            "Rudid plugin with name " + TypeParam::LibraryName() + " has been already registered!";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    const auto plugins = factory->CreatePluginsCollection({}, {});
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins.begin()->first, TypeParam::LibraryName());
    ASSERT_EQ(plugins.begin()->second->items.size(), 1u);
}

REGISTER_TYPED_TEST_SUITE_P(ToolPluginContract, TheFactoryLoadsTheLibraryByNameWhichRegistersItsModes,
                            OneToolItemWhosePanelFactoryMakesANewPanelEachCall,
                            CreatingAgainReplacesTheModesEvenWithAnExpiredRegistrar,
                            ReleasingTheLastReferenceDeletesThePlugin,
                            TheEntryRegistersOnceUnderTheLibraryName);

}  // namespace Testing
}  // namespace Zelbor
