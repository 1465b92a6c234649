/*
 * Builds the widgets and layouts of the crop panel onto a given form and fills in their translated
 * texts. setupUi must run once before a member is used, since the pointers are null until then. It
 * ends with retranslateUi, which can run again by itself when the language changes. The widgets
 * belong to the form through Qt's parent links, so this class deletes nothing and its pointers
 * must not be used after the form is gone.
 */
#pragma once

#include <TirvaneUtil/UI/Controls/SpinBoxes.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

// The crop panel's form: size boxes with keep-ratio and the turn button, the preset tiles' frame, Apply
// and Reset.
class Ui_CropToolsWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* titleLayout = nullptr;
    QLabel* cropLabel = nullptr;
    // Holds the size controls in one widget, so that CropToolsWidget::OnSetActive can switch them
    // together.
    QWidget* settingsWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_2 = nullptr;
    QToolButton* rotateCropToolButton = nullptr;
    QLabel* label_3 = nullptr;
    // The panel registers the apply() signal of both size boxes on the same channel as a click on
    // Apply.
    AutoApplySpinBox<IntSpinBox>* widthSpinBox = nullptr;
    QCheckBox* keepRatioCheckBox = nullptr;
    AutoApplySpinBox<IntSpinBox>* heightSpinBox = nullptr;
    QFrame* line_2 = nullptr;
    QFrame* sizePresetsView = nullptr;
    // Left empty by setupUi; CropToolsWidget::FillRatioPresets adds the tiles, two to a row.
    QGridLayout* presetsGridLayout = nullptr;
    QFrame* lineBeforeBtns = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* applyToolButton = nullptr;
    QToolButton* resetToolButton = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("CropToolsWidget"));
        form->resize(286, 635);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(0, 12, 0, 0);

        // Made without a parent; addLayout below hands it over to verticalLayout, which then owns
        // it.
        titleLayout = new QHBoxLayout();
        titleLayout->setObjectName(QStringLiteral("titleLayout"));
        titleLayout->setSpacing(0);
        // Read before setContentsMargins overwrites all four margins, so that the bottom one keeps
        // the value it had.
        const int bottom = titleLayout->contentsMargins().bottom();
        titleLayout->setContentsMargins(12, 0, 12, bottom);
        cropLabel = new QLabel(form);
        cropLabel->setObjectName(QStringLiteral("cropLabel"));
        cropLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        cropLabel->setIndent(0);
        cropLabel->setProperty("titleTag", QVariant(true));
        titleLayout->addWidget(cropLabel);
        verticalLayout->addLayout(titleLayout);

        settingsWidget = new QWidget(form);
        settingsWidget->setObjectName(QStringLiteral("settingsWidget"));
        gridLayout = new QGridLayout(settingsWidget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(0);
        gridLayout->setVerticalSpacing(4);
        gridLayout->setContentsMargins(24, 0, 24, 0);
        label_2 = new QLabel(settingsWidget);
        label_2->setObjectName(QStringLiteral("label_2"));
        // Row 0 takes the labels and the turn button, row 1 the boxes and the check box, so each
        // label stands above its box and the turn button above the check box.
        gridLayout->addWidget(label_2, 0, 0);
        rotateCropToolButton = new QToolButton(settingsWidget);
        rotateCropToolButton->setObjectName(QStringLiteral("rotateCropToolButton"));
        rotateCropToolButton->setIcon(QIcon(QStringLiteral(":/TirvaneCrop/Icons/invertProportions.png")));
        gridLayout->addWidget(rotateCropToolButton, 0, 1);
        label_3 = new QLabel(settingsWidget);
        label_3->setObjectName(QStringLiteral("label_3"));
        gridLayout->addWidget(label_3, 0, 2);
        widthSpinBox = new AutoApplySpinBox<IntSpinBox>(settingsWidget);
        widthSpinBox->setObjectName(QStringLiteral("widthSpinBox"));
        widthSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A QSpinBox stops at 99 by default, so without the wider range a picture width of 800
        // would show as 99. The lower bound of 0 keeps negative sizes out.
        widthSpinBox->setRange(0, 2147483647);
        widthSpinBox->setSingleStep(1);
        gridLayout->addWidget(widthSpinBox, 1, 0);
        keepRatioCheckBox = new QCheckBox(settingsWidget);
        keepRatioCheckBox->setObjectName(QStringLiteral("keepRatioCheckBox"));
        keepRatioCheckBox->setLayoutDirection(Qt::RightToLeft);
        // The alignment leaves the check box at its own size in the middle of the cell; without it
        // the box would be given the whole cell.
        gridLayout->addWidget(keepRatioCheckBox, 1, 1, Qt::AlignCenter);
        heightSpinBox = new AutoApplySpinBox<IntSpinBox>(settingsWidget);
        heightSpinBox->setObjectName(QStringLiteral("heightSpinBox"));
        heightSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        heightSpinBox->setRange(0, 2147483647);
        heightSpinBox->setSingleStep(1);
        gridLayout->addWidget(heightSpinBox, 1, 2);
        verticalLayout->addWidget(settingsWidget);

        line_2 = new QFrame(form);
        line_2->setObjectName(QStringLiteral("line_2"));
        line_2->setFrameShape(QFrame::HLine);
        line_2->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(line_2);

        sizePresetsView = new QFrame(form);
        // The tiles' style sheets select through #sizePresetsView, so under another name the tiles
        // would lose their pictures.
        sizePresetsView->setObjectName(QStringLiteral("sizePresetsView"));
        sizePresetsView->setFrameShape(QFrame::NoFrame);
        sizePresetsView->setMinimumHeight(10);
        presetsGridLayout = new QGridLayout(sizePresetsView);
        presetsGridLayout->setObjectName(QStringLiteral("presetsGridLayout"));
        presetsGridLayout->setHorizontalSpacing(34);
        presetsGridLayout->setVerticalSpacing(0);
        presetsGridLayout->setContentsMargins(24, 0, 24, 0);
        verticalLayout->addWidget(sizePresetsView);

        lineBeforeBtns = new QFrame(form);
        lineBeforeBtns->setObjectName(QStringLiteral("lineBeforeBtns"));
        lineBeforeBtns->setFrameShape(QFrame::HLine);
        lineBeforeBtns->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(lineBeforeBtns);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        // This stretch and its twin after Reset share the spare width equally, which centres the
        // two buttons.
        horizontalLayout->addStretch();
        applyToolButton = new QToolButton(form);
        applyToolButton->setObjectName(QStringLiteral("applyToolButton"));
        horizontalLayout->addWidget(applyToolButton);
        resetToolButton = new QToolButton(form);
        resetToolButton->setObjectName(QStringLiteral("resetToolButton"));
        horizontalLayout->addWidget(resetToolButton);
        horizontalLayout->addStretch();
        verticalLayout->addLayout(horizontalLayout);
        // Takes the spare height, so that the rows above stay together at the top of the panel.
        verticalLayout->addStretch();

        // Comes last because retranslateUi uses the labels and buttons without a null check.
        retranslateUi(form);
    }

    // The texts are looked up under the literal context "CropToolsWidget", so translations must be
    // filed under that name. The form argument is not used.
    void retranslateUi(QWidget*)
    {
        cropLabel->setText(QCoreApplication::translate("CropToolsWidget", "Crop"));
        label_2->setText(QCoreApplication::translate("CropToolsWidget", "Width:"));
        rotateCropToolButton->setToolTip(
            QCoreApplication::translate("CropToolsWidget", "Invert Proportions"));
        label_3->setText(QCoreApplication::translate("CropToolsWidget", "Height:"));
        keepRatioCheckBox->setToolTip(QCoreApplication::translate("CropToolsWidget", "Lock aspect ratio"));
        applyToolButton->setText(QCoreApplication::translate("CropToolsWidget", "Apply"));
        // The tag is translated like the caption, so its value changes with the language; a style
        // rule or comparison that expects "apply" matches just where the translation leaves the
        // word as it is.
        applyToolButton->setProperty("manageTag", QCoreApplication::translate("CropToolsWidget", "apply"));
        resetToolButton->setText(QCoreApplication::translate("CropToolsWidget", "Reset"));
        resetToolButton->setProperty("manageTag", QCoreApplication::translate("CropToolsWidget", "reset"));
    }
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
