/*
 * Builds the widget tree of a two-page form and keeps raw pointers to its parts, so the code that
 * owns the form can reach them by name. setupUi is the entry point: it puts a stacked widget into
 * the host widget, builds the main page and then the settings page, selects page 0 and finally
 * fills in the texts. The three button helpers only create and configure controls; the page
 * builders place them, apart from the angle buttons, which are added to their grid by their own
 * helper. No signals are connected here, so switching pages and reacting to clicks is left to the
 * user of the class.
 */
#pragma once

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The form of the copy-and-paste panel: the selection page (modes, Copy, Cut, Paste, Image) and the
// settings page of a pasted image (opacity, rounding, outline, shadow, Apply and Reset).
class Ui_CopyPasteToolWidget
{
public:
    // The pointers stay null until setupUi has run. The objects belong to the Qt parent tree under
    // the host widget, not to this class, which has no destructor: don't delete them through these
    // members, and don't use them once the host is gone.
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    // Page 0
    QWidget* mainPage = nullptr;
    QFrame* frameTools = nullptr;
    QLabel* selectionToolsLabel = nullptr;
    QHBoxLayout* selectButtonsLayout = nullptr;
    QToolButton* rectangleBtn = nullptr;
    QToolButton* polygonalBtn = nullptr;
    QToolButton* lassoBtn = nullptr;
    QFrame* selectFrame = nullptr;
    // Heading above the Copy, Cut and Paste row.
    QLabel* label = nullptr;
    QWidget* selectControlsWidget = nullptr;
    QToolButton* copyButton = nullptr;
    QToolButton* cutButton = nullptr;
    QToolButton* pasteButton = nullptr;
    QFrame* line_0 = nullptr;
    QWidget* imageWidget = nullptr;
    QToolButton* imageButton = nullptr;
    // Word-wrapped text below the Image button. retranslateUi writes a fixed string into it, so
    // any text set at run time is lost when that method runs again.
    QLabel* settingsLabel = nullptr;
    // Container that has a layout but no children after setupUi; whatever is added to its layout
    // appears below the Image section.
    QWidget* settingsWidget = nullptr;
    // Page 1
    QWidget* settingsPage = nullptr;
    QFrame* returnFrame = nullptr;
    QToolButton* returnButton = nullptr;
    QLabel* returnLabel = nullptr;
    QFrame* pasteSpecialSettingsFrame = nullptr;
    LinearConversionSlider* opacitySlider = nullptr;
    // Groups the rounding slider with the line above it, so hiding this frame removes both and
    // leaves no stray separator.
    QFrame* roundinframe = nullptr;
    QFrame* line_5 = nullptr;
    LinearConversionSlider* roundingCornersSlider = nullptr;
    QFrame* line_6 = nullptr;
    // Holds the colour picker as well as the thickness slider, so showing, hiding or disabling it
    // affects both.
    QFrame* thicknessSliderFrame = nullptr;
    LinearConversionSlider* thicknessSlider = nullptr;
    ColorPickerWidget* colorPicker = nullptr;
    QFrame* line_1 = nullptr;
    QFrame* shadowEnableFrame = nullptr;
    QLabel* shadowLabel = nullptr;
    QCheckBox* shadowCheckBox = nullptr;
    // Child of pasteSpecialSettingsFrame, not of shadowFrame, so it remains visible when
    // shadowFrame is hidden. Its counterpart lineAfterShadowSettings sits inside shadowFrame and
    // disappears with it.
    QFrame* lineBeforeShadowSettings = nullptr;
    QFrame* shadowFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QWidget* shadowColorWidget = nullptr;
    QLabel* label_3 = nullptr;
    ColorPickerWidget* shadowColorPicker = nullptr;
    QWidget* shadowAngleWidget = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* label_4 = nullptr;
    // Owned by gridLayout_4 once added to it. A spacer is not a widget: to alter the indent, call
    // changeSize on it and then invalidate the layout.
    QSpacerItem* shadowLeftSpacer = nullptr;
    // Common parent of the eight angle radio buttons. Sharing one parent is what makes them
    // mutually exclusive, since no button group is used.
    QWidget* shadowAngle = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QRadioButton* angleTopLeft = nullptr;
    QRadioButton* angleTop = nullptr;
    QRadioButton* angleTopRight = nullptr;
    QRadioButton* angleLeft = nullptr;
    QRadioButton* angleRight = nullptr;
    QRadioButton* angleBottomLeft = nullptr;
    QRadioButton* angleBottom = nullptr;
    QRadioButton* angleBottomRight = nullptr;
    LinearConversionSlider* shadowSlider = nullptr;
    QFrame* lineAfterShadowSettings = nullptr;
    // A layout rather than a widget, so the Apply and Reset row can't be hidden through it; the
    // two buttons have to be hidden one by one.
    QHBoxLayout* applyContainerLayout = nullptr;
    QToolButton* applyToolButton = nullptr;
    QToolButton* resetToolButton = nullptr;

