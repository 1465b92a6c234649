#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

class EffectsToolsWidget;

// The filters plug-in: one tool, "effects", whose panel is the filters gallery; no paint mode of its own.
class TIRVANEEFFECTS_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, EffectsToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
