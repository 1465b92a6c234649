/*
 * Binds the denoise tool to the common plug-in base by passing it the tool's id, its name and the
 * paint tool.
 */
#include <TirvaneDenoise/RudidPlugin.h>
#include <TirvaneDenoise/UI/DenoiseToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Denoise, QStringLiteral("denoise"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
