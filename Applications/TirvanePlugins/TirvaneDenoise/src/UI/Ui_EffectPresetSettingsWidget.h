/*
 * Builds the slider popup from top to bottom: a title, an empty layout for the sliders, Reset at
 * the right, the progress area, and a centred button for adding a preset. The sliders are missing
 * here because their number depends on the preset; the owning widget adds them to slidersLayout
 * once it has read the model. setupUi has to run before retranslateUi and before anything that
 * uses the pointers.
 */
#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

// The form of the slider popup of a denoise preset.
class Ui_EffectPresetSettingsWidget
{
public:
    // Set by setupUi and null until then; the widget given to it owns the objects through their Qt
    // parents.
    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* labelSettings = nullptr;
    QVBoxLayout* slidersLayout = nullptr;
    QToolButton* resetSettings = nullptr;
    QFrame* progressFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* progressLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QToolButton* addNewPreset = nullptr;

    void setupUi(QFrame* widget)
    {
        widget->setObjectName(QStringLiteral("EffectPresetSettingsWidget"));
        widget->resize(218, 175);
        widget->setCursor(Qt::ArrowCursor);
        widget->setContextMenuPolicy(Qt::DefaultContextMenu);
        widget->setStyleSheet(QString());

        gridLayout_2 = new QGridLayout(widget);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(0);
        const QMargins styled = gridLayout_2->contentsMargins();
        // This grid is the widget's top layout, so the bottom margin left unchanged is the one the
        // current style provides.
        gridLayout_2->setContentsMargins(0, 15, 0, styled.bottom());

        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(0);
        gridLayout->setVerticalSpacing(16);
        gridLayout->setContentsMargins(12, 0, 12, 0);

        labelSettings = new QLabel(widget);
        labelSettings->setObjectName(QStringLiteral("labelSettings"));
        labelSettings->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(labelSettings, 0, 0, 1, 2);

        // Empty at first. Whatever is added here as a widget is also switched off during a render,
        // since the owning widget walks through this layout's items.
        slidersLayout = new QVBoxLayout();
        slidersLayout->setObjectName(QStringLiteral("slidersLayout"));
        slidersLayout->setSpacing(0);
        gridLayout->addLayout(slidersLayout, 1, 0, 1, 2);

        // The expanding spacer in column 0 takes the free width and pushes Reset to the right.
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
        resetSettings = new QToolButton(widget);
        resetSettings->setObjectName(QStringLiteral("resetSettings"));
        gridLayout->addWidget(resetSettings, 2, 1);

        gridLayout_2->addLayout(gridLayout, 0, 0, 1, 3);

        // During idle times the label and the bar inside are hidden one by one, while this frame
        // itself stays in the grid.
        progressFrame = new QFrame(widget);
        progressFrame->setObjectName(QStringLiteral("progressFrame"));
        progressFrame->setFrameShape(QFrame::StyledPanel);
        progressFrame->setFrameShadow(QFrame::Raised);
        verticalLayout = new QVBoxLayout(progressFrame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(0, 16, 0, 0);
        progressLabel = new QLabel(progressFrame);
        progressLabel->setObjectName(QStringLiteral("progressLabel"));
        progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // For right-aligned text the indent counts from the right edge, so the percentage ends 12
        // pixels before it.
        progressLabel->setIndent(12);
        verticalLayout->addWidget(progressLabel);
        progressBar = new QProgressBar(progressFrame);
        progressBar->setObjectName(QStringLiteral("progressBar"));
        // This is set before the owner connects to valueChanged, so the label does not react. The
        // reset to 0 at the first start then differs from 24, which emits the signal and replaces
        // the label's initial text.
        progressBar->setValue(24);
        verticalLayout->addWidget(progressBar);
        gridLayout_2->addWidget(progressFrame, 1, 0, 1, 3);

        // Spare height collects in this row, which keeps the button below at the bottom edge.
        gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
        // This spacer and its twin in column 2 share the free width equally and so centre the
        // button between them.
        gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
        addNewPreset = new QToolButton(widget);
        addNewPreset->setObjectName(QStringLiteral("addNewPreset"));
        gridLayout_2->addWidget(addNewPreset, 3, 1);
        gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);

        retranslateUi(widget);
    }

    void retranslateUi(QFrame*)
    {
        labelSettings->setText(QCoreApplication::translate("EffectPresetSettingsWidget", "Settings"));
        resetSettings->setText(QCoreApplication::translate("EffectPresetSettingsWidget", "Reset"));
        // Stands until the bar's value next changes and the owner copies the bar's text over it.
        progressLabel->setText(QCoreApplication::translate("EffectPresetSettingsWidget", "10"));
        addNewPreset->setText(QCoreApplication::translate("EffectPresetSettingsWidget", "Add new preset"));
    }
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
