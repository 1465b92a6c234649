/*
 * Builds the widget tree of the adjust panel and fills in its texts. setupUi creates a scroll area
 * with the selection tools, the automatic adjustment controls, the white balance row and twelve
 * sliders, and puts the Reset button below it, outside the scrolling part. The sliders are matched
 * by position with the rows of AdjustEffectBinding::Sliders(), which gives their object names,
 * captions and fill style. That table, the array in setupUi and the list in Sliders() must
 * therefore keep the same order. setupUi ends with retranslateUi, which can run again later but
 * needs the widgets to exist.
 */
#include <TirvaneAdjust/UI/Ui_AdjustToolsWidget.h>

#include <TirvaneAdjust/UI/AdjustEffectBinding.h>
#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>
#include <TirvaneAdjust/UI/WhiteBalanceWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/SelectionToolsWidget.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

constexpr const char* FORM_CONTEXT = "AdjustToolsWidget";

}  // namespace

// Widgets get a parent or are handed to a container, so Qt deletes them with the panel and the
// member pointers own nothing. Call it once per panel, because a widget can have just one layout
// and a second call would also overwrite the members.
void Ui_AdjustToolsWidget::setupUi(QWidget* panel)
{
    // A name the caller has set before this call is kept.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("AdjustToolsWidget"));
    panel->resize(634, 899);
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(12);
    verticalLayout->setContentsMargins(0, 8, 6, 12);

    scrollArea = new QScrollArea(panel);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With this bar off and the content resizable, adjustContent follows the viewport's width and
    // the panel scrolls vertically. Content with a larger minimum width would be cut off.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea->setWidgetResizable(true);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    adjustContent = new QWidget();
    adjustContent->setObjectName(QStringLiteral("adjustContent"));
    auto* content = new QVBoxLayout(adjustContent);
    content->setObjectName(QStringLiteral("verticalLayout_6"));
    content->setSpacing(12);
    content->setContentsMargins(0, 0, 0, 0);

    selectionToolsWidget = new SelectionToolsWidget(adjustContent);
    selectionToolsWidget->setObjectName(QStringLiteral("selectionToolsWidget"));
    content->addWidget(selectionToolsWidget);
    content->addWidget(HorizontalLine(adjustContent, "line_1"));

    commonToolsFrame = new QFrame(adjustContent);
    commonToolsFrame->setObjectName(QStringLiteral("commonToolsFrame"));
    commonToolsFrame->setFrameShape(QFrame::NoFrame);
    commonToolsFrame->setFrameShadow(QFrame::Raised);
    auto* common = new QVBoxLayout(commonToolsFrame);
    common->setObjectName(QStringLiteral("verticalLayout_7"));
    common->setSpacing(12);
    common->setContentsMargins(0, 0, 0, 0);

    // The neural features: the HDR-lighting strip and the automatic-adjustment button.
    frame = new QFrame(commonToolsFrame);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMinimumSize(0, 0);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(12, 0, 12, 0);
    HDRLightingWidget = new AutoEnhanceWidget(frame);
    HDRLightingWidget->setObjectName(QStringLiteral("HDRLightingWidget"));
    HDRLightingWidget->setFrameShape(QFrame::NoFrame);
    HDRLightingWidget->setFrameShadow(QFrame::Plain);
    grid->addWidget(HDRLightingWidget, 0, 0);
    common->addWidget(frame);
    common->addWidget(HorizontalLine(commonToolsFrame, "line_4"));
    AutoAdjustButton = new DownloadableResourceButton(commonToolsFrame);
    AutoAdjustButton->setObjectName(QStringLiteral("AutoAdjustButton"));
    AutoAdjustButton->setToolTip(QString());
    AutoAdjustButton->setText(QStringLiteral("AutoAdjust"));
    common->addWidget(AutoAdjustButton);
    verticalLayout_9 = new QVBoxLayout();
    verticalLayout_9->setObjectName(QStringLiteral("verticalLayout_9"));
    whiteBalanceWidget = new WhiteBalanceWidget(commonToolsFrame);
    whiteBalanceWidget->setObjectName(QStringLiteral("whiteBalanceWidget"));
    verticalLayout_9->addWidget(whiteBalanceWidget);
    common->addLayout(verticalLayout_9);

    // Addresses of the members in the row order of the table, so that the loop can store every new
    // slider in its own member. If the order differed, a member would hold a slider with another
    // row's name.
    OneAdjustEffectSettingsWidget** sliders[] = {&brightnessWidget,  &contrastWidget,   &saturationWidget,
                                                 &exposureWidget,    &highlightsWidget, &shadowsWidget,
                                                 &sharpenWidget,     &detailsWidget,    &blurWidget,
                                                 &temperatureWidget, &tintWidget,       &hueWidget};
    const char* groupNames[] = {"verticalLayout_2", "verticalLayout_3", "verticalLayout_4",
                                "verticalLayout_5"};
    const char* lineNames[] = {"line_2", "line_3", "line_7"};
    // The loop reads rows 0 to 11 with an unchecked index, so the table must have at least twelve
    // entries.
    const std::vector<AdjustEffectBinding::Slider>& table = AdjustEffectBinding::Sliders();
    for (int group = 0; group < 4; ++group) {
        auto* layout = new QVBoxLayout();
        layout->setObjectName(QString::fromLatin1(groupNames[group]));
        layout->setSpacing(6);
        // A margin of -1 counts as unset, which in a nested layout like this one means 0.
        layout->setContentsMargins(12, -1, 18, -1);
        // Three rows per group: group 2 takes rows 6 to 8, which are sharpen, details and blur,
        // and its layout is named verticalLayout_4.
        for (int row = group * 3; row < group * 3 + 3; ++row) {
            auto* slider = new OneAdjustEffectSettingsWidget(commonToolsFrame);
            slider->setObjectName(table[row].objectName);
            if (row == 0)
                slider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            layout->addWidget(slider);
            *sliders[row] = slider;
        }
        common->addLayout(layout);
        // Lines go between the groups, so the fourth has none after it and three line names are
        // enough.
        if (group < 3)
            common->addWidget(HorizontalLine(commonToolsFrame, lineNames[group]));
    }
    content->addWidget(commonToolsFrame);
    // Takes the spare height, so that the controls stay at the top when the viewport is taller
    // than they are.
    content->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(adjustContent);
    Util::ReserveScrollBarWidth(scrollArea);
    verticalLayout->addWidget(scrollArea);

    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(6, 0, 0, -1);
    resetButton = new QToolButton(panel);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    // Disabled until there is something to reset. Nothing in this class enables it.
    resetButton->setEnabled(false);
    resetButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bottom->addWidget(resetButton);
    verticalLayout->addLayout(bottom);

    retranslateUi(panel);
    // Connects panel slots named after the pattern on_objectName_signalName, so the object names
    // must be set before this call and renaming a widget can cut a connection.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_AdjustToolsWidget::retranslateUi(QWidget*)
{
    const std::vector<AdjustEffectBinding::Slider>& table = AdjustEffectBinding::Sliders();
    const std::vector<OneAdjustEffectSettingsWidget*> sliders = Sliders();
    for (size_t row = 0; row < sliders.size(); ++row) {
        sliders[row]->setAccessibleName(QCoreApplication::translate(FORM_CONTEXT, table[row].caption));
        // Rows without the flag never get the property here, so it stays unset for them.
        if (table[row].centreFill)
            sliders[row]->setProperty("fillTypeTag", QCoreApplication::translate(FORM_CONTEXT, "center"));
    }
    resetButton->setToolTip(QCoreApplication::translate(FORM_CONTEXT, "Reset all adjustment sliders."));
    resetButton->setText(QCoreApplication::translate(FORM_CONTEXT, "Reset"));
}

// Lists the sliders in table order, which retranslateUi needs to pair them with their captions.
// The pointers are usable after setupUi and stay owned by the widget tree.
std::vector<OneAdjustEffectSettingsWidget*> Ui_AdjustToolsWidget::Sliders() const
{
    return {brightnessWidget, contrastWidget,    saturationWidget, exposureWidget,
            highlightsWidget, shadowsWidget,     sharpenWidget,    detailsWidget,
            blurWidget,       temperatureWidget, tintWidget,       hueWidget};
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
