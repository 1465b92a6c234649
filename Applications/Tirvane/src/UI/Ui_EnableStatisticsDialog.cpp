/*
 * Builds the widget tree of a modal-style question with an accept button and a close button,
 * stacking five rows in one zero-spacing vertical layout: close bar, image, heading, message and
 * confirm button. setupUi creates and names everything, then calls retranslateUi for the
 * translatable texts, and wires the buttons last. retranslateUi dereferences the member pointers
 * that setupUi fills, so it can run again later, but not before setupUi. Widgets are parented to
 * the dialog or to a frame inside it, so Qt deletes them with the dialog.
 */
#include <Tirvane/UI/Ui_EnableStatisticsDialog.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

void Ui_EnableStatisticsDialog::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept, so style sheets or lookups relying
    // on it still match.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("EnableStatisticsDialog"));
    // The three fixed-height frames take 20 + 37 + 75 = 132 of these 236 pixels, leaving 104 for
    // the image and confirm rows, margins included.
    dialog->resize(520, 236);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameClose = new QFrame(dialog);
    frameClose->setObjectName(QStringLiteral("frameClose"));
    frameClose->setMinimumHeight(20);
    frameClose->setMaximumHeight(20);
    frameClose->setLineWidth(1);
    horizontalLayout = new QHBoxLayout(frameClose);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    // The top margin of 6 plus the 14-pixel button exactly fills the 20-pixel bar; change these
    // numbers together.
    horizontalLayout->setContentsMargins(0, 6, 6, 0);
    // The expanding spacer takes up the spare width and pushes the close button to the right edge.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    toolButtonClose = new QToolButton(frameClose);
    toolButtonClose->setObjectName(QStringLiteral("toolButtonClose"));
    toolButtonClose->setMinimumHeight(14);
    toolButtonClose->setMaximumHeight(14);
    horizontalLayout->addWidget(toolButtonClose);
    verticalLayout->addWidget(frameClose);

    layoutImage = new QHBoxLayout();
    layoutImage->setObjectName(QStringLiteral("layoutImage"));
    layoutImage->setSpacing(0);
    {
        // Margins can only be set four at a time, so the other three are read back and just the
        // bottom one changes.
        const QMargins margins = layoutImage->contentsMargins();
        layoutImage->setContentsMargins(margins.left(), margins.top(), margins.right(), 17);
    }
    labelImage = new QLabel(dialog);
    labelImage->setObjectName(QStringLiteral("labelImage"));
    labelImage->setAlignment(Qt::AlignCenter);
    layoutImage->addWidget(labelImage);
    verticalLayout->addLayout(layoutImage);

    frameHead = new QFrame(dialog);
    frameHead->setObjectName(QStringLiteral("frameHead"));
    frameHead->setMinimumHeight(37);
    frameHead->setMaximumHeight(37);
    layoutHead = new QHBoxLayout(frameHead);
    layoutHead->setObjectName(QStringLiteral("layoutHead"));
    layoutHead->setSpacing(0);
    layoutHead->setContentsMargins(0, 0, 0, 0);
    labelHead = new QLabel(frameHead);
    labelHead->setObjectName(QStringLiteral("labelHead"));
    QFont headFont(QStringLiteral("Verdana"));
    headFont.setPointSize(18);
    labelHead->setFont(headFont);
    labelHead->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layoutHead->addWidget(labelHead);
    verticalLayout->addWidget(frameHead);

    frameMessage = new QFrame(dialog);
    frameMessage->setObjectName(QStringLiteral("frameMessage"));
    frameMessage->setMinimumHeight(75);
    frameMessage->setMaximumHeight(75);
    layoutMessage = new QHBoxLayout(frameMessage);
    layoutMessage->setObjectName(QStringLiteral("layoutMessage"));
    layoutMessage->setSpacing(0);
    // At the initial width of 520 the side margins leave 520 - 34 - 34 = 452 pixels for the
    // wrapped text.
    layoutMessage->setContentsMargins(34, 0, 34, 0);
    labelMessage = new QLabel(frameMessage);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    QFont messageFont(QStringLiteral("Verdana"));
    messageFont.setPointSize(12);
    messageFont.setKerning(true);
    labelMessage->setFont(messageFont);
    labelMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labelMessage->setWordWrap(true);
    // The design-time text; the dialog replaces it with the edition's product name.
    labelMessage->setText(QStringLiteral(
        "Allow Zelbor Glimmora to send us anonymous data about how you use the program. This data does not "
        "contain any personally identifiable information and is only used for improving our software."));
    layoutMessage->addWidget(labelMessage);
    verticalLayout->addWidget(frameMessage);

    layoutOk = new QHBoxLayout();
    layoutOk->setObjectName(QStringLiteral("layoutOk"));
    layoutOk->setSpacing(0);
    {
        const QMargins margins = layoutOk->contentsMargins();
        layoutOk->setContentsMargins(margins.left(), margins.top(), margins.right(), 20);
    }
    toolButtonOk = new QToolButton(dialog);
    toolButtonOk->setObjectName(QStringLiteral("toolButtonOk"));
    layoutOk->addWidget(toolButtonOk);
    verticalLayout->addLayout(layoutOk);

    retranslateUi(dialog);
    QObject::connect(toolButtonOk, &QToolButton::clicked, dialog, &QDialog::accept);
    QObject::connect(toolButtonClose, &QToolButton::clicked, dialog, &QDialog::reject);
    // Matches slots named on_<objectName>_<signal> to child objects, so it must follow the
    // creation and naming of the children.
    QMetaObject::connectSlotsByName(dialog);
}

// Leaves labelMessage alone, so a text set there after setupUi survives a language change. The
// context string must match the one in the translation files.
void Ui_EnableStatisticsDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("EnableStatisticsDialog", "Dialog"));
    toolButtonClose->setText(QString());
    labelHead->setText(QCoreApplication::translate("EnableStatisticsDialog", "Help us improve!"));
    toolButtonOk->setText(QCoreApplication::translate("EnableStatisticsDialog", "Allow"));
}

}  // namespace Tirvane
}  // namespace Zelbor