    // Call it once per host widget, before any member is used. A second call on the same widget
    // would fail to install a new top layout, because Qt refuses a layout on a widget that already
    // has one, and would overwrite the stored pointers.
    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("CopyPasteToolWidget"));
        // Only a starting size: if the host is itself placed in a layout, that layout decides its
        // geometry.
        widget->resize(356, 589);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(widget);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        verticalLayout->addWidget(stackedWidget);
        // The order of these two calls fixes the page indexes, because each builder appends its
        // page to stackedWidget: main page 0, settings page 1. Both need stackedWidget to exist
        // already.
        SetupMainPage();
        SetupSettingsPage();
        stackedWidget->setCurrentIndex(0);
        // Must come after both page builders, since it dereferences labels, buttons, sliders and
        // pickers from both pages without null checks.
        retranslateUi(widget);
    }

    // Can be called again after a language change. It rewrites texts, tooltips, accessible names
    // and the mode properties, but leaves checked states and slider values alone. Texts changed at
    // run time on these widgets are replaced.
    void retranslateUi(QWidget* widget)
    {
        // Looks up each text under the context CopyPasteToolWidget. The translation files must use
        // the same context name, otherwise the lookup finds nothing and returns the source text
        // unchanged.
        const auto tr = [](const char* text) {
            return QCoreApplication::translate("CopyPasteToolWidget", text);
        };
        widget->setWindowTitle(tr("Form"));
        selectionToolsLabel->setText(tr("Tools"));
        rectangleBtn->setToolTip(tr("Rectangle"));
        // The mode property of the three tool buttons is set here and not in ModeButton, so
        // reading it before this method has run gives an invalid QVariant.
        rectangleBtn->setProperty("mode", tr("AREA_SELECTION_RECTANGLE"));
        polygonalBtn->setToolTip(tr("Polygonal Lasso"));
        polygonalBtn->setProperty("mode", tr("AREA_SELECTION_POLYGON"));
        lassoBtn->setToolTip(tr("Lasso"));
        lassoBtn->setProperty("mode", tr("AREA_SELECTION_LASSO"));
        label->setText(tr("Editing"));
        copyButton->setText(tr("Copy"));
        copyButton->setToolTip(tr("Copy"));
        cutButton->setText(tr("Cut"));
        cutButton->setToolTip(tr("Cut"));
        pasteButton->setText(tr("Paste"));
        pasteButton->setToolTip(tr("Paste"));
        imageButton->setText(tr("Image"));
        settingsLabel->setText(tr("Settings"));
        returnLabel->setText(tr("Settings Pixmap"));
        // The sliders receive their text through the accessible name, while the labels and buttons
        // around them use setText.
        opacitySlider->setAccessibleName(tr("Opacity:"));
        roundingCornersSlider->setAccessibleName(tr("Rounding radius:"));
        thicknessSlider->setAccessibleName(tr("Thickness:"));
        colorPicker->setToolTip(tr("Circuit Color"));
        shadowLabel->setText(tr("Shadow"));
        label_3->setText(tr("Shadow Color:"));
        shadowColorPicker->setToolTip(tr("Shadow Color"));
        label_4->setText(tr("Shadow Angle:"));
        shadowSlider->setAccessibleName(tr("Blur radius:"));
        applyToolButton->setText(tr("Apply"));
        resetToolButton->setText(tr("Reset"));
    }

