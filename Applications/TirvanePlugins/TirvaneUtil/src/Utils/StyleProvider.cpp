/*
 * Answers named look and behaviour options for the edition the plugin is built as. Each edition
 * has a table of values; some are complete in themselves, others hold just their differences and
 * are laid over the main table. OptionsForConfig picks the table by configuration name, and Option
 * reads single values from the table chosen for PLUGIN_CONFIG. A name without a row yields an
 * invalid QVariant, so callers have to allow for that.
 */
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <TirvaneUtil/Utils/PluginConfig.h>

#include <QPoint>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace StyleProvider {

// The keys must stay above the tables: objects in one source file are initialized in the order
// they are defined, and the tables copy these strings while they are being built.
const std::string TextSpacer = "TextSpacer";
const std::string TextBottomMargin = "TextBottomMargin";
const std::string FileInfoGridColorLine = "FileInfoGridColorLine";
const std::string FillSlider = "FillSlider";
const std::string ResizePresetWidgetSpacing = "ResizePresetWidgetSpacing";
const std::string ResizePresetWidgetBottomSpacing = "ResizePresetWidgetBottomSpacing";
const std::string HandModeHotkey = "HandModeHotkey";
const std::string HandModeHotkeyName = "HandModeHotkeyName";
const std::string MaxVisibleFontsItems = "MaxVisibleFontsItems";
const std::string SaveDialogOpenFolderCheckboxAboveSpacer = "SaveDialogOpenFolderCheckboxAboveSpacer";
const std::string SaveDialogOpenFolderCheckboxBelowSpacer = "SaveDialogOpenFolderCheckboxBelowSpacer";
const std::string MenuOrientation = "MenuOrientation";
const std::string MenuOffset = "MenuOffset";
const std::string CopyPasteShadowSpacing = "CopyPasteShadowSpacing";
const std::string CopyPasteShadowLeftSpacer = "CopyPasteShadowLeftSpacer";
const std::string CopyPasteSpacing = "CopyPasteSpacing";
const std::string CopyPasteOutlinePolicyAbsolute = "CopyPasteOutlinePolicyAbsolute";
const std::string ApplyResetSpacer = "ApplyResetSpacer";
const std::string ToolsSelectorMaxCenterElements = "ToolsSelectorMaxCenterElements";
const std::string ToolsSelectorReservedSpace = "ToolsSelectorReservedSpace";
const std::string ToolsSelectorButtonHeight = "ToolsSelectorButtonHeight";
const std::string SharingIsEnabled = "SharingIsEnabled";
const std::string TextBalloonsIsEnabled = "TextBalloonsIsEnabled";
const std::string DemoModeIsActive = "DemoModeIsActive";
const std::string NPSDialogIsActive = "NPSDialogIsActive";
const std::string AboutProductName = "AboutProductName";
const std::string StatisticsProductName = "StatisticsProductName";
const std::string ShowActivatedThanksForInstall = "ShowActivatedThanksForInstall";
const std::string WidthLeftContainer = "WightLeftContainer";
const std::string WidthRightContainer = "WightRightContainer";

