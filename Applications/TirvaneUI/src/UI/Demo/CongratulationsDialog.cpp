/*
 * Shows the dialog laid out in its generated form without the system's window frame; the code adds
 * nothing beyond that setup.
 */
#include <TirvaneUI/UI/Demo/CongratulationsDialog.h>

#include "ui_CongratulationsDialog.h"

namespace Zelbor {
namespace Tirvane {

CongratulationsDialog::CongratulationsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui_CongratulationsDialog)
{
    m_ui->setupUi(this);
}

CongratulationsDialog::~CongratulationsDialog() = default;

}  // namespace Tirvane
}  // namespace Zelbor
