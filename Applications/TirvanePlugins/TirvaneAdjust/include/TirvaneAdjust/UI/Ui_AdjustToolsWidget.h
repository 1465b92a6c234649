#pragma once

#include <vector>

class QFrame;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class DownloadableResourceButton;
class SelectionToolsWidget;

namespace TirvaneAdjust {

class AutoEnhanceWidget;
class OneAdjustEffectSettingsWidget;
class WhiteBalanceWidget;

// The adjust panel's form: the selection tools, the HDR-lighting strip, the automatic-adjustment
// button and the white balance, then the twelve adjustment sliders in four groups, each captioned by
// its accessible name, in a scroll area, and the Reset button below it.
class Ui_AdjustToolsWidget
{
public:
    void setupUi(QWidget* panel);
    // Captions, the centre fill of the sliders that have one, and the Reset button's texts.
    void retranslateUi(QWidget* panel);

    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* adjustContent = nullptr;
    SelectionToolsWidget* selectionToolsWidget = nullptr;
    QFrame* commonToolsFrame = nullptr;
    QFrame* frame = nullptr;
    AutoEnhanceWidget* HDRLightingWidget = nullptr;
    DownloadableResourceButton* AutoAdjustButton = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    WhiteBalanceWidget* whiteBalanceWidget = nullptr;
    OneAdjustEffectSettingsWidget* brightnessWidget = nullptr;
    OneAdjustEffectSettingsWidget* contrastWidget = nullptr;
    OneAdjustEffectSettingsWidget* saturationWidget = nullptr;
    OneAdjustEffectSettingsWidget* exposureWidget = nullptr;
    OneAdjustEffectSettingsWidget* highlightsWidget = nullptr;
    OneAdjustEffectSettingsWidget* shadowsWidget = nullptr;
    OneAdjustEffectSettingsWidget* sharpenWidget = nullptr;
    OneAdjustEffectSettingsWidget* detailsWidget = nullptr;
    OneAdjustEffectSettingsWidget* blurWidget = nullptr;
    OneAdjustEffectSettingsWidget* temperatureWidget = nullptr;
    OneAdjustEffectSettingsWidget* tintWidget = nullptr;
    OneAdjustEffectSettingsWidget* hueWidget = nullptr;
    QToolButton* resetButton = nullptr;

private:
    // The twelve sliders in form order.
    std::vector<OneAdjustEffectSettingsWidget*> Sliders() const;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
