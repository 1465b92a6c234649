/*
 * Binds the background-removal tool ID and the name "backgroundErase" to a ToolPlugin and
 * registers the modes listed by BackgroundRemovePaintModes::Table. The paint tool comes as a weak
 * pointer, which does not keep it alive.
 */
#include <TirvaneBackgroundRemove/RudidPlugin.h>
#include <TirvaneBackgroundRemove/Settings/BackgroundRemovePaintModes.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

RudidPlugin::RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool)
    : ToolPlugin(DovizIded::IToolsId::BackgroundRemove, QStringLiteral("backgroundErase"), paintTool)
{
}

RudidPlugin::~RudidPlugin() = default;

void RudidPlugin::RegisterPaintModes()
{
    RegisterPaintModeTable(BackgroundRemovePaintModes::Table());
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
