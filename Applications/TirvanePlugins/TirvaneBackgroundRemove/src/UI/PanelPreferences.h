#pragma once

#include <QColor>

#include <string>

class QObject;

namespace Zelbor {
namespace App {
class ISettingsManager;
}  // namespace App
namespace Tirvane {
namespace TirvaneBackgroundRemove {

class Ui_EraseBackgroundToolsWidget;

// The background-removal panel's stored preferences: the brush sizes and smoothness, the contour
// smoothing, the custom colour, the edge sliders and the selection tab, with their first-start values.
class PanelPreferences
{
public:
    // The preferences key of a widget: "EraseBackgroundToolsWidget_<object name>Value".
    static std::string Key(const QObject* widget);
    // The custom colour before the user picked one.
    static QRgb DefaultPickerColor();
    static void Load(const App::ISettingsManager& store, Ui_EraseBackgroundToolsWidget& ui);
    // The contour smoothing is read, never written: every start begins with the stored value.
    static void Save(App::ISettingsManager& store, const Ui_EraseBackgroundToolsWidget& ui);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
