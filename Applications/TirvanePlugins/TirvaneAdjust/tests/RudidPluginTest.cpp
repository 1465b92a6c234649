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

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Tirvane::Testing;
using namespace Zelbor::Testing;

// One row per paint mode: its id, a check on the class of the drawing tool, the class id of the
// painter and the statistics event expected for it. The contract tests read the table through
// PaintModes() and the test at the end reads it directly, so a change here reaches both.
std::vector<ExpectedPaintMode> ExpectedModes()
{
    using namespace DovizIded;
    // The six selecting modes share this one event; ADJUST_DEFAULT selects nothing and expects an
    // empty name.
    const std::string selected = IStatisticsEventHandler::NAME_SELECTION_TOOL_SELECTED;
    using Lasso = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBaseLasso>;
    using Polygon = DrawingToolLassoT<TirvaneDrawingTools::DrawingToolBasePolygon>;
    // Lasso and polygon are one template over two bases, so the type check tells them apart by the
    // template argument alone.
    return {
        {PaintTools::ADJUST_DEFAULT, IsA<DrawingToolDefault>(), SettingsPainterOneInputEffectStub::CLASS_ID,
         ""},
        {PaintTools::ADJUST_SELECT_BRUSH, IsA<DrawingToolBrush>(),
         SettingsPainterOneInputEffectBrush::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_ERASE, IsA<DrawingToolErase>(),
         SettingsPainterOneInputEffectEraser::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_LASSO, IsA<Lasso>(), SettingsPainterOneInputEffectLasso::CLASS_ID,
         selected},
        {PaintTools::ADJUST_SELECT_POLYGON, IsA<Polygon>(), SettingsPainterOneInputEffectPolygon::CLASS_ID,
         selected},
        {PaintTools::ADJUST_SELECT_RECT, IsA<DrawingToolRectangle>(),
         SettingsPainterOneInputEffectRectangle::CLASS_ID, selected},
        {PaintTools::ADJUST_SELECT_WAND, IsA<DrawingToolWand>(), SettingsPainterOneInputEffectWand::CLASS_ID,
         selected},
    };
}

// Describes the plug-in to the typed contract suite at compile time: plug-in class, panel class
// and tool id as template arguments, the rest as static members.
struct AdjustTool : ToolDescription<RudidPlugin, AdjustToolsWidget, DovizIded::IToolsId::Adjust>
{
    static std::string LibraryName() { return "TirvaneAdjust"; }
    static QString ItemName() { return QStringLiteral("adjust"); }
    // One default mode plus six selecting ones. The number is written out, not taken from
    // ExpectedModes(), so a new mode needs both a new row and a new count.
    static constexpr size_t MODE_COUNT = 7;
    static std::map<std::string, std::string> PaintModes() { return ModeEvents(ExpectedModes()); }
};

// Runs the whole contract suite for AdjustTool, in addition to the test written out below.
INSTANTIATE_TYPED_TEST_SUITE_P(Adjust, ToolPluginContract, AdjustTool);

// Derives from the contract fixture to reach its helpers, such as the creation through the
// factory.
class RudidPluginTest : public ToolPluginContract<AdjustTool>
{
};

TEST_F(RudidPluginTest, EachModeMakesItsDrawingToolAndPainter)
{
    // The plug-in is created first, so that its modes are there to be looked up.
    CreateThroughFactory();
    DocumentStage stage;
    ExpectPaintModes(ExpectedModes(), DovizIded::IToolsId::Adjust,
                     [&stage](const IPaintToolsRegistrator::PaintMode& mode) {
                         // Each mode's factory builds its tool on the same view and drawer. The
                         // stage is captured by reference and therefore has to live until
                         // ExpectPaintModes returns.
                         return mode.drawingToolFactory(stage.view, stage.drawer);
                     });
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
