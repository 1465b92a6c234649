/*
 * Sets up the plug-in's base with the Resize tool id, the name "resize" and the paint tool it is
 * given.
 */
#include <TirvaneResize/RudidPlugin.h>
#include <TirvaneResize/UI/ResizeToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Resize, QStringLiteral("resize"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
