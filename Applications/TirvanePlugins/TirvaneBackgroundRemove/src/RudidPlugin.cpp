#include <TirvaneBackgroundRemove/RudidPlugin.h>
#include <TirvaneBackgroundRemove/Settings/BackgroundRemovePaintModes.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(
        RudidPluginItem{DovizIded::IToolsId::BackgroundRemove, QStringLiteral("backgroundErase"),
                        [paintTool]() -> QWidget* { return new EraseBackgroundToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator> registrator,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    // Registration goes through the process-wide registry, so an expired registrar does not stop it.
    const std::shared_ptr<IPaintToolsRegistrator> keep = registrator.lock();
    for (const BackgroundRemovePaintModes::Mode& mode : BackgroundRemovePaintModes::Table())
        IPaintToolsRegistrator::RegisterPaintTool(mode.name, mode.mode, false);
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
