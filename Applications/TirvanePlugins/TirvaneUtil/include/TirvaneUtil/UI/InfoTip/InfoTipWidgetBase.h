#pragma once

#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetAbstract.h>

#include <memory>

class QLabel;
class QPushButton;

namespace Zelbor {
namespace Tirvane {

class GifLabel;

// An info tip with its form: the description ("tipInfoLabel"), an optional looping animation
// ("gifLabel"), an optional learn-more button ("learnMoreBtn"), the close button and the check box.
class TIRVANEUTIL_EXPORT InfoTipWidgetBase : public InfoTipWidgetAbstract
{
    Q_OBJECT

public:
    InfoTipWidgetBase(IToolTipProvider* provider, QWidget* parent);
    ~InfoTipWidgetBase() override;

    QLabel* TextLabel() const;
    GifLabel* AnimationLabel() const;
    QPushButton* LearnMoreButton() const;

protected:
    void changeEvent(QEvent* event) override;
    void PrepareUI(bool showCheckbox) override;
    void UpdateText() override;

private:
    struct Ui;
    void Retranslate();
    std::unique_ptr<Ui> m_ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
