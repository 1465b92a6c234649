#include <TirvaneUI/UI/Demo/CongratulationsDialog.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

CongratulationsDialog::CongratulationsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CongratulationsDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 22, 20, 22);
    auto* header = new QLabel(tr("Congratulations!"), this);
    header->setObjectName(QStringLiteral("headerLabel"));
    header->setAlignment(Qt::AlignCenter);
    auto* info = new QLabel(tr("You have read the program and are ready to start work"), this);
    info->setObjectName(QStringLiteral("infoLabel"));
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
    auto* start = new QPushButton(tr("Start"), this);
    start->setObjectName(QStringLiteral("startButton"));
    column->addWidget(header);
    column->addWidget(info);
    column->addWidget(start, 0, Qt::AlignHCenter);
    connect(start, &QPushButton::clicked, this, &QDialog::close);
}

CongratulationsDialog::~CongratulationsDialog() = default;

}  // namespace Tirvane
}  // namespace Zelbor
