#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class RetouchToolsWidget;

// The retouch plug-in: one tool, "retouch", whose panel is the retouch tools panel. Creating it registers
// the tool's twenty-nine paint modes (RetouchPaintModes).
class TIRVANERETOUCH_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, RetouchToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
