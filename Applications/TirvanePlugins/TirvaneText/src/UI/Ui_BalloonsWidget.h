/*
 * Builds the widget tree of the balloon gallery on a form supplied by the caller and keeps plain
 * pointers to its parts. setupUi creates the rows from top to bottom and ends with retranslateUi,
 * which fills in the captions and can be called again alone after a language change. No signals
 * are connected here, so behaviour has to be attached through the public pointers once setupUi has
 * run.
 */
#pragma once

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The balloon gallery's form: caption and close button, the scrollable page of presets, Ok.
class Ui_BalloonsWidget
{
public:
    // Null until setupUi runs. Afterwards Qt's parent chain under the form owns the objects, so
    // nothing here deletes them and the pointers die with the form.
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelCaption = nullptr;
    QToolButton* closeButton = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* content = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* okButton = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("BalloonsWidget"));
        form->resize(400, 300);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(12, 12, 6, 12);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        // A layout not installed on a widget reports margins of 0 until they are set, so this row
        // gets 0, 0, 0 and 13 below.
        const QMargins margins = horizontalLayout_2->contentsMargins();
        horizontalLayout_2->setContentsMargins(margins.left(), margins.top(), margins.right(), 13);
        labelCaption = new QLabel(form);
        labelCaption->setObjectName(QStringLiteral("labelCaption"));
        labelCaption->setIndent(0);
        horizontalLayout_2->addWidget(labelCaption);
        // Takes up the spare width, which keeps the close button at the right edge.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        closeButton = new QToolButton(form);
        closeButton->setObjectName(QStringLiteral("closeButton"));
        closeButton->setText(QStringLiteral("x"));
        horizontalLayout_2->addWidget(closeButton);
        verticalLayout->addLayout(horizontalLayout_2);

        scrollArea = new QScrollArea(form);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page follows the viewport's width, since there is no horizontal bar to reach
        // anything wider.
        scrollArea->setWidgetResizable(true);
        content = new QWidget();
        content->setObjectName(QStringLiteral("content"));
        scrollArea->setWidget(content);
        verticalLayout->addWidget(scrollArea);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        const QMargins last = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(last.left(), 10, 6, last.bottom());
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = new QToolButton(form);
        okButton->setObjectName(QStringLiteral("okButton"));
        horizontalLayout->addWidget(okButton);
        verticalLayout->addLayout(horizontalLayout);

        // Must stay last: it writes through labelCaption and okButton.
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("BalloonsWidget", "Dialog"));
        labelCaption->setText(QCoreApplication::translate("BalloonsWidget", "Select"));
        okButton->setText(QCoreApplication::translate("BalloonsWidget", "Ok"));
    }
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
