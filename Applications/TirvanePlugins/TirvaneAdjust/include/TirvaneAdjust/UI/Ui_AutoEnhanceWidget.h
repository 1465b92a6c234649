#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class ClickSlider;
class ClickableLabel;
class DownloadableResourceButton;

namespace TirvaneAdjust {

// The auto-enhance strip's form: a stack of the button page ("magicButton": the model-download button
// that runs the enhancement) and the intensity page ("magicIntensity": the caption, the intensity slider,
// and the apply and cancel buttons).
class Ui_AutoEnhanceWidget
{
public:
    void setupUi(QFrame* strip);
    void retranslateUi(QFrame* strip);

    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* magicButton = nullptr;
    DownloadableResourceButton* deepEnhanceButton = nullptr;
    QToolButton* autoEnhanceButton = nullptr;
    QWidget* magicIntensity = nullptr;
    QFrame* intensitySliderFrame = nullptr;
    ClickableLabel* label = nullptr;
    ClickSlider* intensitySlider = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QToolButton* saveBtn = nullptr;
    QToolButton* resetBtn = nullptr;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
