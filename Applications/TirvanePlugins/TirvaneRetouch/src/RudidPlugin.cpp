#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/RudidPlugin.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(RudidPluginItem{DovizIded::IToolsId::Retouch, QStringLiteral("retouch"),
                                    [paintTool]() -> QWidget* { return new RetouchToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator> registrator,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    // Registration goes through the process-wide registry, so an expired registrar does not stop it.
    const std::shared_ptr<IPaintToolsRegistrator> keep = registrator.lock();
    RetouchPaintModes::Register();
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
