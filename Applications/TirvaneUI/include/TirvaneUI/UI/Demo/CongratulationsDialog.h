#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QDialog>

namespace Zelbor {
namespace Tirvane {

// Shown, modally, when the user completed the demo.
class TIRVANEUI_EXPORT CongratulationsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CongratulationsDialog(QWidget* parent);
    ~CongratulationsDialog() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
