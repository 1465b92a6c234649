#include <TirvaneEffects/RudidPlugin.h>
#include <TirvaneEffects/UI/EffectsToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(RudidPluginItem{DovizIded::IToolsId::Effects, QStringLiteral("effects"),
                                    [paintTool]() -> QWidget* { return new EffectsToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator>,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
