#include <TirvaneResize/RudidPlugin.h>
#include <TirvaneResize/UI/ResizeToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
{
    items.push_back(RudidPluginItem{DovizIded::IToolsId::Resize, QStringLiteral("resize"),
                                    [paintTool]() -> QWidget* { return new ResizeToolsWidget(paintTool); }});
}

RudidPlugin::~RudidPlugin() = default;

boost::intrusive_ptr<IRudidPlugin> RudidPlugin::Create(std::weak_ptr<IPaintToolsRegistrator>,
                                                       std::weak_ptr<IPaintTool> paintTool)
{
    return boost::intrusive_ptr<IRudidPlugin>(new RudidPlugin(paintTool));
}

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
