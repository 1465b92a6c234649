/*
 * Builds the widget tree of the background-removal panel and keeps a pointer to each control for
 * the code that drives it. setupUi must run once before any member is used: it lays out the
 * caption row, the automatic segmentation row and the stack of three pages, then has retranslateUi
 * fill in the texts. The widgets belong to their Qt parents, so the form deletes nothing itself.
 * The order in which pages and tabs are added is part of the contract, since other code addresses
 * them by index.
 */
#pragma once

#include <TirvaneBackgroundRemove/UI/ImageLibrary/RejectableTabWidget.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/SelectImageButton.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>
#include <TirvaneUtil/UI/ToolButtonWithImage.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The form of the background-removal panel: its three pages and every visible text.
class Ui_EraseBackgroundToolsWidget
{
public:
    // Three rows in one column: the caption, the automatic segmentation, then the page stack.
    QGridLayout* gridLayout = nullptr;
    QFrame* captionFrame = nullptr;
    // Holds the anchors of the tips opened by the shared help button, so those popups appear in
    // the same area of the caption row. The anchors of the other two tips sit beside their own
    // controls.
    QWidget* ancorsWidget = nullptr;
    // The numbers follow the tips, not the position on the form: 1 is the brush, 2 the lasso, 3
    // the edge refinement, 4 the background removal and 5 the automatic segmentation.
    QPushButton* helpInvisibleAncor1 = nullptr;
    QPushButton* helpInvisibleAncor2 = nullptr;
    QPushButton* helpInvisibleAncor4 = nullptr;
    QToolButton* backButton = nullptr;
    QWidget* backButtonSpacer = nullptr;
    QLabel* captionLabel = nullptr;
    // Shared by the brush, lasso and background tips. TooltipController points it at another popup
    // on each switch and hides it on the edge page.
    InfoTipStatisticButton* helpButton = nullptr;
    QFrame* autoSegmentationFrame = nullptr;
    QPushButton* helpInvisibleAncor5 = nullptr;
    DownloadableResourceButton* autoSegmentationButton = nullptr;
    // Shown while the automatic segmentation runs.
    QProgressBar* autoSegmentationProgress = nullptr;
    InfoTipStatisticButton* autoSegmentationHelpButton = nullptr;
    // Its current index is the step itself: StepMachine passes a StepMode straight to
    // setCurrentIndex.
    QStackedWidget* stackedWidget = nullptr;

    QWidget* pageStep1 = nullptr;
    QFrame* lineBeforeTabs = nullptr;
    // Index 0 is the brush tab and index 1 the lasso tab. StepMachine chooses the tool button from
    // this index, and StepTips the tip.
    RejectableTabWidget* selectionTabWidget = nullptr;
    QWidget* tab = nullptr;
    QLabel* label_2 = nullptr;
    // The button StepMachine falls back to in Select when no lasso is called for.
    QToolButton* brushForegroundButton = nullptr;
    QToolButton* brushBackgroundButton = nullptr;
    AbstractSliderWidget* smoothContourSlider = nullptr;
    QLabel* label = nullptr;
    QToolButton* eraseBrushButton = nullptr;
    IndicativeSliderWidget* brushWidget = nullptr;
    QWidget* tab_2 = nullptr;
    QLabel* labelSelection = nullptr;
    QLabel* labelException = nullptr;
    QToolButton* lassoPlusButton = nullptr;
    QToolButton* lassoMinusButton = nullptr;
    QPushButton* resetSelectionButton = nullptr;
    QFrame* lineBeforeButtons = nullptr;
    // More than a button for the next step: its enabled state also decides whether the copy action
    // is offered, and the tip that shows by itself is anchored to it.
    QPushButton* adjustEdgesBtn = nullptr;

