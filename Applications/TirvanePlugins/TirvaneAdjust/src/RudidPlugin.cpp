/*
 * Identifies the plug-in to the ToolPlugin base by tool id and the name "adjust", and hands over
 * the table from AdjustPaintModes when paint modes are registered.
 */
#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/Settings/AdjustPaintModes.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Adjust, QStringLiteral("adjust"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    RegisterPaintModeTable(AdjustPaintModes::Table());
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
