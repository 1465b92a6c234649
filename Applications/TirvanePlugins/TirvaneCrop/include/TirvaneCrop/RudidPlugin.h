#pragma once

#include <TirvaneCrop/TirvaneCropExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

class CropToolsWidget;

// The crop plug-in: the CROP paint mode and one tool, "crop", whose panel is the crop panel.
class TIRVANECROP_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, CropToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
