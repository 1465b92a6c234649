#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

class AdjustToolsWidget;

// The adjust plug-in: one tool, "adjust", whose panel is the adjust panel. Creating it registers the
// tool's seven paint modes (AdjustPaintModes).
class TIRVANEADJUST_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, AdjustToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
