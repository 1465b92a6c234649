/*
 * Ties the restoration tool to its paint mode. The constructor hands ToolPlugin the tool id, the
 * name and the paint tool, and RegisterPaintModes enters the factories of DrawingToolEmpty and
 * SettingsPainter under PaintTools::AUTO_RESTORER. Both places use the same tool id, so they have
 * to change together.
 */
#include <TirvaneAutoRestorer/RudidPlugin.h>
#include <TirvaneAutoRestorer/UI/AutoRestorerWidget.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::AutoRestorer, QStringLiteral("autoRestorer"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::AUTO_RESTORER,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::AutoRestorer, &DrawingToolEmpty::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
}

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
