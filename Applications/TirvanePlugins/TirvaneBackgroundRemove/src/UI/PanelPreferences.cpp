/*
 * Moves the panel's widget values to and from the settings store as integers. Load and Save build
 * their keys through the same Key function, so a value is found again as long as the widget keeps
 * its object name. A value that is not in the store yet falls back to the defaults below. The
 * adaptation slider takes no part in this; RemoveStep::Connect starts it at 0.
 */
#include "UI/PanelPreferences.h"

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

constexpr int DEFAULT_BRUSH_SIZE = 15;
constexpr int DEFAULT_CONTOUR_SMOOTHING = 1;
constexpr int DEFAULT_MASK_BRUSH_SIZE = 45;
constexpr int DEFAULT_MASK_BRUSH_SMOOTHNESS = 15;
constexpr int DEFAULT_REFINE_BRUSH_SIZE = 45;
constexpr int DEFAULT_BLUR_EDGES = 1;
constexpr int DEFAULT_SHIFT_EDGES = 0;
constexpr int DEFAULT_SELECTION_TAB = 0;
// Laid out as AARRGGBB: alpha FF is opaque, and the colour is B38DF7.
constexpr QRgb DEFAULT_PICKER_COLOR = 0xFFB38DF7;

}  // namespace

QRgb PanelPreferences::DefaultPickerColor()
{
    return DEFAULT_PICKER_COLOR;
}

std::string PanelPreferences::Key(const QObject* widget)
{
    // The object name is part of the key, so renaming a widget in the form orphans its stored
    // value.
    return RudidUtil::Settings::Name(widget->objectName().toStdString(), IRestorable::VALUE,
                                     EraseBackgroundToolsWidget::CLASS_ID);
}

void PanelPreferences::Load(const App::ISettingsManager& store, Ui_EraseBackgroundToolsWidget& ui)
{
    const auto read = [&](AbstractSliderWidget* slider, int defaultValue) {
        slider->SetValue(store.GetInt(Key(slider), defaultValue));
    };
    read(ui.brushWidget, DEFAULT_BRUSH_SIZE);
    read(ui.smoothContourSlider, DEFAULT_CONTOUR_SMOOTHING);
    read(ui.brushSizeAdjustEdgeWidget, DEFAULT_MASK_BRUSH_SIZE);
    read(ui.brushSmoothAdjustEdgeWidget, DEFAULT_MASK_BRUSH_SMOOTHNESS);
    read(ui.brushSizeRefineEdgeWidget, DEFAULT_REFINE_BRUSH_SIZE);
    // The store holds signed integers, and an opaque colour does not fit in the positive range:
    // 0xFFB38DF7 is kept as -5009929. The cast back to unsigned restores the same bits.
    const auto color =
        static_cast<std::uint32_t>(store.GetInt(Key(ui.colorPicker), static_cast<int>(DEFAULT_PICKER_COLOR)));
    ui.colorPicker->SetColor(QColor::fromRgba(color));
    read(ui.smoothSlider, DEFAULT_BLUR_EDGES);
    read(ui.morphSlider, DEFAULT_SHIFT_EDGES);
    ui.selectionTabWidget->setCurrentIndex(store.GetInt(Key(ui.selectionTabWidget), DEFAULT_SELECTION_TAB));
}

void PanelPreferences::Save(App::ISettingsManager& store, const Ui_EraseBackgroundToolsWidget& ui)
{
    for (AbstractSliderWidget* slider :
         std::vector<AbstractSliderWidget*>{ui.brushWidget, ui.brushSizeAdjustEdgeWidget,
                                            ui.brushSmoothAdjustEdgeWidget, ui.brushSizeRefineEdgeWidget})
        store.SetInt(Key(slider), slider->GetValue());
    // rgba() keeps the alpha channel, which Load expects in the top byte.
    store.SetInt(Key(ui.colorPicker), static_cast<int>(ui.colorPicker->GetColor().rgba()));
    store.SetInt(Key(ui.smoothSlider), ui.smoothSlider->GetValue());
    store.SetInt(Key(ui.morphSlider), ui.morphSlider->GetValue());
    store.SetInt(Key(ui.selectionTabWidget), ui.selectionTabWidget->currentIndex());
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
