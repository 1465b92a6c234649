#pragma once

#include <TirvaneObjectRemove/TirvaneObjectRemoveExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

class EraseObjectToolsWidget;

// The object removal plug-in: six paint modes (brush, polygon, lasso, wand, eraser, clone stamp) and one
// tool, "objectErase", whose panel is the object removal panel.
class TIRVANEOBJECTREMOVE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, EraseObjectToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
