/*
 * Ties each paint mode name to a drawing tool that handles the mouse and a settings painter that
 * carries the mode's parameters. RegisterPaintModes stores only factory functions, so no tool or
 * painter is made by it. EraseObjectToolsWidget later binds its buttons to the same names, so a
 * mode needs both its entry here and its button there.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolBrush.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolClone.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolErase.h>
#include <TirvaneObjectRemove/DrawingTool/DrawingToolWand.h>
#include <TirvaneObjectRemove/RudidPlugin.h>
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBasePolygon.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolLassoPolygonImplT.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelEraser.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>
#include <EditCore/Painters/SettingsPainterSelPolygon.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::ObjectRemove, QStringLiteral("objectErase"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    using namespace DovizIded;
    using TirvaneDrawingTools::DrawingToolLassoPolygonImplT;
    using Mode = IPaintToolsRegistrator::PaintMode;
    // Shared by the six modes: each is filed under the object removal tool's id and reports the
    // same statistics name.
    const auto registerMode = [](const std::string& name, Mode::DrawingToolFactory tool,
                                 Mode::SettingsPainterFactory painter) {
        IPaintToolsRegistrator::RegisterPaintTool(
            name,
            Mode(IToolsId::ObjectRemove, tool, painter,
                 StatisticSettings(IStatisticsEventHandler::NAME_OBJECT_RM_TOOL_APPLIED, {})),
            false);
    };
    registerMode(PaintTools::BRUSH, &DrawingToolBrush::Create, &SettingsPainterSelBrush::Create);
    // Polygon and lasso come from a shared template over the common drawing tools, not from
    // DrawingToolSelectionBase.
    registerMode(PaintTools::POLYGON,
                 &DrawingToolLassoPolygonImplT<TirvaneDrawingTools::DrawingToolBasePolygon>::Create,
                 &SettingsPainterSelPolygon::Create);
    registerMode(PaintTools::LASSO,
                 &DrawingToolLassoPolygonImplT<TirvaneDrawingTools::DrawingToolBaseLasso>::Create,
                 &SettingsPainterSelLasso::Create);
    registerMode(PaintTools::WAND, &DrawingToolWand::Create, &SettingsPainterSelWand::Create);
    registerMode(PaintTools::ERASE, &DrawingToolErase::Create, &SettingsPainterSelEraser::Create);
    // The painter made by this factory has no source offset yet; DrawingToolClone replaces it with
    // one that has, at the first stroke after an Alt-click.
    registerMode(PaintTools::CLONE, &DrawingToolClone::Create, &SettingsPainterClone::Create);
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
