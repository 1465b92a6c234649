/*
 * Ties the border tool's id to the functions that create its drawing tool and its settings
 * painter.
 */
#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
#include <TirvaneBorder/RudidPlugin.h>
#include <TirvaneBorder/UI/BorderWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Border, QStringLiteral("border"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    // The id is the one DrawingToolBorder compares shape events with, and the one the constructor
    // gives to ToolPlugin, so the three have to stay the same.
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::BORDER,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Border, &DrawingToolBorder::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        true);
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
