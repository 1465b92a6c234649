// The adjust plug-in as the editing window gets it: loaded by name through the plug-in factory, its
// seven paint modes in the registry with their tools, painters and statistics, its one tool item and
// panel factory, and its reference count.
#include <TirvaneAdjust/DrawingTool/DrawingToolBrush.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolDefault.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolErase.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolLassoT.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolRectangle.h>
#include <TirvaneAdjust/DrawingTool/DrawingToolWand.h>
#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>

#include "DrawingToolsTestSupport.h"

#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PluginNames.h>

#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::IStatisticsEventHandler;

class TestPaintModes : public IPaintToolsRegistrator
{
};

struct ExpectedMode
{
    const std::string& name;
    std::function<bool(IDrawingTool*)> isTool;
    const std::string& painterClass;
    std::string event;
};

template <class Tool>
std::function<bool(IDrawingTool*)> Is()
{
    return [](IDrawingTool* tool) { return dynamic_cast<Tool*>(tool) != nullptr; };
}

std::vector<ExpectedMode> ExpectedModes()
{
    using namespace DovizIded;
    const std::string selected = IStatisticsEventHandler::NAME_SELECTION_TOOL_SELECTED;
    using Lasso = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBaseLasso>;
    using Polygon = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBasePolygon>;
    return {
        {PaintTools::ADJUST_DEFAULT, Is<DrawingToolDefault>(), SettingsPainterOneInputEffectStub::CLASS_ID,
         ""},
        {PaintTools::ADJUST_SELECT_BRUSH, Is<DrawingToolBrush>(),
         SettingsPainterOneInputEffectBrush::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_ERASE, Is<DrawingToolErase>(),
         SettingsPainterOneInputEffectEraser::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_LASSO, Is<Lasso>(), SettingsPainterOneInputEffectLasso::CLASS_ID,
         selected},
        {PaintTools::ADJUST_SELECT_POLYGON, Is<Polygon>(), SettingsPainterOneInputEffectPolygon::CLASS_ID,
         selected},
        {PaintTools::ADJUST_SELECT_RECT, Is<DrawingToolRectangle>(),
         SettingsPainterOneInputEffectRectangle::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_WAND, Is<DrawingToolWand>(), SettingsPainterOneInputEffectWand::CLASS_ID,
         selected},
    };
}

class RudidPluginTest : public ::testing::Test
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

    // The plug-ins the factory makes of the real library, found in the library folder by its name.
    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> CreateThroughFactory()
    {
        const auto factory = TirvaneFactory::Create({PluginNames::ADJUST});
        return factory->CreatePluginsCollection(m_registrator, std::weak_ptr<IPaintTool>());
    }

    std::set<std::string> ModeNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : IPaintToolsRegistrator::s_paintModes)
            names.insert(entry.first);
        return names;
    }

    Core::PluginLoader& m_loader = Core::PluginLoader::Instance();
    std::shared_ptr<IPaintToolsRegistrator> m_registrator = std::make_shared<TestPaintModes>();
};

TEST_F(RudidPluginTest, TheFactoryLoadsTheLibraryWhichRegistersTheSevenModes)
{
    const auto plugins = CreateThroughFactory();
    ASSERT_EQ(plugins.size(), 1u);
    ASSERT_EQ(plugins.count("TirvaneAdjust"), 1u);
    EXPECT_EQ(m_loader.GetRecords().at("TirvaneAdjust").status, 0);

    std::set<std::string> expectedNames;
    for (const ExpectedMode& expected : ExpectedModes())
        expectedNames.insert(expected.name);
    EXPECT_EQ(ModeNames(), expectedNames);
    EXPECT_TRUE(IPaintToolsRegistrator::s_cachedPaintModes.empty());

    DocumentStage stage;
    for (const ExpectedMode& expected : ExpectedModes()) {
        SCOPED_TRACE(expected.name);
        const IPaintToolsRegistrator::PaintMode& mode =
            IPaintToolsRegistrator::s_paintModes.at(expected.name);
        EXPECT_EQ(mode.toolId, DovizIded::IToolsId::Adjust);
        const SP<IDrawingTool> tool = mode.drawingToolFactory(stage.view, stage.drawer);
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

TEST_F(RudidPluginTest, ASecondCreateRegistersTheSameModesAgain)
{
    const auto first = CreateThroughFactory();
    // Stale records in place of the first registration: the second one must replace every one.
    for (auto& entry : IPaintToolsRegistrator::s_paintModes) {
        entry.second.toolId = DovizIded::IToolsId::Crop;
        entry.second.statistics = DovizIded::StatisticSettings("stale", {});
    }
    const boost::intrusive_ptr<IRudidPlugin> second =
        RudidPlugin::Create(m_registrator, std::weak_ptr<IPaintTool>());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(ModeNames().size(), 7u);
    for (const ExpectedMode& expected : ExpectedModes()) {
        const IPaintToolsRegistrator::PaintMode& mode =
            IPaintToolsRegistrator::s_paintModes.at(expected.name);
        EXPECT_EQ(mode.toolId, DovizIded::IToolsId::Adjust) << expected.name;
        EXPECT_EQ(mode.statistics.GetName(), expected.event) << expected.name;
    }
    // An expired registrar does not stop the registration.
    IPaintToolsRegistrator::s_paintModes.clear();
    RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator>(), std::weak_ptr<IPaintTool>());
    EXPECT_EQ(ModeNames().size(), 7u);
}

TEST_F(RudidPluginTest, OneToolItemWhosePanelFactoryMakesANewPanelEachCall)
{
    const auto plugins = CreateThroughFactory();
    const boost::intrusive_ptr<IRudidPlugin>& plugin = plugins.at("TirvaneAdjust");
    ASSERT_EQ(plugin->items.size(), 1u);
    const RudidPluginItem& item = plugin->items.front();
    EXPECT_EQ(item.toolId, DovizIded::IToolsId::Adjust);
    EXPECT_EQ(item.name, QStringLiteral("adjust"));
    std::unique_ptr<QWidget> a(item.panelFactory());
    std::unique_ptr<QWidget> b(item.panelFactory());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    for (QWidget* panel : {a.get(), b.get()}) {
        auto* adjust = dynamic_cast<AdjustToolsWidget*>(panel);
        ASSERT_NE(adjust, nullptr);
        EXPECT_EQ(adjust->GetId(), DovizIded::IToolsId::Adjust);
        EXPECT_EQ(panel->parent(), nullptr);
    }
}

TEST_F(RudidPluginTest, ReleasingTheLastReferenceDeletesThePlugin)
{
    class Probe : public RudidPlugin
    {
    public:
        explicit Probe(bool& deleted) : RudidPlugin(std::weak_ptr<IPaintTool>()), m_deleted(deleted) {}
        ~Probe() override { m_deleted = true; }

    private:
        bool& m_deleted;
    };
    bool deleted = false;
    IRudidPlugin* plugin = new Probe(deleted);
    EXPECT_EQ(plugin->AddRef(), 1);
    EXPECT_EQ(plugin->AddRef(), 2);
    EXPECT_EQ(plugin->Release(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(plugin->GetRefCount(), 1);
    EXPECT_EQ(plugin->Release(), 0);
    EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
