/*
 * Lays out one row: a pipette button on the left, the white balance label in the middle and an
 * info button on the right. setupUi builds the row and then calls retranslateUi, which writes to
 * the label and the info button and so cannot run before they exist.
 */
#include <TirvaneAdjust/UI/Ui_WhiteBalanceWidget.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVariant>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

constexpr const char* WHITE_BALANCE_FORM_CONTEXT = "WhiteBalanceWidget";

}  // namespace

void Ui_WhiteBalanceWidget::setupUi(QWidget* panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("WhiteBalanceWidget"));
    panel->resize(178, 34);
    gridLayout = new QGridLayout(panel);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(12, 0, 12, 0);
    pipetteButton = new PipetteButton(panel);
    pipetteButton->setObjectName(QStringLiteral("pipetteButton"));
    gridLayout->addWidget(pipetteButton, 0, 0);
    // The expanding spacers in columns 1 and 3 share the spare width, which keeps the label
    // between the two buttons instead of against one of them.
    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    label = new QLabel(panel);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 2);
    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    infoTipButton = new InfoTipStatisticButton(panel);
    infoTipButton->setObjectName(QStringLiteral("infoTipButton"));
    gridLayout->addWidget(infoTipButton, 0, 4);

    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

// Can run again at any time after setupUi, as WhiteBalanceWidget does on a language change,
// because it overwrites texts and creates nothing.
void Ui_WhiteBalanceWidget::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QCoreApplication::translate(WHITE_BALANCE_FORM_CONTEXT, "Form"));
    label->setText(QCoreApplication::translate(WHITE_BALANCE_FORM_CONTEXT, "White balance"));
    infoTipButton->setText(QString());
    infoTipButton->setProperty("styleTag", QCoreApplication::translate(WHITE_BALANCE_FORM_CONTEXT, "hintButton"));
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
