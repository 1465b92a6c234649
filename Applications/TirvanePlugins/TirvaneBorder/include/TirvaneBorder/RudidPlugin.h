#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class BorderWidget;

// The border plug-in: the cached BORDER paint mode and one tool, "border", whose panel is the border panel.
class TIRVANEBORDER_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, BorderWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
