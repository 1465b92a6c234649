#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

class EraseBackgroundToolsWidget;

// The background-removal plug-in: one tool, "backgroundErase", whose panel is the background-removal
// panel. Creating it registers the tool's eight paint modes (BackgroundRemovePaintModes).
class TIRVANEBACKGROUNDREMOVE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, EraseBackgroundToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
