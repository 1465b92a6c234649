// The background-removal plug-in as the editing window gets it: loaded by name through the plug-in
// factory, its eight paint modes in the registry with their tools, painters and statistics, its one tool
// item and panel factory, and its bus channel names.
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundBrush.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundErase.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundRefine.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolDragImage.h>
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolLassoMagnetic.h>
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/RudidPlugin.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "BackgroundRemoveTestSupport.h"
#include "PanelTestSupport.h"

#include <TirvaneFactory/TirvaneFactory.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PluginNames.h>

#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using DovizIded::IStatisticsEventHandler;

class TestPaintModes : public IPaintToolsRegistrator
{
};

struct ExpectedMode
{
    const std::string& name;
    const std::type_info& tool;
    const std::string& painterClass;
    std::string event;
};

std::vector<ExpectedMode> ExpectedModes()
{
    using namespace DovizIded;
    const std::string step1 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1_TOOL_SELECTED;
    const std::string step2 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP2_TOOL_SELECTED;
    return {
        {PaintTools::MAGNETIC_LASSO, typeid(DrawingToolLassoMagnetic), SettingsPainter::CLASS_ID, step1},
        {PaintTools::BRUSH_FOREGROUND, typeid(DrawingToolBackgroundBrush),
         SettingsPainterSelBrushForegroundRemoveBackground::CLASS_ID, step1},
        {PaintTools::BRUSH_BACKGROUND, typeid(DrawingToolBackgroundBrush),
         SettingsPainterSelBrushBackgroundRemoveBackground::CLASS_ID, step1},
        {PaintTools::ERASE_BACKGROUND, typeid(DrawingToolBackgroundErase),
         SettingsPainterSelEraserRemoveBackground::CLASS_ID, step1},
        {PaintTools::DRAG_IMAGE, typeid(DrawingToolDragImage), SettingsPainter::CLASS_ID, ""},
        {PaintTools::BRUSH_REFINE_EDGE, typeid(DrawingToolBackgroundRefine),
         SettingsPainterSelBrushRefineRemoveBackground::CLASS_ID, step2},
        {PaintTools::MASK_BRUSH_FOREGROUND, typeid(DrawingToolBackgroundRefine),
         SettingsPainterSelSmoothRemoveBackgroundSelect::CLASS_ID, step2},
        {PaintTools::MASK_BRUSH_BACKGROUND, typeid(DrawingToolBackgroundRefine),
         SettingsPainterSelSmoothRemoveBackgroundErase::CLASS_ID, step2},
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

    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> CreateThroughFactory()
    {
        const auto factory = TirvaneFactory::Create({PluginNames::BACKGROUND_REMOVE});
        return factory->CreatePluginsCollection(m_registrator, m_paintTool);
    }

    Core::PluginLoader& m_loader = Core::PluginLoader::Instance();
    std::shared_ptr<IPaintToolsRegistrator> m_registrator = std::make_shared<TestPaintModes>();
    std::shared_ptr<IPaintTool> m_paintTool = std::make_shared<Testing::QuietPaintTool>();
};

TEST_F(RudidPluginTest, TheFactoryLoadsTheLibraryWhichRegistersTheEightModesOfToolEight)
{
    const auto plugins = CreateThroughFactory();
    ASSERT_EQ(plugins.count("TirvaneBackgroundRemove"), 1u);
    EXPECT_EQ(m_loader.GetRecords().at("TirvaneBackgroundRemove").status, 0);
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.size(), 8u);
    EXPECT_TRUE(IPaintToolsRegistrator::s_cachedPaintModes.empty());

    ScalableDocumentStage stage;
    for (const ExpectedMode& expected : ExpectedModes()) {
        SCOPED_TRACE(expected.name);
        const IPaintToolsRegistrator::PaintMode& mode =
            IPaintToolsRegistrator::s_paintModes.at(expected.name);
        EXPECT_EQ(mode.toolId, DovizIded::IToolsId::BackgroundRemove);
        const SP<IDrawingTool> tool = mode.drawingToolFactory(stage.view, stage.document.drawer);
        ASSERT_TRUE(tool);
        EXPECT_EQ(typeid(*tool), expected.tool);
        const SP<DovizIded::ISettingsPainter> painter = mode.settingsPainterFactory();
        ASSERT_TRUE(painter);
        EXPECT_EQ(painter->GetClassId(), expected.painterClass);
        EXPECT_EQ(mode.statistics.GetName(), expected.event);
        EXPECT_TRUE(mode.statistics.GetParams().empty());
    }
}

TEST_F(RudidPluginTest, BothBrushesShareTheToolClassButNotThePainterClass)
{
    CreateThroughFactory();
    const auto& foreground = IPaintToolsRegistrator::s_paintModes.at(PaintTools::BRUSH_FOREGROUND);
    const auto& background = IPaintToolsRegistrator::s_paintModes.at(PaintTools::BRUSH_BACKGROUND);
    DocumentStage stage;
    const SP<IDrawingTool> a = foreground.drawingToolFactory(stage.view, stage.drawer);
    const SP<IDrawingTool> b = background.drawingToolFactory(stage.view, stage.drawer);
    EXPECT_EQ(typeid(*a), typeid(*b));
    EXPECT_NE(foreground.settingsPainterFactory()->GetClassId(),
              background.settingsPainterFactory()->GetClassId());
}

TEST_F(RudidPluginTest, OneToolItemWhosePanelFactoryMakesANewPanelEachCall)
{
    const auto plugins = CreateThroughFactory();
    const boost::intrusive_ptr<IRudidPlugin>& plugin = plugins.at("TirvaneBackgroundRemove");
    ASSERT_EQ(plugin->items.size(), 1u);
    const RudidPluginItem& item = plugin->items.front();
    EXPECT_EQ(item.toolId, 8);
    EXPECT_EQ(item.name, QStringLiteral("backgroundErase"));
    std::unique_ptr<QWidget> a(item.panelFactory());
    std::unique_ptr<QWidget> b(item.panelFactory());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    for (QWidget* panel : {a.get(), b.get()}) {
        EXPECT_NE(dynamic_cast<EraseBackgroundToolsWidget*>(panel), nullptr);
        EXPECT_EQ(panel->parent(), nullptr);
    }
}

TEST(BackgroundRemoveChannels, EachValueEqualsItsName)
{
    namespace Id = IObjectsConnectorID;
    const std::vector<std::pair<QString, const char*>> channels = {
        {Id::REMOVE_BACKGROUND_SET_PAD_COLOR, "REMOVE_BACKGROUND_SET_PAD_COLOR"},
        {Id::REMOVE_BACKGROUND_UPDATE_CONTOUR, "REMOVE_BACKGROUND_UPDATE_CONTOUR"},
        {Id::REMOVE_BACKGROUND_READY_FOR_SETUP, "REMOVE_BACKGROUND_READY_FOR_SETUP"},
        {Id::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS, "REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS"},
        {Id::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED,
         "REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED"},
    };
    for (const auto& channel : channels)
        EXPECT_EQ(channel.first, QString::fromLatin1(channel.second));
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
