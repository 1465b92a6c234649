#pragma once

class QWidget;

namespace Zelbor {
namespace Tirvane {

// Gives the widget the name of the tool as its dynamic property "ToolName" and restyles it, so the style
// sheet can give each tool its own look.
void ApplyToolNameStyle(QWidget* widget, int toolId);

}  // namespace Tirvane
}  // namespace Zelbor
