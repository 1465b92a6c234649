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

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Tirvane::Testing;
using namespace Zelbor::Testing;

std::vector<ExpectedPaintMode> ExpectedModes()
{
    using namespace DovizIded;
    const std::string step1 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1_TOOL_SELECTED;
    const std::string step2 = IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP2_TOOL_SELECTED;
    return {
        {PaintTools::MAGNETIC_LASSO, IsExactly<DrawingToolLassoMagnetic>(), SettingsPainter::CLASS_ID, step1},
        {PaintTools::BRUSH_FOREGROUND, IsExactly<DrawingToolBackgroundBrush>(),
         SettingsPainterSelBrushForegroundRemoveBackground::CLASS_ID, step1},
        {PaintTools::BRUSH_BACKGROUND, IsExactly<DrawingToolBackgroundBrush>(),
         SettingsPainterSelBrushBackgroundRemoveBackground::CLASS_ID, step1},
        {PaintTools::ERASE_BACKGROUND, IsExactly<DrawingToolBackgroundErase>(),
         SettingsPainterSelEraserRemoveBackground::CLASS_ID, step1},
        {PaintTools::DRAG_IMAGE, IsExactly<DrawingToolDragImage>(), SettingsPainter::CLASS_ID, ""},
        {PaintTools::BRUSH_REFINE_EDGE, IsExactly<DrawingToolBackgroundRefine>(),
         SettingsPainterSelBrushRefineRemoveBackground::CLASS_ID, step2},
        {PaintTools::MASK_BRUSH_FOREGROUND, IsExactly<DrawingToolBackgroundRefine>(),
         SettingsPainterSelSmoothRemoveBackgroundSelect::CLASS_ID, step2},
        {PaintTools::MASK_BRUSH_BACKGROUND, IsExactly<DrawingToolBackgroundRefine>(),
         SettingsPainterSelSmoothRemoveBackgroundErase::CLASS_ID, step2},
    };
}

struct BackgroundRemoveTool : ToolDescription<RudidPlugin, EraseBackgroundToolsWidget, 8>
{
    static std::string LibraryName() { return "TirvaneBackgroundRemove"; }
    static QString ItemName() { return QStringLiteral("backgroundErase"); }
    static constexpr size_t MODE_COUNT = 8;
    static std::map<std::string, std::string> PaintModes() { return ModeEvents(ExpectedModes()); }
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(BackgroundRemove, ToolPluginContract, BackgroundRemoveTool);

class RudidPluginTest : public ToolPluginContract<BackgroundRemoveTool>
{
};

TEST_F(RudidPluginTest, EachModeMakesItsDrawingToolAndPainter)
{
    CreateThroughFactory();
    ScalableDocumentStage stage;
    ExpectPaintModes(ExpectedModes(), DovizIded::IToolsId::BackgroundRemove,
                     [&stage](const IPaintToolsRegistrator::PaintMode& mode) {
                         return mode.drawingToolFactory(stage.view, stage.document.drawer);
                     });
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
