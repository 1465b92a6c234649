#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvanePluginsInt/ToolPlugin.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

class CopyPasteToolWidget;

// The copy-and-paste plug-in: the rectangle, lasso and polygon selection modes, whose tools are made anew
// at each activation, and the paste mode, whose tool stays with the document; one tool, "copyPaste",
// whose panel is the copy-and-paste panel.
class TIRVANECOPYPASTE_EXPORT RudidPlugin : public ToolPlugin<RudidPlugin, CopyPasteToolWidget>
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;
    static void RegisterPaintModes();
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
