#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/DropFrame.h>

class QLabel;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

// The page offered on the first start: a drop zone that proposes the demo photo. Its two buttons
// report the answer once through closed.
class TIRVANEUI_EXPORT OfferDemoWidget : public DropFrame
{
    Q_OBJECT

public:
    explicit OfferDemoWidget(QWidget* parent = nullptr);
    ~OfferDemoWidget() override;

    QToolButton* GetShowDemoButton() const { return m_showDemoButton; }
    QToolButton* GetSkipButton() const { return m_skipButton; }

signals:
    void closed(bool showDemo);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Close(bool showDemo);

    QLabel* m_titleLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QToolButton* m_showDemoButton = nullptr;
    QToolButton* m_skipButton = nullptr;
    bool m_closed = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
