#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QDialog>

#include <QScopedPointer>

class Ui_CongratulationsDialog;

namespace Zelbor {
namespace Tirvane {

// Shown, modally, when the user completed the demo; its Start button closes it.
class TIRVANEUI_EXPORT CongratulationsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CongratulationsDialog(QWidget* parent);
    ~CongratulationsDialog() override;

private:
    QScopedPointer<Ui_CongratulationsDialog> m_ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
