#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class CollageToolWidget;

// The collage plug-in: the cached COLLAGE paint mode and one tool, "collage", whose panel is the collage
// panel.
class TIRVANECOLLAGE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, CollageToolWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
