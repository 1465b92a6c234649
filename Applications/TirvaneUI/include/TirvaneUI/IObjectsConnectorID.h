#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {
// Channels of the named-signal bus between the tool bar, the tool-panel stack and the editing window;
// each value equals the constant's name.
namespace IObjectsConnectorID {
// Which tool's panel is the default one. Arguments: DovizIded::IToolsId::Value tool id, bool inner (a
// proposal of the tool bar, which a default fixed from outside overrides).
TIRVANEUI_EXPORT extern const QString CHANGE_TAB_PANEL_DEFAULT;
// Open the share dialog for the current image. No arguments.
TIRVANEUI_EXPORT extern const QString SHARE_FILE;
// Show (building it on first use) the panel of a tool. Arguments: int tool id.
TIRVANEUI_EXPORT extern const QString START_ACTIVATE_TOOL_WIDGET;
}  // namespace IObjectsConnectorID
}  // namespace Tirvane
}  // namespace Zelbor