    QWidget* pageStep2 = nullptr;
    QLabel* label_4 = nullptr;
    QToolButton* maskForegroundButton = nullptr;
    QToolButton* maskBackgroundButton = nullptr;
    IndicativeSliderWidget* brushSizeAdjustEdgeWidget = nullptr;
    AbstractSliderWidget* brushSmoothAdjustEdgeWidget = nullptr;
    QFrame* lineBeforeButtons_4 = nullptr;
    QPushButton* helpInvisibleAncor3 = nullptr;
    QLabel* label_6 = nullptr;
    // Opens the edge refinement tip alone, in place of the shared help button, which is hidden on
    // this page.
    InfoTipStatisticButton* helpEdgeButton = nullptr;
    QToolButton* refineEdgeButton = nullptr;
    IndicativeSliderWidget* brushSizeRefineEdgeWidget = nullptr;
    QFrame* lineBeforeButtons_2 = nullptr;
    QPushButton* removeBackgroundBtn = nullptr;

    QWidget* pageStep3 = nullptr;
    QFrame* frameTest = nullptr;
    QToolButton* toolButtonTransparent = nullptr;
    QToolButton* toolButtonColor1 = nullptr;
    QToolButton* toolButtonColor2 = nullptr;
    QToolButton* toolButtonColor3 = nullptr;
    QFrame* colorPickerFrame = nullptr;
    ColorPickerWidget* colorPicker = nullptr;
    SelectImageButton* toolButtonImageSelect = nullptr;
    ToolButtonWithImage* toolButtonImage = nullptr;
    // StepMachine fills the three edge sliders from the cut-out object: this one from edgeBlur,
    // the next from edgeShift and the last from adaptation.
    AbstractSliderWidget* smoothSlider = nullptr;
    AbstractSliderWidget* morphSlider = nullptr;
    // Enabled by StepMachine only while the new background is an image.
    AbstractSliderWidget* adaptSlider = nullptr;
    QFrame* lineBeforeButtons_3 = nullptr;
    QPushButton* applyToolButton = nullptr;
    QPushButton* resetToolButton = nullptr;

