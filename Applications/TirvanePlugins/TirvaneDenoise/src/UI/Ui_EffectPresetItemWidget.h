/*
 * Lays out a preset button's contents inside a QToolButton: the name at the left, the rename,
 * settings and remove buttons at the right, and the intensity slider across the whole width below.
 * setupUi must run once before retranslateUi, which writes texts into the widgets it created. The
 * form just places the controls; it connects no signals and gives the settings button no popup.
 */
#pragma once

#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>

#include <TirvanePresetsUtil/EffectPresets/IntensityWidget.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

// The form of a denoise preset button.
class Ui_EffectPresetItemWidget
{
public:
    // Plain observers, null before setupUi; the button passed to setupUi owns the whole tree
    // through Qt's parent links.
    QGridLayout* gridLayout = nullptr;
    QFrame* sliderFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    TirvanePresets::IntensityWidget* intensitySlider = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* renameBtn = nullptr;
    ButtonWithPopup<QToolButton>* settingsBtn = nullptr;
    QToolButton* removeBtn = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* effectPresetName = nullptr;

    void setupUi(QToolButton* button)
    {
        button->setObjectName(QStringLiteral("EffectPresetItemWidget"));
        button->resize(280, 131);
        // An explicit minimum takes the place of the one the grid would otherwise set from its
        // contents.
        button->setMinimumSize(90, 68);
        button->setCursor(Qt::ArrowCursor);
        button->setContextMenuPolicy(Qt::DefaultContextMenu);
        button->setStyleSheet(QString());

        gridLayout = new QGridLayout(button);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        // With no spacing, grid cells left empty (row 1, columns 0 and 3) take up no room.
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(8, 0, 6, 0);

        sliderFrame = new QFrame(button);
        sliderFrame->setObjectName(QStringLiteral("sliderFrame"));
        verticalLayout = new QVBoxLayout(sliderFrame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        // Together with the grid's side margins of 8 and 6, the 1 on each side puts the slider 9
        // pixels from the button's left edge and 7 from its right.
        verticalLayout->setContentsMargins(1, 10, 1, 10);
        intensitySlider = new TirvanePresets::IntensityWidget(sliderFrame);
        // Object names serve as lookup keys for findChild, so renaming one breaks code that
        // searches for it without any compile error.
        intensitySlider->setObjectName(QStringLiteral("intensitySlider"));
        intensitySlider->setOrientation(Qt::Horizontal);
        // The slider takes all the width it is given and keeps its own vertical policy.
        intensitySlider->setSizePolicy(QSizePolicy::Expanding,
                                       intensitySlider->sizePolicy().verticalPolicy());
        verticalLayout->addWidget(intensitySlider);
        // Row 2 with a span of four columns puts the slider under both the name and the tool
        // buttons.
        gridLayout->addWidget(sliderFrame, 2, 0, 1, 4);

        verticalLayout_4 = new QVBoxLayout();
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        verticalLayout_4->setSpacing(0);
        verticalLayout_4->setContentsMargins(0, 6, 1, 0);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        const QMargins styled = horizontalLayout->contentsMargins();
        // Three margins become zero; the bottom one stays as the layout reported it.
        horizontalLayout->setContentsMargins(0, 0, 0, styled.bottom());
        renameBtn = new QToolButton(button);
        renameBtn->setObjectName(QStringLiteral("renameBtn"));
        horizontalLayout->addWidget(renameBtn);
        settingsBtn = new ButtonWithPopup<QToolButton>(button);
        settingsBtn->setObjectName(QStringLiteral("settingsBtn"));
        settingsBtn->setEnabled(true);
        horizontalLayout->addWidget(settingsBtn);
        removeBtn = new QToolButton(button);
        removeBtn->setObjectName(QStringLiteral("removeBtn"));
        horizontalLayout->addWidget(removeBtn);
        verticalLayout_4->addLayout(horizontalLayout);
        // The expanding spacer takes the spare height and holds the row of tool buttons at the
        // top. The name's column ends with the same spacer, so both stay up when the button grows.
        verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout_4, 0, 2);

        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 10, 12, 0);
        effectPresetName = new QLabel(button);
        effectPresetName->setObjectName(QStringLiteral("effectPresetName"));
        // A long name cannot wrap, and a short one still keeps 70 pixels for the label.
        effectPresetName->setMinimumWidth(70);
        effectPresetName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        effectPresetName->setWordWrap(false);
        effectPresetName->setIndent(0);
        // The label covers part of the button; letting the mouse through means that a click on the
        // name presses the button beneath it.
        effectPresetName->setAttribute(Qt::WA_TransparentForMouseEvents);
        verticalLayout_2->addWidget(effectPresetName);
        verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout_2, 0, 1);
        // The name's column alone stretches, so extra width goes to the name and the tool buttons
        // stay at the right edge.
        gridLayout->setColumnStretch(1, 1);

        retranslateUi(button);
    }

    void retranslateUi(QToolButton*)
    {
        // The property is found by this exact string, so its spelling must match wherever it is
        // read. The value is stored as text, not as a number.
        intensitySlider->setProperty("tipYOffest",
                                     QCoreApplication::translate("EffectPresetItemWidget", "10"));
        renameBtn->setToolTip(QCoreApplication::translate("EffectPresetItemWidget", "Rename preset"));
        settingsBtn->setToolTip(QCoreApplication::translate("EffectPresetItemWidget", "Settings"));
        removeBtn->setToolTip(QCoreApplication::translate("EffectPresetItemWidget", "Remove preset"));
        // This puts the form's own text into the label; code that has shown a preset's name there
        // must set it again after each retranslation.
        effectPresetName->setText(QCoreApplication::translate("EffectPresetItemWidget", "Name"));
    }
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