namespace {

// Makes a QVariant that holds a QString. Each byte is read as one Latin-1 character, so a literal
// with multi-byte UTF-8 text would come out garbled.
QVariant Text(const char* ascii)
{
    return QVariant(QString::fromLatin1(ascii));
}

// The main product.
const Options optionsGM = {
    {TextSpacer, 76},
    {TextBottomMargin, 12},
    {FileInfoGridColorLine, Text("#344D6D")},
    {FillSlider, true},
    {ResizePresetWidgetSpacing, 14},
    {ResizePresetWidgetBottomSpacing, 12},
    {HandModeHotkey, 32},
    {HandModeHotkeyName, Text("Space")},
    {MaxVisibleFontsItems, 19},
    {SaveDialogOpenFolderCheckboxAboveSpacer, 16},
    {SaveDialogOpenFolderCheckboxBelowSpacer, 30},
    {MenuOrientation, 1},
    {MenuOffset, QPoint(-10, 15)},
    {CopyPasteShadowSpacing, 20},
    {CopyPasteShadowLeftSpacer, 22},
    {CopyPasteSpacing, 4},
    {CopyPasteOutlinePolicyAbsolute, false},
    {ApplyResetSpacer, 12},
    {ToolsSelectorMaxCenterElements, 15},
    {ToolsSelectorReservedSpace, 780},
    {ToolsSelectorButtonHeight, 52},
    {SharingIsEnabled, false},
    {TextBalloonsIsEnabled, true},
    {DemoModeIsActive, true},
    {NPSDialogIsActive, true},
    {AboutProductName, Text("About Zelbor Glimmora")},
    {StatisticsProductName, Text("Zelbor Glimmora")},
};

// The screenshot editor: a table of its own, without the main rows.
const Options optionsSW = {
    {TextSpacer, 26},
    {TextBottomMargin, 8},
    {FileInfoGridColorLine, Text("#4E5463")},
    {FillSlider, false},
    {ResizePresetWidgetSpacing, 11},
    {ResizePresetWidgetBottomSpacing, 11},
    {MaxVisibleFontsItems, 14},
    {CopyPasteShadowSpacing, 21},
    {CopyPasteShadowLeftSpacer, 0},
    {CopyPasteSpacing, 7},
    {CopyPasteOutlinePolicyAbsolute, true},
    {ApplyResetSpacer, 9},
    {ToolsSelectorButtonHeight, 66},
    {SharingIsEnabled, false},
    {TextBalloonsIsEnabled, false},
};

// The editions below keep their own rows over the main table. The right container's width is present
// without a value, which the editing window treats as absent.
const Options optionsLS = {
    {WidthLeftContainer, 94},
    {WidthRightContainer, QVariant()},
};

// Laid over the main table, these rows replace orientation 1 with 0 and the offset (-10, 15) with
// (-220, 15). The rest, such as TextSpacer 76, comes from the main rows.
const Options optionsCustom = {
    {MenuOrientation, 0},
    {MenuOffset, QPoint(-220, 15)},
};

// Switches off two flags that are true in the main table and replaces both product names. A row
// added to the main table reaches this edition too, unless it is overridden here.
const Options optionsGMFree = {
    {DemoModeIsActive, false},
    {NPSDialogIsActive, false},
    {AboutProductName, Text("About Zelbor Glimmora Free")},
    {StatisticsProductName, Text("Zelbor Glimmora Free")},
};

// The edition's table with every main row it lacks added; the edition's own rows stay. The edition
// tables themselves are left as they are, so tables can be made on any thread.
Options MergedOverMain(const Options& edition)
{
    // Starting from the edition matters: insert skips keys that are already present. Starting from
    // the main table and inserting the edition would keep the main values instead.
    Options merged = edition;
    merged.insert(optionsGM.begin(), optionsGM.end());
    return merged;
}

// Pairs a configuration name with a function that makes its table, so a merge is done when a table
// is asked for and not for every edition at startup.
struct Configuration
{
    std::string name;
    std::function<Options()> table;
};

// Snapwell is returned unmerged, so a main row it lacks, such as MenuOrientation, is absent there.
// A new edition has to choose between a full table and MergedOverMain.
const std::vector<Configuration> styleProvider = {
    {"Glimmora", [] { return optionsGM; }},
    {"Snapwell", [] { return optionsSW; }},
    {"Lensory", [] { return MergedOverMain(optionsLS); }},
    {"Custom", [] { return MergedOverMain(optionsCustom); }},
    {"GlimmoraFree", [] { return MergedOverMain(optionsGMFree); }},
};

}  // namespace

// The name must match exactly, including case. An empty or unknown name gets the main table:
// "glimmorafree" would give DemoModeIsActive true, where "GlimmoraFree" gives false. The table is
// returned by value, so the caller may change its copy.
Options OptionsForConfig(const std::string& configName)
{
    for (const Configuration& configuration : styleProvider) {
        if (configuration.name == configName)
            return configuration.table();
    }
    return optionsGM;
}

QVariant Option(const std::string& name)
{
    // Built on the first call and kept until the process ends; the language makes this
    // initialization happen once even with several threads calling.
    static const Options mapForConfig = OptionsForConfig(PLUGIN_CONFIG);
    const auto found = mapForConfig.find(name);
    // An invalid QVariant converts to 0, false or an empty string, so a caller for whom absence
    // matters should test isValid. A row stored as QVariant(), like WidthRightContainer in
    // Lensory, looks the same as a missing row here.
    return found != mapForConfig.end() ? found->second : QVariant();
}

}  // namespace StyleProvider
}  // namespace Tirvane
}  // namespace Zelbor
