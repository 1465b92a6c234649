#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QVariant>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace StyleProvider {

// An option table: values by option name (case-sensitive), each an int, a bool, a QString or a QPoint.
using Options = std::map<std::string, QVariant>;

// The names of the interface options that differ between the products of the line. Each holds its own
// identifier, except the two container widths, whose key texts are spelt "Wight...".
TIRVANEUTIL_EXPORT extern const std::string TextSpacer;
TIRVANEUTIL_EXPORT extern const std::string TextBottomMargin;
TIRVANEUTIL_EXPORT extern const std::string FileInfoGridColorLine;
TIRVANEUTIL_EXPORT extern const std::string FillSlider;
TIRVANEUTIL_EXPORT extern const std::string ResizePresetWidgetSpacing;
TIRVANEUTIL_EXPORT extern const std::string ResizePresetWidgetBottomSpacing;
TIRVANEUTIL_EXPORT extern const std::string HandModeHotkey;
TIRVANEUTIL_EXPORT extern const std::string HandModeHotkeyName;
TIRVANEUTIL_EXPORT extern const std::string MaxVisibleFontsItems;
TIRVANEUTIL_EXPORT extern const std::string SaveDialogOpenFolderCheckboxAboveSpacer;
TIRVANEUTIL_EXPORT extern const std::string SaveDialogOpenFolderCheckboxBelowSpacer;
TIRVANEUTIL_EXPORT extern const std::string MenuOrientation;
TIRVANEUTIL_EXPORT extern const std::string MenuOffset;
TIRVANEUTIL_EXPORT extern const std::string CopyPasteShadowSpacing;
TIRVANEUTIL_EXPORT extern const std::string CopyPasteShadowLeftSpacer;
TIRVANEUTIL_EXPORT extern const std::string CopyPasteSpacing;
TIRVANEUTIL_EXPORT extern const std::string CopyPasteOutlinePolicyAbsolute;
TIRVANEUTIL_EXPORT extern const std::string ApplyResetSpacer;
TIRVANEUTIL_EXPORT extern const std::string ToolsSelectorMaxCenterElements;
TIRVANEUTIL_EXPORT extern const std::string ToolsSelectorReservedSpace;
TIRVANEUTIL_EXPORT extern const std::string ToolsSelectorButtonHeight;
TIRVANEUTIL_EXPORT extern const std::string SharingIsEnabled;
TIRVANEUTIL_EXPORT extern const std::string TextBalloonsIsEnabled;
TIRVANEUTIL_EXPORT extern const std::string DemoModeIsActive;
TIRVANEUTIL_EXPORT extern const std::string NPSDialogIsActive;
TIRVANEUTIL_EXPORT extern const std::string AboutProductName;
TIRVANEUTIL_EXPORT extern const std::string StatisticsProductName;
// Whether the first start opens the thank-you page of the installation (bool; no table sets it).
TIRVANEUTIL_EXPORT extern const std::string ShowActivatedThanksForInstall;
TIRVANEUTIL_EXPORT extern const std::string WidthLeftContainer;   // "WightLeftContainer"
TIRVANEUTIL_EXPORT extern const std::string WidthRightContainer;  // "WightRightContainer"

// The option of the running product configuration (PLUGIN_CONFIG): a copy of its value, or an invalid
// QVariant when the configuration has no such option. The table is chosen on the first call and never
// changes afterwards. Never throws.
TIRVANEUTIL_EXPORT QVariant Option(const std::string& name);

// The option table of a product configuration, as Option would use it if that configuration ran:
// "Glimmora" the main table, "Snapwell" its own table alone, "Lensory", "Custom" and "GlimmoraFree" their
// own rows over the main table; any other name the main table.
TIRVANEUTIL_EXPORT Options OptionsForConfig(const std::string& configName);

}  // namespace StyleProvider
}  // namespace Tirvane
}  // namespace Zelbor