    void setupUi(QWidget* panel)
    {
        // A name the panel already has is kept, so style sheets and lookups that use it go on
        // working.
        if (panel->objectName().isEmpty())
            panel->setObjectName(QStringLiteral("EraseBackgroundToolsWidget"));
        panel->resize(374, 383);
        gridLayout = new QGridLayout(panel);
        gridLayout->setSpacing(0);

        // Caption row.
        captionFrame = Named(new QFrame(panel), "captionFrame");
        captionFrame->setFrameShape(QFrame::NoFrame);
        auto* captionLayout = new QHBoxLayout(captionFrame);
        ancorsWidget = Named(new QWidget(captionFrame), "ancorsWidget");
        ancorsWidget->setFixedWidth(12);
        auto* ancorsLayout = new QVBoxLayout(ancorsWidget);
        ancorsLayout->setContentsMargins(0, 0, 0, 0);
        // The layout has no margins and each anchor has no size, so the three share practically
        // one spot at the left of the caption.
        helpInvisibleAncor1 = Anchor(ancorsWidget, "helpInvisibleAncor1");
        helpInvisibleAncor2 = Anchor(ancorsWidget, "helpInvisibleAncor2");
        helpInvisibleAncor4 = Anchor(ancorsWidget, "helpInvisibleAncor4");
        for (QWidget* anchor : {helpInvisibleAncor1, helpInvisibleAncor2, helpInvisibleAncor4})
            ancorsLayout->addWidget(anchor);
        captionLayout->addWidget(ancorsWidget);
        backButton = Named(new QToolButton(captionFrame), "backButton");
        captionLayout->addWidget(backButton);
        backButtonSpacer = Named(new QWidget(captionFrame), "backButtonSpacer");
        // Takes no room as built; it only reserves a place in the row after the back button.
        backButtonSpacer->setFixedSize(0, 0);
        captionLayout->addWidget(backButtonSpacer);
        captionLayout->addSpacing(12);
        captionLabel = Named(new QLabel(captionFrame), "captionLabel");
        captionLayout->addWidget(captionLabel);
        captionLayout->addStretch();
        helpButton = Named(new InfoTipStatisticButton(captionFrame), "helpButton");
        captionLayout->addWidget(helpButton);
        gridLayout->addWidget(captionFrame, 0, 0);

        // Automatic segmentation row.
        autoSegmentationFrame = Named(new QFrame(panel), "autoSegmentationFrame");
        auto* autoLayout = new QGridLayout(autoSegmentationFrame);
        helpInvisibleAncor5 = Anchor(autoSegmentationFrame, "helpInvisibleAncor5");
        autoLayout->addWidget(helpInvisibleAncor5, 0, 0);
        // Columns 1 and 3 stretch equally and hold the button between them in column 2. The anchor
        // stays at the far left and the help button at the far right.
        autoLayout->setColumnStretch(1, 1);
        autoSegmentationButton =
            Named(new DownloadableResourceButton(autoSegmentationFrame), "autoSegmentationButton");
        // One button's height, however tall the panel.
        autoSegmentationButton->setSizePolicy(autoSegmentationButton->sizePolicy().horizontalPolicy(),
                                              QSizePolicy::Fixed);
        autoLayout->addWidget(autoSegmentationButton, 0, 2);
        autoLayout->setColumnStretch(3, 1);
        autoSegmentationHelpButton =
            Named(new InfoTipStatisticButton(autoSegmentationFrame), "autoSegmentationHelpButton");
        autoLayout->addWidget(autoSegmentationHelpButton, 0, 4);
        autoSegmentationProgress = Named(new QProgressBar(autoSegmentationFrame), "autoSegmentationProgress");
        // Busy without a count: the search reports no steps.
        autoSegmentationProgress->setRange(0, 0);
        autoSegmentationProgress->setTextVisible(false);
        autoSegmentationProgress->setFixedHeight(6);
        // Its place is kept while hidden: the controls below do not move when it shows.
        QSizePolicy keep = autoSegmentationProgress->sizePolicy();
        // sizePolicy() returns a copy, so the changed policy has to be set on the bar again to
        // take effect.
        keep.setRetainSizeWhenHidden(true);
        autoSegmentationProgress->setSizePolicy(keep);
        autoSegmentationProgress->hide();
        // Starts in column 1 and spans three columns, so the bar runs under the button and both
        // stretches but not under the anchor or the help button.
        autoLayout->addWidget(autoSegmentationProgress, 1, 1, 1, 3);
        gridLayout->addWidget(autoSegmentationFrame, 1, 0);

        stackedWidget = Named(new QStackedWidget(panel), "stackedWidget");
        // The order of these calls gives the pages the indexes 0, 1 and 2, which must match the
        // StepMode values. Each call adds its page to stackedWidget, so the stack has to exist by
        // now.
        SetupStep1();
        SetupStep2();
        SetupStep3();
        gridLayout->addWidget(stackedWidget, 2, 0);

        // Must follow the three page setups, because it dereferences controls from all of them.
        retranslateUi(panel);
        // The first page and tab become current as soon as they are added; setting the indexes
        // again fixes the starting point whatever the setup did.
        stackedWidget->setCurrentIndex(0);
        selectionTabWidget->setCurrentIndex(0);
    }

