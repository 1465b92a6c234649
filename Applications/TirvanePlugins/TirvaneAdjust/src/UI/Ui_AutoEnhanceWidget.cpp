/*
 * Builds a strip with two pages in a QStackedWidget, which shows one of them at a time. The first
 * page holds the deep and the auto button, the second an intensity slider with an apply and a
 * cancel button. setupUi creates both pages, selects the first and fills in the texts through
 * retranslateUi. Nothing here switches the page afterwards, so that is left to the code that uses
 * the strip.
 */
#include <TirvaneAdjust/UI/Ui_AutoEnhanceWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMetaObject>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

constexpr const char* STRIP_CONTEXT = "AutoEnhanceWidget";

}  // namespace

// Expects a strip without a layout, since it installs its own. The strip then owns the widgets
// through Qt's parents.
void Ui_AutoEnhanceWidget::setupUi(QFrame* strip)
{
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("AutoEnhanceWidget"));
    strip->resize(175, 75);
    strip->setWindowTitle(QString());
    verticalLayout = new QVBoxLayout(strip);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(strip);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    // Both pages are made without a parent, because the stack takes them over in addWidget.
    magicButton = new QWidget();
    magicButton->setObjectName(QStringLiteral("magicButton"));
    auto* buttonPage = new QVBoxLayout(magicButton);
    buttonPage->setContentsMargins(0, 0, 0, 0);
    deepEnhanceButton = new DownloadableResourceButton(magicButton);
    deepEnhanceButton->setObjectName(QStringLiteral("deepEnhanceButton"));
    deepEnhanceButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonPage->addWidget(deepEnhanceButton);
    autoEnhanceButton = new QToolButton(magicButton);
    autoEnhanceButton->setObjectName(QStringLiteral("autoEnhanceButton"));
    autoEnhanceButton->setCheckable(false);
    buttonPage->addWidget(autoEnhanceButton);
    // The stack gives its pages one common size, large enough for the bigger one. This spacer
    // takes what the buttons do not need and keeps them at the top.
    buttonPage->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The order of the addWidget calls fixes the indexes: this page is 0 and magicIntensity is 1.
    // A page inserted before it would change what setCurrentIndex(0) shows.
    stackedWidget->addWidget(magicButton);

    magicIntensity = new QWidget();
    magicIntensity->setObjectName(QStringLiteral("magicIntensity"));
    auto* intensityPage = new QHBoxLayout(magicIntensity);
    intensityPage->setContentsMargins(0, 0, 0, 0);
    intensitySliderFrame = new QFrame(magicIntensity);
    intensitySliderFrame->setObjectName(QStringLiteral("intensitySliderFrame"));
    intensitySliderFrame->setFrameShape(QFrame::NoFrame);
    auto* sliderColumn = new QVBoxLayout(intensitySliderFrame);
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    label = new ClickableLabel(intensitySliderFrame);
    label->setObjectName(QStringLiteral("label"));
    label->setIndent(0);
    sliderColumn->addWidget(label);
    intensitySlider = new ClickSlider(intensitySliderFrame);
    intensitySlider->setObjectName(QStringLiteral("intensitySlider"));
    intensitySlider->setOrientation(Qt::Horizontal);
    // The range starts at 1, so the slider has no position for 0. The value comes after both
    // bounds, so that it is held against the final range.
    intensitySlider->setMinimum(1);
    intensitySlider->setMaximum(100);
    intensitySlider->setValue(50);
    sliderColumn->addWidget(intensitySlider);
    intensityPage->addWidget(intensitySliderFrame);

    frame = new QFrame(magicIntensity);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Spans both columns of row 0 and takes the spare height, which pushes the two buttons in row
    // 1 to the bottom.
    gridLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0, 1, 2);
    saveBtn = new QToolButton(frame);
    saveBtn->setObjectName(QStringLiteral("saveBtn"));
    // The path leads into the resources of TirvaneUtil, which must be linked in. QIcon raises no
    // error for a missing file, and with its empty text the button would be blank.
    saveBtn->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/images/check.svg")));
    gridLayout->addWidget(saveBtn, 1, 0);
    resetBtn = new QToolButton(frame);
    resetBtn->setObjectName(QStringLiteral("resetBtn"));
    resetBtn->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/images/close.svg")));
    gridLayout->addWidget(resetBtn, 1, 1);
    intensityPage->addWidget(frame);
    stackedWidget->addWidget(magicIntensity);

    verticalLayout->addWidget(stackedWidget);
    stackedWidget->setCurrentIndex(0);
    retranslateUi(strip);
    QMetaObject::connectSlotsByName(strip);
}

// The source texts are short keys, and translate returns the key itself when it finds no
// translation, so the tooltip would then read AutoEnhanceTooltip. The two icon buttons get an
// empty text and explain themselves through their tooltips.
void Ui_AutoEnhanceWidget::retranslateUi(QFrame*)
{
    deepEnhanceButton->setText(QCoreApplication::translate(STRIP_CONTEXT, "deep"));
    autoEnhanceButton->setToolTip(QCoreApplication::translate(STRIP_CONTEXT, "AutoEnhanceTooltip"));
    autoEnhanceButton->setText(QCoreApplication::translate(STRIP_CONTEXT, "auto"));
    label->setText(QCoreApplication::translate(STRIP_CONTEXT, "AutoEnhance"));
    saveBtn->setToolTip(QCoreApplication::translate(STRIP_CONTEXT, "apply"));
    saveBtn->setText(QString());
    resetBtn->setToolTip(QCoreApplication::translate(STRIP_CONTEXT, "cancel"));
    resetBtn->setText(QString());
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
