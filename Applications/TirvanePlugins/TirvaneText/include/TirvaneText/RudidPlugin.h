#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

class TextToolsWidget;

// The text plug-in: the cached TEXT paint mode, whose drawing tool keeps the document's texts and
// balloons on the scene whichever tool is current, and one tool, "text", whose panel is the text panel.
class TIRVANETEXT_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, TextToolsWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
