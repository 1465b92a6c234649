#pragma once

class QGridLayout;
class QLabel;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class InfoTipStatisticButton;
class PipetteButton;

namespace TirvaneAdjust {

// The white-balance panel's form: one row with the pipette button, the caption and the info button.
class Ui_WhiteBalanceWidget
{
public:
    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);

    QGridLayout* gridLayout = nullptr;
    PipetteButton* pipetteButton = nullptr;
    QLabel* label = nullptr;
    InfoTipStatisticButton* infoTipButton = nullptr;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
