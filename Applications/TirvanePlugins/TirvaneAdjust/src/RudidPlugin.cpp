#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/Settings/AdjustPaintModes.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(RudidPluginItem{DovizIded::IToolsId::Adjust, QStringLiteral("adjust"),
                                    [paintTool]() -> QWidget* { return new AdjustToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator>,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    // Registration goes through the process-wide registry, so an expired registrar does not stop it.
    for (const AdjustPaintModes::Mode& mode : AdjustPaintModes::Table())
        IPaintToolsRegistrator::RegisterPaintTool(mode.name, mode.mode, false);
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