private:
    // Creates a text-only button that stretches horizontally and keeps a fixed height, so several
    // in one row share the width. It has no caption until retranslateUi sets one, and the caller
    // still has to add it to a layout.
    static QToolButton* DarkButton(QWidget* parent, const char* name)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        // A dynamic property, which style sheet selectors can match. If it is changed after the
        // button has been styled, the style must be re-polished for the new value to show.
        button->setProperty("styleTag", QStringLiteral("darkButton"));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return button;
    }

    // Creates a checkable icon button. The icon argument is a Qt resource path; a wrong path
    // raises no error here and just leaves the button without a picture. Exclusivity between such
    // buttons is not set up by this class, so checking one does not uncheck another by itself.
    static QToolButton* ModeButton(QWidget* parent, const char* name, const char* icon)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(24, 24));
        return button;
    }

    // Builds the page from top to bottom; the order of the addWidget calls on pageLayout is the
    // order on screen. Needs stackedWidget, and leaves the texts to retranslateUi.
    void SetupMainPage()
    {
        // Created without a parent; stackedWidget takes ownership when the finished page is added
        // at the end of the method.
        mainPage = new QWidget();
        mainPage->setObjectName(QStringLiteral("mainPage"));
        auto* pageLayout = new QVBoxLayout(mainPage);
        pageLayout->setSpacing(0);
        pageLayout->setContentsMargins(0, 0, 0, 0);

        frameTools = new QFrame(mainPage);
        frameTools->setObjectName(QStringLiteral("frameTools"));
        frameTools->setFrameShape(QFrame::NoFrame);
        auto* toolsLayout = new QVBoxLayout(frameTools);
        toolsLayout->setSpacing(0);
        toolsLayout->setContentsMargins(0, 0, 0, 0);
        selectionToolsLabel = new QLabel(frameTools);
        selectionToolsLabel->setObjectName(QStringLiteral("selectionToolsLabel"));
        // Equals the left margin of the button row below, so the heading and the first button line
        // up at 12 pixels. Change both together.
        selectionToolsLabel->setIndent(12);
        toolsLayout->addWidget(selectionToolsLabel);
        // Has no parent at first and is adopted by addLayout further down. The buttons are already
        // children of frameTools, so adding them to this layout beforehand is fine.
        selectButtonsLayout = new QHBoxLayout();
        selectButtonsLayout->setSpacing(4);
        selectButtonsLayout->setContentsMargins(12, 0, 12, 12);
        rectangleBtn = ModeButton(frameTools, "rectangleBtn", ":/TirvaneCopyPaste/Icons/rectangle.svg");
        // Initial choice. Nothing is connected yet, so code that attaches to the toggled signal
        // after setupUi must read this state itself.
        rectangleBtn->setChecked(true);
        polygonalBtn = ModeButton(frameTools, "polygonalBtn", ":/TirvaneCopyPaste/Icons/polygon.svg");
        lassoBtn = ModeButton(frameTools, "lassoBtn", ":/TirvaneCopyPaste/Icons/lasso.svg");
        selectButtonsLayout->addWidget(rectangleBtn);
        selectButtonsLayout->addWidget(polygonalBtn);
        selectButtonsLayout->addWidget(lassoBtn);
        // Takes up the spare width, which keeps the three buttons packed to the left.
        selectButtonsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        toolsLayout->addLayout(selectButtonsLayout);
        pageLayout->addWidget(frameTools);

        selectFrame = new QFrame(mainPage);
        selectFrame->setObjectName(QStringLiteral("selectFrame"));
        auto* selectLayout = new QVBoxLayout(selectFrame);
        selectLayout->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(selectFrame);
        label->setObjectName(QStringLiteral("label"));
        label->setIndent(12);
        selectLayout->addWidget(label);
        selectControlsWidget = new QWidget(selectFrame);
        selectControlsWidget->setObjectName(QStringLiteral("selectControlsWidget"));
        auto* controlsLayout = new QHBoxLayout(selectControlsWidget);
        controlsLayout->setSpacing(4);
        controlsLayout->setContentsMargins(12, 0, 12, 0);
        copyButton = DarkButton(selectControlsWidget, "copyButton");
        // Set on the Copy button alone; Cut and Paste don't carry this property.
        copyButton->setProperty("interaction", true);
        cutButton = DarkButton(selectControlsWidget, "cutButton");
        pasteButton = DarkButton(selectControlsWidget, "pasteButton");
        controlsLayout->addWidget(copyButton);
        controlsLayout->addWidget(cutButton);
        controlsLayout->addWidget(pasteButton);
        selectLayout->addWidget(selectControlsWidget);
        pageLayout->addWidget(selectFrame);

        line_0 = HorizontalLine(mainPage, "line_0");
        pageLayout->addWidget(line_0);

        imageWidget = new QWidget(mainPage);
        imageWidget->setObjectName(QStringLiteral("imageWidget"));
        auto* imageLayout = new QVBoxLayout(imageWidget);
        imageLayout->setSpacing(12);
        imageLayout->setContentsMargins(12, 0, 12, 12);
        imageButton = DarkButton(imageWidget, "imageButton");
        imageButton->setCheckable(false);
        settingsLabel = new QLabel(imageWidget);
        settingsLabel->setObjectName(QStringLiteral("settingsLabel"));
        settingsLabel->setWordWrap(true);
        settingsLabel->setMargin(0);
        settingsLabel->setIndent(0);
        settingsLabel->setProperty("styleTag", QStringLiteral("infoLabel"));
        imageLayout->addWidget(imageButton);
        imageLayout->addWidget(settingsLabel);
        pageLayout->addWidget(imageWidget);

        settingsWidget = new QWidget(mainPage);
        settingsWidget->setObjectName(QStringLiteral("settingsWidget"));
        // The result needs no variable: a layout constructed with a widget installs itself there
        // and is owned by it. It can be reached later through settingsWidget->layout().
        new QHBoxLayout(settingsWidget);
        pageLayout->addWidget(settingsWidget);
        // Absorbs the leftover height so that the sections above stay together at the top of the
        // page.
        pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(mainPage);
    }

    // Creates one direction button, stores its offsets as dynamic properties and puts it at the
    // given cell. Not static, unlike the other helpers, because it uses shadowAngle as parent and
    // gridLayout_2 for placement; both must be created before the first call.
    QRadioButton* AngleButton(const char* name, int row, int column, const QVariant& x, const QVariant& y)
    {
        auto* button = new QRadioButton(shadowAngle);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("OffsetX", x);
        button->setProperty("OffsetY", y);
        gridLayout_2->addWidget(button, row, column);
        return button;
    }

    // Builds the second page: return row, settings frame, then the Apply and Reset row. The
    // sliders get no range or value here, and the shadow check box is not linked to shadowFrame,
    // so both are up to the owner of the form.
    void SetupSettingsPage()
    {
        settingsPage = new QWidget();
        settingsPage->setObjectName(QStringLiteral("settingsPage"));
        auto* pageLayout = new QVBoxLayout(settingsPage);
        pageLayout->setSpacing(0);
        pageLayout->setContentsMargins(0, 0, 0, 0);

        returnFrame = new QFrame(settingsPage);
        returnFrame->setObjectName(QStringLiteral("returnFrame"));
        auto* returnLayout = new QHBoxLayout(returnFrame);
        returnLayout->setSpacing(12);
        returnLayout->setContentsMargins(12, 12, 12, 12);
        returnButton = new QToolButton(returnFrame);
        returnButton->setObjectName(QStringLiteral("returnButton"));
        returnButton->setArrowType(Qt::LeftArrow);
        returnLabel = new QLabel(returnFrame);
        returnLabel->setObjectName(QStringLiteral("returnLabel"));
        returnLayout->addWidget(returnButton);
        // The stretch factor gives the label the remaining width, so the arrow button stays at the
        // left edge.
        returnLayout->addWidget(returnLabel, 1);
        pageLayout->addWidget(returnFrame);

        pasteSpecialSettingsFrame = new QFrame(settingsPage);
        pasteSpecialSettingsFrame->setObjectName(QStringLiteral("pasteSpecialSettingsFrame"));
        auto* settingsLayout = new QVBoxLayout(pasteSpecialSettingsFrame);
        settingsLayout->setSpacing(0);
        settingsLayout->setContentsMargins(0, 0, 0, 0);
        opacitySlider = new LinearConversionSlider(pasteSpecialSettingsFrame);
        opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
        settingsLayout->addWidget(opacitySlider);

        roundinframe = new QFrame(pasteSpecialSettingsFrame);
        roundinframe->setObjectName(QStringLiteral("roundinframe"));
        auto* roundLayout = new QVBoxLayout(roundinframe);
        roundLayout->setSpacing(0);
        roundLayout->setContentsMargins(0, 0, 0, 0);
        line_5 = HorizontalLine(roundinframe, "line_5");
        roundingCornersSlider = new LinearConversionSlider(roundinframe);
        roundingCornersSlider->setObjectName(QStringLiteral("roundingCornersSlider"));
        roundLayout->addWidget(line_5);
        roundLayout->addWidget(roundingCornersSlider);
        settingsLayout->addWidget(roundinframe);
        line_6 = HorizontalLine(pasteSpecialSettingsFrame, "line_6");
        settingsLayout->addWidget(line_6);

        thicknessSliderFrame = new QFrame(pasteSpecialSettingsFrame);
        thicknessSliderFrame->setObjectName(QStringLiteral("thicknessSliderFrame"));
        auto* thicknessLayout = new QVBoxLayout(thicknessSliderFrame);
        thicknessLayout->setSpacing(16);
        thicknessLayout->setContentsMargins(0, 0, 0, 12);
        thicknessSlider = new LinearConversionSlider(thicknessSliderFrame);
        thicknessSlider->setObjectName(QStringLiteral("thicknessSlider"));
        colorPicker = new ColorPickerWidget(thicknessSliderFrame);
        colorPicker->setObjectName(QStringLiteral("colorPicker"));
        thicknessLayout->addWidget(thicknessSlider);
        auto* colorRow = new QHBoxLayout();
        colorRow->setContentsMargins(12, 0, 12, 0);
        colorRow->addWidget(colorPicker);
        // The stretch sits in a separate row layout so that the picker stays on the left instead
        // of being spread over the whole frame width.
        colorRow->addStretch();
        thicknessLayout->addLayout(colorRow);
        settingsLayout->addWidget(thicknessSliderFrame);
        line_1 = HorizontalLine(pasteSpecialSettingsFrame, "line_1");
        settingsLayout->addWidget(line_1);

        shadowEnableFrame = new QFrame(pasteSpecialSettingsFrame);
        shadowEnableFrame->setObjectName(QStringLiteral("shadowEnableFrame"));
        auto* shadowEnableLayout = new QHBoxLayout(shadowEnableFrame);
        shadowEnableLayout->setContentsMargins(12, 0, 12, 0);
        shadowLabel = new QLabel(shadowEnableFrame);
        shadowLabel->setObjectName(QStringLiteral("shadowLabel"));
        shadowCheckBox = new QCheckBox(shadowEnableFrame);
        shadowCheckBox->setObjectName(QStringLiteral("shadowCheckBox"));
        // An explicit direction stops the check box from inheriting a right-to-left layout from
        // its parent or the application.
        shadowCheckBox->setLayoutDirection(Qt::LeftToRight);
        shadowEnableLayout->addWidget(shadowLabel);
        shadowEnableLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        shadowEnableLayout->addWidget(shadowCheckBox);
        settingsLayout->addWidget(shadowEnableFrame);
        lineBeforeShadowSettings = HorizontalLine(pasteSpecialSettingsFrame, "lineBeforeShadowSettings");
        settingsLayout->addWidget(lineBeforeShadowSettings);

        shadowFrame = new QFrame(pasteSpecialSettingsFrame);
        shadowFrame->setObjectName(QStringLiteral("shadowFrame"));
        // Three rows: colour and angle side by side in columns 0 and 1, then the slider and the
        // closing line, each spanning both columns.
        gridLayout = new QGridLayout(shadowFrame);
        gridLayout->setContentsMargins(12, 8, 12, 0);
        shadowColorWidget = new QWidget(shadowFrame);
        shadowColorWidget->setObjectName(QStringLiteral("shadowColorWidget"));
        auto* colorLayout = new QVBoxLayout(shadowColorWidget);
        colorLayout->setContentsMargins(0, 0, 0, 0);
        label_3 = new QLabel(shadowColorWidget);
        label_3->setObjectName(QStringLiteral("label_3"));
        shadowColorPicker = new ColorPickerWidget(shadowColorWidget);
        shadowColorPicker->setObjectName(QStringLiteral("shadowColorPicker"));
        colorLayout->addWidget(label_3);
        colorLayout->addWidget(shadowColorPicker);
        colorLayout->addStretch();
        gridLayout->addWidget(shadowColorWidget, 0, 0);

        shadowAngleWidget = new QWidget(shadowFrame);
        shadowAngleWidget->setObjectName(QStringLiteral("shadowAngleWidget"));
        gridLayout_4 = new QGridLayout(shadowAngleWidget);
        gridLayout_4->setContentsMargins(0, 0, 0, 0);
        label_4 = new QLabel(shadowAngleWidget);
        label_4->setObjectName(QStringLiteral("label_4"));
        // Spans the three columns of the row below it, which are the fixed indent, the angle grid
        // and an expanding spacer that keeps the grid to the left.
        gridLayout_4->addWidget(label_4, 0, 0, 1, 3);
        shadowLeftSpacer = new QSpacerItem(22, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        gridLayout_4->addItem(shadowLeftSpacer, 1, 0);
        shadowAngle = new QWidget(shadowAngleWidget);
        shadowAngle->setObjectName(QStringLiteral("shadowAngle"));
        gridLayout_2 = new QGridLayout(shadowAngle);
        gridLayout_2->setSpacing(2);
        gridLayout_2->setContentsMargins(0, 0, 0, 0);
        // The offsets follow the cell: columns 0, 1, 2 give OffsetX 2, 0, 1 and rows 0, 1, 2 give
        // OffsetY 2, 0, 1. So angleTopRight at row 0, column 2 holds (1, 2). The centre cell (1,
        // 1) has no button, hence no (0, 0) pair.
        angleTopLeft = AngleButton("angleTopLeft", 0, 0, 2, 2);
        angleTop = AngleButton("angleTop", 0, 1, 0, 2);
        angleTopRight = AngleButton("angleTopRight", 0, 2, 1, 2);
        angleLeft = AngleButton("angleLeft", 1, 0, 2, 0);
        // This OffsetX is the string "1", and so is OffsetY of angleBottom, while the other
        // offsets are integers. Read them through a conversion such as toInt(), which yields 1 for
        // either form, and don't rely on the stored type.
        angleRight = AngleButton("angleRight", 1, 2, QStringLiteral("1"), 0);
        angleBottomLeft = AngleButton("angleBottomLeft", 2, 0, 2, 1);
        angleBottom = AngleButton("angleBottom", 2, 1, 0, QStringLiteral("1"));
        angleBottomRight = AngleButton("angleBottomRight", 2, 2, 1, 1);
        // Default direction, with offsets (1, 1). Checking a different button clears this one
        // through the shared parent.
        angleBottomRight->setChecked(true);
        gridLayout_4->addWidget(shadowAngle, 1, 1);
        gridLayout_4->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
        gridLayout->addWidget(shadowAngleWidget, 0, 1);
        shadowSlider = new LinearConversionSlider(shadowFrame);
        shadowSlider->setObjectName(QStringLiteral("shadowSlider"));
        gridLayout->addWidget(shadowSlider, 1, 0, 1, 2);
        lineAfterShadowSettings = HorizontalLine(shadowFrame, "lineAfterShadowSettings");
        gridLayout->addWidget(lineAfterShadowSettings, 2, 0, 1, 2);
        settingsLayout->addWidget(shadowFrame);
        pageLayout->addWidget(pasteSpecialSettingsFrame);

        applyContainerLayout = new QHBoxLayout();
        applyContainerLayout->setContentsMargins(12, 12, 12, 12);
        // Together with the identical spacer after Reset, this centres the two buttons in the row.
        applyContainerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // Parented to the page and not to pasteSpecialSettingsFrame, so disabling or hiding that
        // frame leaves Apply and Reset as they are.
        applyToolButton = new QToolButton(settingsPage);
        applyToolButton->setObjectName(QStringLiteral("applyToolButton"));
        // The manageTag values "apply" and "reset" tell the two buttons apart independently of
        // their translated captions.
        applyToolButton->setProperty("manageTag", QStringLiteral("apply"));
        resetToolButton = new QToolButton(settingsPage);
        resetToolButton->setObjectName(QStringLiteral("resetToolButton"));
        resetToolButton->setProperty("manageTag", QStringLiteral("reset"));
        applyContainerLayout->addWidget(applyToolButton);
        applyContainerLayout->addWidget(resetToolButton);
        applyContainerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pageLayout->addLayout(applyContainerLayout);
        pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // Hands ownership of the page to stackedWidget and gives it index 1, as the main page was
        // added before.
        stackedWidget->addWidget(settingsPage);
    }
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
