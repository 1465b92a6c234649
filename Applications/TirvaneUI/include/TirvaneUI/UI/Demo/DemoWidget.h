#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/UI/Controls/WidgetWithArrowBase.h>

#include <QString>

#include <QScopedPointer>

class Ui_DemoWidget;

namespace Zelbor {
namespace Tirvane {

// The demo's step panel, placed next to the step's anchor: the step line, the step's texts, an optional
// animation, and the buttons that move through the demo (Back, Next, Skip, and "Got it!" on the last
// step).
class TIRVANEUI_EXPORT DemoWidget : public WidgetWithArrowBase
{
    Q_OBJECT

public:
    DemoWidget(int stepCount, QWidget* parent);
    ~DemoWidget() override;

    // Prepares the panel for a step (1-based): buttons, animation, margins towards the anchor, texts.
    void ConfigureUiForStep(int step, bool showGif, const QString& margins);
    void UpdateNames();

signals:
    // Next (true, true), Back (true, false), Skip and "Got it!" (false, true).
    void finishStep(bool continueDemoMode, bool goForward = true);

protected:
    void changeEvent(QEvent* event) override;

private:
    QScopedPointer<Ui_DemoWidget> m_ui;
    int m_stepCount = 0;
    int m_step = 1;
};

}  // namespace Tirvane
}  // namespace Zelbor
