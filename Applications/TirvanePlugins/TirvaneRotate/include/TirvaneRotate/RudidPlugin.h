#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

class RotateToolsWidget;

// The rotate plug-in: the ROTATE and ALIGNMENT_HORIZON paint modes and one tool, "rotate", whose panel
// is the rotate panel.
class TIRVANEROTATE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, RotateToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
