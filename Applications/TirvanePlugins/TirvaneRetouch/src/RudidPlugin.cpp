/*
 * Connects the retouch tool to the plug-in framework: the constructor gives ToolPlugin its tool ID
 * and name, and RegisterPaintModes registers the table of retouch modes.
 */
#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/RudidPlugin.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Retouch, QStringLiteral("retouch"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    RetouchPaintModes::Register();
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
