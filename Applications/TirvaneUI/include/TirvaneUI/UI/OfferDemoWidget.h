#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/DropFrame.h>

#include <QPixmap>

#include <QScopedPointer>

class QToolButton;

class Ui_OfferDemoWidget;

namespace Zelbor {
namespace Tirvane {

// The page offered on the first start: a drop zone over a picture that proposes the short training
// mode. Its two buttons hide the page and report the answer once through closed.
class TIRVANEUI_EXPORT OfferDemoWidget : public DropFrame
{
    Q_OBJECT

public:
    explicit OfferDemoWidget(QWidget* parent = nullptr);
    ~OfferDemoWidget() override;

    QToolButton* GetShowDemoButton() const;
    QToolButton* GetSkipButton() const;
    void SetLabelsVisible(bool visible);

signals:
    void closed(bool showDemo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Close(bool showDemo);

    QScopedPointer<Ui_OfferDemoWidget> m_ui;
    QPixmap m_background;
    QPixmap m_scaled;
    bool m_closed = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
