#pragma once

#include <TirvaneResize/TirvaneResizeExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

class ResizeToolsWidget;

// The resize plug-in: one tool, "resize", whose panel is the resize panel; it has no paint mode of its own.
class TIRVANERESIZE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, ResizeToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
