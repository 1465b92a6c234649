#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

class DenoiseToolsWidget;

// The denoise plug-in: no paint mode of its own and one tool, "denoise", whose panel is the denoise panel.
class TIRVANEDENOISE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, DenoiseToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
