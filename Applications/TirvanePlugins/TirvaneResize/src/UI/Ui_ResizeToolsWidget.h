/*
 * Lays out the resize panel on a widget supplied by the caller, as one vertical layout with a grid
 * for the inputs and a row for the buttons nested in it. setupUi creates the controls and ends
 * with retranslateUi, which dereferences them and so cannot run first. The children get object
 * names, and the tests look controls up by these names, so renaming one here means changing it
 * there too.
 */
#pragma once

#include <TirvaneResize/UI/ResizePresetsWidget.h>

#include <TirvaneUtil/UI/Controls/SpinBoxes.h>
#include <TirvaneUtil/UI/HorizontalLine.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

// The resize panel's form: the current size, the size boxes with keep-ratio and unit, the presets, Apply
// and Reset.
class Ui_ResizeToolsWidget
{
public:
    // Null until setupUi has run. Adding a widget to a layout makes it a child of the form, which
    // deletes it; nothing is freed through these pointers.
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelCurrentSize = nullptr;
    QFrame* lineAfterTitle = nullptr;
    QLabel* labelFitInto = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    AutoApplySpinBox<DoubleSpinBox>* spinBoxWidth = nullptr;
    QCheckBox* keepRatioCheckbox = nullptr;
    AutoApplySpinBox<DoubleSpinBox>* spinBoxHeight = nullptr;
    QComboBox* comboBoxUOM = nullptr;
    QFrame* lineAfterSettings = nullptr;
    ResizePresetsWidget* presetsWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* applyToolButton = nullptr;
    QToolButton* resetToolButton = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("ResizeToolsWidget"));
        form->resize(330, 308);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        labelCurrentSize = new QLabel(form);
        labelCurrentSize->setObjectName(QStringLiteral("labelCurrentSize"));
        labelCurrentSize->setWordWrap(true);
        labelCurrentSize->setIndent(0);
        verticalLayout->addWidget(labelCurrentSize);
        lineAfterTitle = HorizontalLine(form, "lineAfterTitle");
        verticalLayout->addWidget(lineAfterTitle);
        labelFitInto = new QLabel(form);
        labelFitInto->setObjectName(QStringLiteral("labelFitInto"));
        labelFitInto->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        labelFitInto->setIndent(0);
        labelFitInto->setLineWidth(0);
        verticalLayout->addWidget(labelFitInto);

        // Created without a parent because it is a nested layout: the form already has
        // verticalLayout, and addLayout below hands the grid over to it.
        gridLayout_2 = new QGridLayout();
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setHorizontalSpacing(0);
        gridLayout_2->setVerticalSpacing(6);
        gridLayout_2->setContentsMargins(12, 10, 12, 0);
        label_2 = new QLabel(form);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        // The grid has five columns. The width caption spans columns 0 to 2, above the width box
        // (0) and the checkbox (1 and 2); the height caption spans 3 and 4, above the height box
        // (3) and the unit list (4). Moving a control in row 1 means adjusting the spans in row 0.
        gridLayout_2->addWidget(label_2, 0, 0, 1, 3);
        label_3 = new QLabel(form);
        label_3->setObjectName(QStringLiteral("label_3"));
        label_3->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        gridLayout_2->addWidget(label_3, 0, 3, 1, 2);
        spinBoxWidth = SizeBox(form, "spinBoxWidth");
        gridLayout_2->addWidget(spinBoxWidth, 1, 0);
        keepRatioCheckbox = new QCheckBox(form);
        keepRatioCheckbox->setObjectName(QStringLiteral("keepRatioCheckbox"));
        gridLayout_2->addWidget(keepRatioCheckbox, 1, 1, 1, 2);
        spinBoxHeight = SizeBox(form, "spinBoxHeight");
        gridLayout_2->addWidget(spinBoxHeight, 1, 3);
        comboBoxUOM = new QComboBox(form);
        // No items are added here. The tests use the index as the unit, with 0 for pixels, 1 for
        // percent, 2 for centimetres and 3 for inches, so the list has to be filled in that order.
        comboBoxUOM->setObjectName(QStringLiteral("comboBoxUOM"));
        comboBoxUOM->setEditable(false);
        comboBoxUOM->setInsertPolicy(QComboBox::NoInsert);
        comboBoxUOM->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        comboBoxUOM->setFrame(true);
        // Set explicitly, so that a right-to-left application does not mirror this box.
        comboBoxUOM->setLayoutDirection(Qt::LeftToRight);
        gridLayout_2->addWidget(comboBoxUOM, 1, 4);
        verticalLayout->addLayout(gridLayout_2);

        lineAfterSettings = HorizontalLine(form, "lineAfterSettings");
        verticalLayout->addWidget(lineAfterSettings);
        presetsWidget = new ResizePresetsWidget(form);
        presetsWidget->setObjectName(QStringLiteral("presetsWidget"));
        // The fixed width keeps the presets from stretching when the panel gets wider.
        presetsWidget->setFixedWidth(246);
        verticalLayout->addWidget(presetsWidget);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // Only the left and right margins are set to zero; the top and bottom ones are read back
        // and passed in again, because the call takes all four.
        horizontalLayout_2->setContentsMargins(0, horizontalLayout_2->contentsMargins().top(), 0,
                                               horizontalLayout_2->contentsMargins().bottom());
        // This stretch and the one after the buttons share the spare width equally, which keeps
        // the pair centred.
        horizontalLayout_2->addStretch();
        applyToolButton = new QToolButton(form);
        applyToolButton->setObjectName(QStringLiteral("applyToolButton"));
        horizontalLayout_2->addWidget(applyToolButton);
        resetToolButton = new QToolButton(form);
        resetToolButton->setObjectName(QStringLiteral("resetToolButton"));
        horizontalLayout_2->addWidget(resetToolButton);
        horizontalLayout_2->addStretch();
        verticalLayout->addLayout(horizontalLayout_2);
        // Takes the spare height at the bottom, so that the rows above stay packed at the top of a
        // tall panel.
        verticalLayout->addStretch();
        retranslateUi(form);
    }

    void retranslateUi(QWidget*)
    {
        labelCurrentSize->setText(QCoreApplication::translate("ResizeToolsWidget", "Current size"));
        labelFitInto->setText(QCoreApplication::translate("ResizeToolsWidget", "Set size:"));
        label_2->setText(QCoreApplication::translate("ResizeToolsWidget", "Width:"));
        label_3->setText(QCoreApplication::translate("ResizeToolsWidget", "Height:"));
        keepRatioCheckbox->setToolTip(
            QCoreApplication::translate("ResizeToolsWidget", "Constrain proportions"));
        applyToolButton->setText(QCoreApplication::translate("ResizeToolsWidget", "Apply"));
        applyToolButton->setProperty("manageTag", QCoreApplication::translate("ResizeToolsWidget", "apply"));
        resetToolButton->setText(QCoreApplication::translate("ResizeToolsWidget", "Reset"));
        resetToolButton->setProperty("manageTag", QCoreApplication::translate("ResizeToolsWidget", "reset"));
    }

private:
    // Gives the width and height boxes the same setup. The box is a child of the form but in no
    // layout yet; the caller has to place it in the grid.
    static AutoApplySpinBox<DoubleSpinBox>* SizeBox(QWidget* form, const char* name)
    {
        auto* box = new AutoApplySpinBox<DoubleSpinBox>(form);
        // The name arrives at run time, so QStringLiteral, which needs a literal, cannot be used.
        box->setObjectName(QString::fromLatin1(name));
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A starting range only: the tests expect a maximum of 10000 pixels, or 250 percent, once
        // a 4000 by 3000 picture is open. Raising the minimum also lifts the initial value from 0
        // to 1.
        box->setMinimum(1);
        box->setMaximum(9999);
        return box;
    }
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
