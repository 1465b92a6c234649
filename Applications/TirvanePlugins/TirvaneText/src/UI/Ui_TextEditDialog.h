/*
 * Builds the modal text entry dialog on a QDialog supplied by the caller. setupUi stacks three
 * rows in one vertical layout, then has retranslateUi set the title and captions, so retranslateUi
 * may only be called after it. The dialog owns the widgets through Qt's parent chain, and the
 * class keeps bare pointers for the code that connects the buttons and reads the text.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The text edit dialog's form: a title row with the close button, the text edit, OK at the bottom right.
class Ui_TextEditDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QToolButton* closeButton = nullptr;
    QPlainTextEdit* inputPlainTextEdit = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QToolButton* okButton = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("TextEditDialog"));
        // Input to the application's other windows is blocked while the dialog is open.
        // setModal(true) asks for the same mode, so change both lines together.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setModal(true);
        dialog->resize(400, 300);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(12, 12, 12, 12);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        // No spacer is needed: the label can grow while a tool button keeps its size, so the close
        // button lands at the right.
        horizontalLayout->addWidget(label);
        closeButton = new QToolButton(dialog);
        closeButton->setObjectName(QStringLiteral("closeButton"));
        horizontalLayout->addWidget(closeButton);
        verticalLayout->addLayout(horizontalLayout);
        inputPlainTextEdit = new QPlainTextEdit(dialog);
        inputPlainTextEdit->setObjectName(QStringLiteral("inputPlainTextEdit"));
        // A click focuses the editor but Tab skips it, so typing at once after opening needs an
        // explicit setFocus.
        inputPlainTextEdit->setFocusPolicy(Qt::ClickFocus);
        inputPlainTextEdit->setFrameShape(QFrame::NoFrame);
        inputPlainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        verticalLayout->addWidget(inputPlainTextEdit);
        buttonLayout = new QHBoxLayout();
        // The stretch comes before the button and pushes it right.
        buttonLayout->addStretch();
        okButton = new QToolButton(dialog);
        okButton->setObjectName(QStringLiteral("okButton"));
        buttonLayout->addWidget(okButton);
        verticalLayout->addLayout(buttonLayout);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("TextEditDialog", "Dialog"));
        label->setText(QCoreApplication::translate("TextEditDialog", "Input text"));
        closeButton->setText(QString());
        okButton->setText(QCoreApplication::translate("TextEditDialog", "OK"));
    }
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
