/*
 * Ties the filters tool to the plug-in base class, passing it the tool's id, the name "effects"
 * and the paint tool.
 */
#include <TirvaneEffects/RudidPlugin.h>
#include <TirvaneEffects/UI/EffectsToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::Effects, QStringLiteral("effects"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