    // Holds the texts apart from the layout, so it can be called again after a change of language
    // without building anything anew. The panel argument is not used. The caption label, the back
    // button and the automatic segmentation button receive no text here.
    void retranslateUi(QWidget*)
    {
        helpButton->setText(Tr("Help"));
        autoSegmentationProgress->setToolTip(Tr("Finding the main object..."));
        // A dynamic property is not translated text; the same tag is given to the help button of
        // the edge page, so both can be matched alike.
        autoSegmentationHelpButton->setProperty("styleTag", QStringLiteral("hintButton"));
        label_2->setText(Tr("Brush"));
        brushForegroundButton->setText(Tr("Brush (+)"));
        brushForegroundButton->setToolTip(
            Tr("<b>Foreground Brush</b><br>\nUse the Foreground Brush to mark foreground areas or objects. "
               "Based on your selection, the algorithm will detect the boundary between the foreground and "
               "the background."));
        brushBackgroundButton->setText(Tr("Brush (-)"));
        brushBackgroundButton->setToolTip(
            Tr("<b>Background Brush</b><br>\nUse the Background Brush to mark background areas which need to "
               "be removed. Anything outside the yellow boundary will be erased."));
        // The text goes into the accessible name here and for the other sliders that are given
        // one, not through a setText call.
        smoothContourSlider->setAccessibleName(Tr("Smooth contours:"));
        label->setText(Tr("Eraser"));
        eraseBrushButton->setText(Tr("Erase"));
        eraseBrushButton->setToolTip(
            Tr("<b>Selection Eraser</b><br>\nErase parts of the foreground or background selection."));
        // The tabs were added with empty titles, so this is where they get their names. The titles
        // go by index and must follow the order of the addTab calls.
        selectionTabWidget->setTabText(0, Tr("Brush"));
        selectionTabWidget->setTabText(1, Tr("Lasso"));
        labelSelection->setText(Tr("Selection"));
        labelException->setText(Tr("Exception"));
        lassoPlusButton->setText(Tr("Lasso (+)"));
        lassoPlusButton->setToolTip(Tr("<b>Lasso Plus</b><br>\nUse lasso."));
        lassoMinusButton->setText(Tr("Lasso (-)"));
        lassoMinusButton->setToolTip(Tr("<b>Lasso Minus</b><br>\nUse lasso -"));
        resetSelectionButton->setText(Tr("Reset selection"));
        resetSelectionButton->setToolTip(Tr("Deselect all selected areas"));
        adjustEdgesBtn->setText(Tr("Adjust edges"));
        maskForegroundButton->setText(Tr("Mask (+)"));
        maskForegroundButton->setToolTip(
            Tr("<b>Foreground Mask</b><br>\nUse the Foreground Brush to mark foreground areas or objects. "
               "Based on your selection, the algorithm will detect the boundary between the foreground and "
               "the background."));
        maskBackgroundButton->setText(Tr("Mask (-)"));
        maskBackgroundButton->setToolTip(
            Tr("<b>Background Mask</b><br>\nUse the Background Brush to mark background areas which need to "
               "be removed. Anything outside the yellow boundary will be erased."));
        label_4->setText(Tr("Mask brush"));
        brushSizeAdjustEdgeWidget->setAccessibleName(Tr("Brush Size:"));
        brushSmoothAdjustEdgeWidget->setAccessibleName(Tr("Brush Smooth:"));
        refineEdgeButton->setText(Tr("Refine Edge (Magic)"));
        label_6->setText(Tr("Refine edge"));
        helpEdgeButton->setText(Tr("Help"));
        helpEdgeButton->setProperty("styleTag", QStringLiteral("hintButton"));
        brushSizeRefineEdgeWidget->setAccessibleName(Tr("Brush Size:"));
        removeBackgroundBtn->setText(Tr("Remove background"));
        toolButtonTransparent->setToolTip(Tr("Use a transparent background"));
        toolButtonColor1->setToolTip(Tr("Use this color as the new background: #FFFFFF"));
        toolButtonColor2->setToolTip(Tr("Use a custom color as the new background: #929292"));
        toolButtonColor3->setToolTip(Tr("Use a custom color as the new background: #000000"));
        toolButtonImageSelect->setText(Tr("Image file"));
        toolButtonImageSelect->setToolTip(Tr("<p>Open an image file to use as the new background.</p>"));
        toolButtonImage->setProperty("text", QString());
        smoothSlider->setAccessibleName(Tr("Blur edges:"));
        morphSlider->setAccessibleName(Tr("Shift edges:"));
        adaptSlider->setAccessibleName(Tr("Adapt to background:"));
        applyToolButton->setText(Tr("Apply"));
        applyToolButton->setProperty("manageTag", Tr("apply"));
        resetToolButton->setText(Tr("Reset"));
        resetToolButton->setProperty("manageTag", Tr("reset"));
    }

private:
    // The context string is part of the lookup key and must match the one in the translation
    // files. If no translation is found, Qt returns the source text, so the panel then appears in
    // English.
    static QString Tr(const char* text)
    {
        return QCoreApplication::translate("EraseBackgroundToolsWidget", text);
    }

