/*
 * Builds the widget tree of a filter tile and keeps plain pointers to its widgets and layouts. The
 * tile stacks a checkable picture button over a container with Apply and Reset; the button has a
 * layout of its own, so the name, favourite button and slider lie on top of the picture. setupUi
 * runs once and ends in retranslateUi, which can run again when the language changes. No signals
 * are connected here.
 */
#pragma once

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/ToolButtonWithImage.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// The form of a filter tile.
class Ui_EffectPresetWidget
{
public:
    // Null until setupUi has run. Qt parenting makes the tile the owner, so the form deletes
    // nothing and these pointers dangle once the tile is gone.
    QVBoxLayout* verticalLayout_2 = nullptr;
    ToolButtonWithImage* activateButton = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* headerFrame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* presetNameLbel = nullptr;
    QPushButton* favouriteButton = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    ClickSlider* intensitySlider = nullptr;
    QWidget* applyContainer = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* applyBtn = nullptr;
    QPushButton* resetBtn = nullptr;

    // Needs a non-null tile without a layout: Qt refuses a second one on the same widget, and
    // another run would overwrite the pointers to the first parts.
    void setupUi(QWidget* tile)
    {
        if (tile->objectName().isEmpty())
            tile->setObjectName(QStringLiteral("EffectPresetWidget"));
        tile->resize(290, 236);
        verticalLayout_2 = new QVBoxLayout(tile);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        activateButton = new ToolButtonWithImage(tile);
        activateButton->setObjectName(QStringLiteral("activateButton"));
        activateButton->setCheckable(true);
        verticalLayout = new QVBoxLayout(activateButton);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        headerFrame = new QFrame(activateButton);
        headerFrame->setObjectName(QStringLiteral("headerFrame"));
        headerFrame->setFrameShape(QFrame::NoFrame);
        horizontalLayout_2 = new QHBoxLayout(headerFrame);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(8, 6, 6, 0);
        presetNameLbel = new QLabel(headerFrame);
        presetNameLbel->setObjectName(QStringLiteral("presetNameLbel"));
        presetNameLbel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        presetNameLbel->setIndent(0);
        horizontalLayout_2->addWidget(presetNameLbel);
        // Prefers 135 pixels but can shrink to 0, and grows to keep the favourite button away from
        // the name. Its height of 20 cannot shrink, so with the top margin of 6 the header is at
        // least 26 high.
        horizontalLayout_2->addItem(new QSpacerItem(135, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        favouriteButton = new QPushButton(headerFrame);
        favouriteButton->setObjectName(QStringLiteral("favouriteButton"));
        favouriteButton->setFlat(true);
        favouriteButton->setCheckable(true);
        // Set here and not in retranslateUi, so a language change leaves it as it is.
        favouriteButton->setText(QStringLiteral("favour"));
        horizontalLayout_2->addWidget(favouriteButton);
        verticalLayout->addWidget(headerFrame);

        // Takes the spare height between header and slider, which keeps the slider at the bottom
        // of the picture; the 128 can shrink to 0.
        verticalLayout->addItem(new QSpacerItem(20, 128, QSizePolicy::Minimum, QSizePolicy::Expanding));

        // Has no parent until addLayout below hands it to the button's layout.
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setContentsMargins(9, 10, 9, 10);
        intensitySlider = new ClickSlider(activateButton);
        intensitySlider->setObjectName(QStringLiteral("intensitySlider"));
        intensitySlider->setOrientation(Qt::Horizontal);
        intensitySlider->setProperty(ClickSlider::SLIDER_FILL_TYPE_TAG, ClickSlider::SLIDER_FILL_CUSTOM);
        horizontalLayout_3->addWidget(intensitySlider);
        verticalLayout->addLayout(horizontalLayout_3);
        verticalLayout_2->addWidget(activateButton);

        // One parent for both buttons, so hiding it removes them together and frees their room in
        // the layout.
        applyContainer = new QWidget(tile);
        applyContainer->setObjectName(QStringLiteral("applyContainer"));
        horizontalLayout = new QHBoxLayout(applyContainer);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 6, 0, 0);
        applyBtn = new QPushButton(applyContainer);
        applyBtn->setObjectName(QStringLiteral("applyBtn"));
        horizontalLayout->addWidget(applyBtn);
        horizontalLayout->addItem(new QSpacerItem(6, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        resetBtn = new QPushButton(applyContainer);
        resetBtn->setObjectName(QStringLiteral("resetBtn"));
        horizontalLayout->addWidget(resetBtn);
        verticalLayout_2->addWidget(applyContainer);

        verticalLayout_2->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));

        // Must come last, as it writes to widgets created above.
        retranslateUi(tile);
    }

    void retranslateUi(QWidget*)
    {
        // Each call puts this placeholder back, so the filter's own name has to be set again
        // afterwards.
        presetNameLbel->setText(QCoreApplication::translate("EffectPresetWidget", "Preset Name"));
        favouriteButton->setToolTip(
            QCoreApplication::translate("EffectPresetWidget", "Add effect to favourite"));
        // The value is text that passes through translation, so a language can supply its own and
        // a reader has to convert it to a number.
        intensitySlider->setProperty("tipYOffest", QCoreApplication::translate("EffectPresetWidget", "5"));
        applyBtn->setText(QCoreApplication::translate("EffectPresetWidget", "Apply"));
        applyBtn->setToolTip(QCoreApplication::translate("EffectPresetWidget", "Apply effect"));
        resetBtn->setText(QCoreApplication::translate("EffectPresetWidget", "Reset"));
        resetBtn->setToolTip(QCoreApplication::translate("EffectPresetWidget", "Cancel effect"));
    }
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
