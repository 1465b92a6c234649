#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QFrame>
#include <QScopedPointer>

class Ui_AppStoreFeedbackWidget;

namespace Zelbor {
namespace Tirvane {

// The one-line strip of the store edition that asks the user to rate the program: its button opens the
// store's review page of the product.
class TIRVANEUI_EXPORT AppStoreFeedbackWidget : public QFrame
{
    Q_OBJECT

public:
    explicit AppStoreFeedbackWidget(QWidget* parent = nullptr);
    ~AppStoreFeedbackWidget() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void OnRate();

    QScopedPointer<Ui_AppStoreFeedbackWidget> m_ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