    // Returns the pointer with its own type, so a widget can be created, named and assigned to its
    // member in one expression without a cast.
    template <class W>
    static W* Named(W* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // An anchor is a real button of zero size: it cannot be seen, yet the layout gives it a
    // position for a popup to hang on. It starts disabled because TooltipController uses the
    // enabled state to mark the tips of the current page.
    static QPushButton* Anchor(QWidget* parent, const char* name)
    {
        auto* anchor = Named(new QPushButton(parent), name);
        anchor->setEnabled(false);
        anchor->setFixedSize(0, 0);
        return anchor;
    }

    // Buttons made here are checkable on their own. The form creates no button group, so checking
    // one does not uncheck its neighbour by itself.
    static QToolButton* ToolButton(QWidget* parent, const char* name, bool checkable)
    {
        auto* button = Named(new QToolButton(parent), name);
        button->setCheckable(checkable);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return button;
    }

    // The tag is a dynamic property shared by all tool captions, so they can be addressed as one
    // kind. The text comes later from retranslateUi.
    static QLabel* ToolLabel(QWidget* parent, const char* name)
    {
        auto* toolLabel = Named(new QLabel(parent), name);
        toolLabel->setProperty("manageTag", QStringLiteral("toolLabel"));
        return toolLabel;
    }

    // Equal stretches on both sides keep the widget in the middle at its own width. The row is
    // created without a parent, so the caller must add it to a layout, which then takes ownership.
    static QHBoxLayout* Centred(QWidget* widget)
    {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(widget);
        row->addStretch();
        return row;
    }

    void SetupStep1()
    {
        pageStep1 = Named(new QWidget(stackedWidget), "pageStep1");
        auto* layout = new QVBoxLayout(pageStep1);
        lineBeforeTabs = HorizontalLine(pageStep1, "lineBeforeTabs");
        layout->addWidget(lineBeforeTabs);
        selectionTabWidget = Named(new RejectableTabWidget(pageStep1), "selectionTabWidget");

        tab = Named(new QWidget(selectionTabWidget), "tab");
        auto* brushLayout = new QVBoxLayout(tab);
        label_2 = ToolLabel(tab, "label_2");
        brushLayout->addWidget(label_2);
        auto* brushes = new QHBoxLayout;
        brushForegroundButton = ToolButton(tab, "brushForegroundButton", true);
        // One button is checked in each tab from the start, here and for Lasso (+) below. They
        // match the buttons that StepMachine::Activate chooses for the two tabs.
        brushForegroundButton->setChecked(true);
        brushBackgroundButton = ToolButton(tab, "brushBackgroundButton", true);
        brushes->addWidget(brushForegroundButton);
        brushes->addWidget(brushBackgroundButton);
        brushes->addStretch();
        brushLayout->addLayout(brushes);
        smoothContourSlider = Named(new AbstractSliderWidget(tab), "smoothContourSlider");
        brushLayout->addWidget(smoothContourSlider);
        label = ToolLabel(tab, "label");
        brushLayout->addWidget(label);
        eraseBrushButton = ToolButton(tab, "eraseBrushButton", true);
        brushLayout->addWidget(eraseBrushButton);
        brushWidget = Named(new IndicativeSliderWidget(tab), "brushWidget");
        brushLayout->addWidget(brushWidget);
        // Added first and so tab 0; the lasso tab below becomes tab 1. Swapping the two would
        // reverse each test of the tab index.
        selectionTabWidget->addTab(tab, QString());

        tab_2 = Named(new QWidget(selectionTabWidget), "tab_2");
        auto* lassoLayout = new QGridLayout(tab_2);
        labelSelection = ToolLabel(tab_2, "labelSelection");
        // Sets an explicit indent of 0 in place of QLabel's automatic one, so both captions begin
        // at the left edge of their grid columns, above the buttons.
        labelSelection->setIndent(0);
        labelException = ToolLabel(tab_2, "labelException");
        labelException->setIndent(0);
        lassoPlusButton = ToolButton(tab_2, "lassoPlusButton", true);
        lassoPlusButton->setChecked(true);
        lassoMinusButton = ToolButton(tab_2, "lassoMinusButton", true);
        lassoLayout->addWidget(labelSelection, 0, 0);
        lassoLayout->addWidget(labelException, 0, 1);
        lassoLayout->addWidget(lassoPlusButton, 1, 0);
        lassoLayout->addWidget(lassoMinusButton, 1, 1);
        selectionTabWidget->addTab(tab_2, QString());
        layout->addWidget(selectionTabWidget);

        resetSelectionButton = Named(new QPushButton(pageStep1), "resetSelectionButton");
        // Nothing is selected when the form is built, so there is nothing to reset. StepMachine
        // has this state updated each time it shows the page.
        resetSelectionButton->setEnabled(false);
        resetSelectionButton->setProperty("hotkeyTag", QStringLiteral("resetSelection"));
        resetSelectionButton->setProperty("manageTag", QStringLiteral("resetSelection"));
        auto* resetRow = new QHBoxLayout;
        resetRow->addWidget(resetSelectionButton);
        resetRow->addStretch();
        layout->addLayout(resetRow);
        lineBeforeButtons = HorizontalLine(pageStep1, "lineBeforeButtons");
        layout->addWidget(lineBeforeButtons);
        adjustEdgesBtn = Named(new QPushButton(pageStep1), "adjustEdgesBtn");
        layout->addLayout(Centred(adjustEdgesBtn));
        // The final stretch takes up the spare height, so the controls stay together at the top
        // when the panel is taller than they need. The other two pages end the same way.
        layout->addStretch();
        stackedWidget->addWidget(pageStep1);
    }

    void SetupStep2()
    {
        pageStep2 = Named(new QWidget(stackedWidget), "pageStep2");
        auto* layout = new QVBoxLayout(pageStep2);
        label_4 = ToolLabel(pageStep2, "label_4");
        layout->addWidget(label_4);
        auto* masks = new QHBoxLayout;
        maskForegroundButton = ToolButton(pageStep2, "maskForegroundButton", true);
        maskForegroundButton->setChecked(true);
        maskBackgroundButton = ToolButton(pageStep2, "maskBackgroundButton", true);
        masks->addWidget(maskForegroundButton);
        masks->addWidget(maskBackgroundButton);
        masks->addStretch();
        layout->addLayout(masks);
        brushSizeAdjustEdgeWidget = Named(new IndicativeSliderWidget(pageStep2), "brushSizeAdjustEdgeWidget");
        brushSmoothAdjustEdgeWidget =
            Named(new AbstractSliderWidget(pageStep2), "brushSmoothAdjustEdgeWidget");
        layout->addWidget(brushSizeAdjustEdgeWidget);
        layout->addWidget(brushSmoothAdjustEdgeWidget);
        lineBeforeButtons_4 = HorizontalLine(pageStep2, "lineBeforeButtons_4");
        layout->addWidget(lineBeforeButtons_4);
        auto* refine = new QGridLayout;
        // This anchor belongs to the page, not to the caption row, so the popup opens beside the
        // refine controls that it explains.
        helpInvisibleAncor3 = Anchor(pageStep2, "helpInvisibleAncor3");
        refine->addWidget(helpInvisibleAncor3, 0, 0);
        label_6 = ToolLabel(pageStep2, "label_6");
        refine->addWidget(label_6, 0, 1);
        helpEdgeButton = Named(new InfoTipStatisticButton(pageStep2), "helpEdgeButton");
        refine->addWidget(helpEdgeButton, 0, 2);
        refineEdgeButton = ToolButton(pageStep2, "refineEdgeButton", true);
        refine->addWidget(refineEdgeButton, 1, 1);
        brushSizeRefineEdgeWidget = Named(new IndicativeSliderWidget(pageStep2), "brushSizeRefineEdgeWidget");
        // Spans columns 1 and 2, so the slider runs under both the caption and the help button,
        // while column 0 is left to the anchor.
        refine->addWidget(brushSizeRefineEdgeWidget, 2, 1, 1, 2);
        layout->addLayout(refine);
        lineBeforeButtons_2 = HorizontalLine(pageStep2, "lineBeforeButtons_2");
        layout->addWidget(lineBeforeButtons_2);
        removeBackgroundBtn = Named(new QPushButton(pageStep2), "removeBackgroundBtn");
        layout->addLayout(Centred(removeBackgroundBtn));
        layout->addStretch();
        stackedWidget->addWidget(pageStep2);
    }

    void SetupStep3()
    {
        pageStep3 = Named(new QWidget(stackedWidget), "pageStep3");
        auto* layout = new QVBoxLayout(pageStep3);
        // Only the top margin is replaced, by 16; the other three are read back from the layout
        // and so stay as the style set them.
        layout->setContentsMargins(layout->contentsMargins().left(), 16, layout->contentsMargins().right(),
                                   layout->contentsMargins().bottom());
        frameTest = Named(new QFrame(pageStep3), "frameTest");
        auto* colours = new QHBoxLayout(frameTest);
        toolButtonTransparent = ToolButton(frameTest, "toolButtonTransparent", true);
        // Transparent is the starting choice, to be replaced once StepMachine has read the
        // background from the document.
        toolButtonTransparent->setChecked(true);
        toolButtonColor1 = ToolButton(frameTest, "toolButtonColor1", true);
        toolButtonColor2 = ToolButton(frameTest, "toolButtonColor2", true);
        toolButtonColor3 = ToolButton(frameTest, "toolButtonColor3", true);
        // The order of this list is the order on screen. The stretch added after it pushes the
        // colour picker to the right end of the row.
        for (QWidget* button : {toolButtonTransparent, toolButtonColor1, toolButtonColor2, toolButtonColor3})
            colours->addWidget(button);
        colours->addStretch();
        colorPickerFrame = Named(new QFrame(frameTest), "colorPickerFrame");
        auto* pickerLayout = new QHBoxLayout(colorPickerFrame);
        pickerLayout->setContentsMargins(0, 0, 0, 0);
        colorPicker = Named(new ColorPickerWidget(colorPickerFrame), "colorPicker");
        pickerLayout->addWidget(colorPicker);
        colours->addWidget(colorPickerFrame);
        layout->addWidget(frameTest);
        auto* images = new QHBoxLayout;
        toolButtonImageSelect = Named(new SelectImageButton(pageStep3), "toolButtonImageSelect");
        toolButtonImage = Named(new ToolButtonWithImage(pageStep3), "toolButtonImage");
        toolButtonImage->setEnabled(false);
        // Set by name: if the class declares such a property its setter runs, otherwise Qt stores
        // a dynamic property under that name.
        toolButtonImage->setProperty("checkable", true);
        images->addWidget(toolButtonImageSelect);
        images->addWidget(toolButtonImage);
        images->addStretch();
        layout->addLayout(images);
        smoothSlider = Named(new AbstractSliderWidget(pageStep3), "smoothSlider");
        morphSlider = Named(new AbstractSliderWidget(pageStep3), "morphSlider");
        morphSlider->setProperty("fillColor", QStringLiteral("#49D1C4"));
        adaptSlider = Named(new AbstractSliderWidget(pageStep3), "adaptSlider");
        for (QWidget* slider : {smoothSlider, morphSlider, adaptSlider})
            layout->addWidget(slider);
        lineBeforeButtons_3 = HorizontalLine(pageStep3, "lineBeforeButtons_3");
        layout->addWidget(lineBeforeButtons_3);
        applyToolButton = Named(new QPushButton(pageStep3), "applyToolButton");
        resetToolButton = Named(new QPushButton(pageStep3), "resetToolButton");
        auto* buttons = new QHBoxLayout;
        // With a stretch at each end, the Apply and Reset pair is centred as one group; Centred
        // takes a single widget and so does not serve here.
        buttons->addStretch();
        buttons->addWidget(applyToolButton);
        buttons->addWidget(resetToolButton);
        buttons->addStretch();
        layout->addLayout(buttons);
        layout->addStretch();
        // Added last, which makes this page index 2.
        stackedWidget->addWidget(pageStep3);
    }
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
