#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/InfoTip/TooltipInfo.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace Zelbor {
namespace Tirvane {

class InfoTipStatisticButton;
class InfoTipWidget;

// A caption with an info button, set up from one TooltipInfo: the button shows the tip below the
// widget's left edge (never on its own) and reports the hint name when clicked.
class TIRVANEUTIL_EXPORT WidgetWithTooltipButton : public QWidget, public IToolTipProvider
{
    Q_OBJECT

public:
    explicit WidgetWithTooltipButton(QWidget* parent = nullptr);
    ~WidgetWithTooltipButton() override;

    void Setup(TooltipInfo&& info);

    QString GetDescription() const override;
    // The class name of the object's real class, namespace-qualified.
    std::string GetSettingsName() const override;

    QLabel* Label() const;
    InfoTipStatisticButton* InfoButton() const;
    InfoTipWidget* Tip() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    struct Ui;
    std::unique_ptr<Ui> m_ui;
    QPointer<InfoTipWidget> m_tip;
    const char* m_context = "";
    const char* m_caption = "";
    const char* m_description = "";
};

}  // namespace Tirvane
}  // namespace Zelbor
