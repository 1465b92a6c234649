#pragma once

#include <TirvaneAutoRestorer/TirvaneAutoRestorerExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

class AutoRestorerWidget;

// The restoration plug-in: the AUTO_RESTORER paint mode (a canvas that draws nothing) and one tool,
// "autoRestorer", whose panel is the restoration panel.
class TIRVANEAUTORESTORER_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, AutoRestorerWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
