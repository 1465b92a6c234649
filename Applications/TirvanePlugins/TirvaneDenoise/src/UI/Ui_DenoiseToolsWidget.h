/*
 * Builds the denoise panel from top to bottom: a header of fixed height with a label and a
 * download button, a separating line, and the tabbed preset list, which takes the remaining
 * height. setupUi creates everything and ends with retranslateUi, which can be called again after
 * a language change but not before setupUi, as it uses the widgets made there.
 */
#pragma once

#include <TirvaneDenoise/UI/EffectPresetTabWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

// The form of the denoise panel.
class Ui_DenoiseToolsWidget
{
public:
    // These pointers are null until setupUi has run. They own nothing: the widgets and layouts
    // belong to their Qt parents and go with them.
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameAutoDenoise = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* labelDenoise = nullptr;
    DownloadableResourceButton* autoDenoise = nullptr;
    QFrame* buttonDelimiter = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    EffectPresetTabWidget* presetList = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("DenoiseToolsWidget"));
        widget->resize(330, 395);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        // The layout sets no minimum size on the panel, so the panel can be made smaller than its
        // contents ask for.
        verticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        frameAutoDenoise = new QFrame(widget);
        frameAutoDenoise->setObjectName(QStringLiteral("frameAutoDenoise"));
        // Equal minimum and maximum pin the header at 78 pixels, whatever the expanding vertical
        // policy below would allow.
        frameAutoDenoise->setMinimumHeight(78);
        frameAutoDenoise->setMaximumHeight(78);
        frameAutoDenoise->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        verticalLayout_2 = new QVBoxLayout(frameAutoDenoise);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(12, 0, 0, 0);
        labelDenoise = new QLabel(frameAutoDenoise);
        labelDenoise->setObjectName(QStringLiteral("labelDenoise"));
        // Just the vertical policy changes; the horizontal one is read back and passed on.
        labelDenoise->setSizePolicy(labelDenoise->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        verticalLayout_2->addWidget(labelDenoise);
        autoDenoise = new DownloadableResourceButton(frameAutoDenoise);
        autoDenoise->setObjectName(QStringLiteral("autoDenoise"));
        verticalLayout_2->addWidget(autoDenoise);
        verticalLayout->addWidget(frameAutoDenoise);

        buttonDelimiter = new QFrame(widget);
        buttonDelimiter->setObjectName(QStringLiteral("buttonDelimiter"));
        buttonDelimiter->setFrameShape(QFrame::HLine);
        buttonDelimiter->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(buttonDelimiter);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        const QMargins styled = verticalLayout_3->contentsMargins();
        // Left and top are set to zero, while right and bottom keep what the layout reported a
        // line earlier.
        verticalLayout_3->setContentsMargins(0, 0, styled.right(), styled.bottom());
        presetList = new EffectPresetTabWidget(widget);
        presetList->setObjectName(QStringLiteral("presetList"));
        presetList->setEnabled(true);
        presetList->setSizePolicy(presetList->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // There are no tabs yet, as they come with the model; -1 is the index for no current tab.
        presetList->setCurrentIndex(-1);
        verticalLayout_3->addWidget(presetList);
        verticalLayout->addLayout(verticalLayout_3);

        retranslateUi(widget);
    }

    void retranslateUi(QWidget*)
    {
        // translate() returns the source text when no translation is found, so these strings are
        // both lookup key and fallback. The preset list is left out because it handles the
        // language change itself.
        labelDenoise->setText(QCoreApplication::translate("DenoiseToolsWidget", "Denoise"));
        autoDenoise->setText(QCoreApplication::translate("DenoiseToolsWidget", "autoDenoise"));
    }
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
