/*
 * Builds the widgets and layouts of the straighten control by hand and hands them out as plain
 * pointers. setupUi must run once before any pointer is used, and it ends by calling
 * retranslateUi, which can be run again whenever the language changes. The form has no logic of
 * its own: turning slider positions into angles and keeping the box and slider in step is left to
 * AngleSliderWidget.
 */
#pragma once

#include <TirvaneRotate/UI/AngleSpinBox.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// The straighten control's form: the caption and the angle box over the "0°" mark and the slider.
class Ui_AngleSliderWidget
{
public:
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* angleLabel = nullptr;
    AngleSpinBox* spinBox = nullptr;
    QLabel* zeroLabel = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    ClickSlider* slider = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("AngleSliderWidget"));
        widget->resize(166, 58);
        gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);

        // Made without a parent; addLayout below hands it to the grid. The widgets in it are
        // children of the form's widget, so Qt deletes them with it and this class frees nothing.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        angleLabel = new QLabel(widget);
        angleLabel->setObjectName(QStringLiteral("angleLabel"));
        horizontalLayout->addWidget(angleLabel);
        // The expanding spacer pushes the caption to the left edge and the angle box to the right.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        spinBox = new AngleSpinBox(widget);
        // AngleSliderWidgetTest finds the box and the slider by these object names, so renaming
        // either breaks the tests.
        spinBox->setObjectName(QStringLiteral("spinBox"));
        spinBox->setFocusPolicy(Qt::WheelFocus);
        spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // One decimal limits the precision of the whole control: slider position 75 stands for
        // 18.4375 degrees but reads 18.4.
        spinBox->setDecimals(1);
        spinBox->setMinimum(-45.0);
        spinBox->setMaximum(45.0);
        spinBox->setSingleStep(0.1);
        horizontalLayout->addWidget(spinBox);
        gridLayout->addLayout(horizontalLayout, 1, 2, 1, 1);

        zeroLabel = new QLabel(widget);
        zeroLabel->setObjectName(QStringLiteral("zeroLabel"));
        zeroLabel->setTextFormat(Qt::AutoText);
        zeroLabel->setAlignment(Qt::AlignCenter);
        zeroLabel->setMargin(0);
        zeroLabel->setIndent(-1);
        // The mark is the same in every language, so it is set here and not in retranslateUi.
        zeroLabel->setText(QString::fromUtf8("0\u00b0"));
        gridLayout->addWidget(zeroLabel, 2, 2, 1, 1);

        frame = new QFrame(widget);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Plain);
        gridLayout_5 = new QGridLayout(frame);
        gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
        gridLayout_5->setSpacing(0);
        gridLayout_5->setContentsMargins(0, 0, 0, 0);
        slider = new ClickSlider(frame);
        slider->setObjectName(QStringLiteral("slider"));
        slider->setOrientation(Qt::Horizontal);
        slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Positions, not degrees, and not evenly spaced in angle: 50 stands for 5 degrees and 100
        // for 45, which gives small tilts the finer control.
        slider->setMinimum(-100);
        slider->setMaximum(100);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setProperty("interaction", true);
        gridLayout_5->addWidget(slider, 0, 0, 1, 1);
        gridLayout->addWidget(frame, 3, 2, 1, 1);

        retranslateUi(widget);
    }

    void retranslateUi(QWidget*)
    {
        // Needs the widgets to exist, so setupUi calls it last.
        angleLabel->setText(QCoreApplication::translate("AngleSliderWidget", "Angle:"));
        spinBox->setSuffix(QCoreApplication::translate("AngleSliderWidget", "\u00b0"));
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
