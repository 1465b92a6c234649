/*
 * Builds the widget tree of the photo window in one pass and fills in its texts in a second. A
 * grid with two columns holds everything: the top bar spans both, the page stack and the strips
 * below it share the left column, and the tool panel with the export buttons runs down the right
 * one. Widgets belong to their Qt parents, and the pointers kept as members let WorkspaceWidget
 * show, hide and connect them afterwards. setupUi has to run before those pointers are used, and
 * it ends by calling retranslateUi, which can be run again when the language changes.
 */
#include <TirvaneUI/UI/Ui_WorkspaceWidget.h>

#include <TirvaneUI/UI/AdButton.h>
#include <TirvaneUI/UI/AppStoreFeedbackWidget.h>
#include <TirvaneUI/UI/ClickableTextImageLabel.h>
#include <TirvaneUI/UI/DropFrame.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>
#include <TirvaneUI/UI/Tools/ToolsWidget.h>
#include <TirvaneUI/UI/ToolsSelectorWidget.h>

#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/UndoWidget.h>
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMargins>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>

#include <initializer_list>
namespace Zelbor {
namespace Tirvane {

namespace WorkspaceWidgetFormDetail {

// A null parent is for a widget that a dock or a page stack adopts a few lines later; until then
// nothing owns it. The object name is what findChild, style sheet selectors and connectSlotsByName
// go by, so renaming a widget here can break lookups that the compiler does not check.
template <class T>
T* MakeNamed(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// With an owner the layout installs itself on that widget at once. With a null owner it stays
// loose and has to be handed to another layout through addLayout, which then owns it. The spacing
// is always given, so the style's default gap does not apply.
template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    return layout;
}

// Keeps a layout's side margins and drops its top and bottom ones: the bars nest several layouts, and
// the style's margins of each, added up, would take the photo's height.
void NoVerticalMargins(QLayout* layout)
{
    // Margins not set by hand come from the style of the widget the layout sits on, so this has to
    // run once the layout is installed. Writing them back also fixes the side margins at their
    // present values. If the style gives 9 on every side, the result is 9, 0, 9, 0 for left, top,
    // right and bottom.
    QMargins margins = layout->contentsMargins();
    margins.setTop(0);
    margins.setBottom(0);
    layout->setContentsMargins(margins);
}

// Takes the base type, so a DropFrame can be passed as well as a QFrame. Without a shape the frame
// has no border width, and its layout gets the whole rectangle.
void PlainFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
}

}  // namespace WorkspaceWidgetFormDetail

// Shared with WorkspaceWidget, which sets this minimum on the tool dock again at every tool
// change; setupUi only gives the first value.
const QSize Ui_WorkspaceWidget::TOOL_DOCK_MINIMUM(40, 38);

void Ui_WorkspaceWidget::setupUi(QWidget* widget)
{
    using namespace WorkspaceWidgetFormDetail;
    // A name the caller has already given stays, so that lookups and style rules tied to it go on
    // working.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("WorkspaceWidget"));
    // Only a starting size: a parent layout or the window may change it at once.
    widget->resize(1225, 581);
    widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // Rows in use: 0 for the top bar, 1 for the page stack, 4 for the demo strip, 5 for the
    // rate-us strip, 6 for the bottom bar and 7 for the film strip. With no spacing, hidden strips
    // leave no gaps between the others.
    auto* grid = MakeLayout<QGridLayout>(widget, "gridLayout", 0);

    // Top bar.
    topPanelDockWidget = MakeNamed<QDockWidget>(widget, "topPanelDockWidget");
    // The top bar may be narrower than all its tool buttons: those that do not fit go to "More".
    topPanelDockWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The dock can't be closed, moved or floated. It sits in the grid like an ordinary widget, and
    // the allowed area would matter only inside a QMainWindow.
    topPanelDockWidget->setFeatures(QDockWidget::NoDockWidgetFeatures);
    topPanelDockWidget->setAllowedAreas(Qt::TopDockWidgetArea);
    topPanel = MakeNamed<QWidget>(nullptr, "topPanel");
    topPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    topPanel->setMinimumSize(0, 0);
    auto* topLayout = MakeLayout<QHBoxLayout>(topPanel, "horizontalLayout_5", 0);
    openFileButton = MakeNamed<QToolButton>(topPanel, "openFileButton");
    openFileButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    topLayout->addWidget(openFileButton);
    // Everything in the top bar except the open button goes into this inner panel.
    // SetPanelsEnabled disables the inner panel when no document is open, and the open button must
    // not go grey with it.
    topSubPanel = MakeNamed<QWidget>(topPanel, "topSubPanel");
    auto* subLayout = MakeLayout<QHBoxLayout>(topSubPanel, "horizontalLayout_8", 0);
    leftFrame = MakeNamed<QFrame>(topSubPanel, "leftFrame");
    // The frames beside the tool bar keep their widths; the tool bar takes what is left.
    leftFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* leftLayout = MakeLayout<QHBoxLayout>(leftFrame, "horizontalLayout_3", 0);
    // Undo and reset share one frame, so that a single setEnabled call blocks both while the
    // photos are compared.
    resetAllFrame = MakeNamed<QFrame>(leftFrame, "resetAllFrame");
    resetAllFrame->setMinimumSize(0, 0);
    PlainFrame(resetAllFrame);
    auto* resetLayout = MakeLayout<QHBoxLayout>(resetAllFrame, "horizontalLayout_6", 0);
    undoWidget = MakeNamed<UndoWidget>(resetAllFrame, "undoWidget");
    // 16777215 is Qt's largest widget size, which means no upper limit.
    undoWidget->setMaximumSize(16777215, 16777215);
    resetLayout->addWidget(undoWidget);
    resetAllChangesButton = MakeNamed<QToolButton>(resetAllFrame, "resetAllChangesButton");
    resetLayout->addWidget(resetAllChangesButton);
    leftLayout->addWidget(resetAllFrame);
    subLayout->addWidget(leftFrame);
    toolsSelectorWidget = MakeNamed<ToolsSelectorWidget>(topSubPanel, "toolsSelectorWidget");
    toolsSelectorWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    subLayout->addWidget(toolsSelectorWidget);
    rightFrame = MakeNamed<QFrame>(topSubPanel, "rightFrame");
    rightFrame->setMinimumSize(0, 0);
    rightFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Keeps the compare buttons in this order even when the application runs in a right-to-left
    // language.
    rightFrame->setLayoutDirection(Qt::LeftToRight);
    auto* rightLayout = MakeLayout<QHBoxLayout>(rightFrame, "horizontalLayout", 0);
    // All four margins go here, so this layout needs no place in the NoVerticalMargins list at the
    // end.
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // Sets the buttons at least 40 pixels off the tool bar and keeps them at the right edge if the
    // frame is made wider.
    rightLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    compareSideBySideBtn = MakeNamed<CompareButton>(rightFrame, "compareSideBySideBtn");
    // This button stays down while the side-by-side view is on, and WorkspaceWidget listens to its
    // toggled signal. The overlay button is not made checkable here and is followed through
    // clicked.
    compareSideBySideBtn->setCheckable(true);
    // A dynamic property exists only under its string name, so a change to the name or the value
    // must be matched by hand wherever it is read.
    compareSideBySideBtn->setProperty("hotkeyTag", QStringLiteral("compareSideBySide"));
    rightLayout->addWidget(compareSideBySideBtn);
    compareOverlayBtn = MakeNamed<CompareButton>(rightFrame, "compareOverlayBtn");
    rightLayout->addWidget(compareOverlayBtn);
    adButton = MakeNamed<AdButton>(rightFrame, "adButton");
    rightLayout->addWidget(adButton);
    subLayout->addWidget(rightFrame);
    topLayout->addWidget(topSubPanel);
    // QDockWidget expects the content to have its layout before setWidget is called, otherwise the
    // content may not show. That is why topPanel is filled first and adopted only now.
    topPanelDockWidget->setWidget(topPanel);
    grid->addWidget(topPanelDockWidget, 0, 0, 1, 2);

    // Page stack: the drop page and the image view.
    stackedWidgetFrame = MakeNamed<QFrame>(widget, "stackedWidgetFrame");
    PlainFrame(stackedWidgetFrame);
    auto* stackLayout = MakeLayout<QVBoxLayout>(stackedWidgetFrame, "verticalLayout_5", 0);
    stackedWidget = MakeNamed<QStackedWidget>(stackedWidgetFrame, "stackedWidget");
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stack and the empty page refuse drops, so on the start page the target is dropFrame; the
    // 24 pixel margin around it is not part of it.
    stackedWidget->setAcceptDrops(false);
    emptyPage = MakeNamed<QWidget>(nullptr, "emptyPage");
    emptyPage->setAcceptDrops(false);
    auto* emptyLayout = MakeLayout<QVBoxLayout>(emptyPage, "verticalLayout", 0);
    emptyLayout->setContentsMargins(24, 24, 24, 24);
    dropFrame = MakeNamed<DropFrame>(emptyPage, "dropFrame");
    dropFrame->setMinimumSize(0, 0);
    dropFrame->setAcceptDrops(true);
    PlainFrame(dropFrame);
    auto* dropLayout = MakeLayout<QVBoxLayout>(dropFrame, "verticalLayout_7", 6);
    topDropFrame = MakeNamed<QFrame>(dropFrame, "topDropFrame");
    PlainFrame(topDropFrame);
    topDropFrame->setLineWidth(0);
    auto* topDropLayout = MakeLayout<QVBoxLayout>(topDropFrame, "verticalLayout_6", 24);
    buttonFrame = MakeNamed<QFrame>(topDropFrame, "buttonFrame");
    PlainFrame(buttonFrame);
    buttonFrame->setLineWidth(0);
    auto* buttonLayout = MakeLayout<QVBoxLayout>(buttonFrame, "verticalLayout_2", 58);
    dragLabel = MakeNamed<QLabel>(buttonFrame, "dragLabel");
    dragLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dragLabel->setAlignment(Qt::AlignCenter);
    buttonLayout->addWidget(dragLabel);
    chooseFileButton = MakeNamed<QToolButton>(buttonFrame, "chooseFileButton");
    chooseFileButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chooseFileButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The alignment keeps the button at its own width; without it the column would give the button
    // as much width as its policy lets it take.
    buttonLayout->addWidget(chooseFileButton, 0, Qt::AlignHCenter);
    topDropLayout->addWidget(buttonFrame);
    // Stays without content here: UpdateLastOpenedPreview gives it either the demo photo or the
    // last session, and the click action to match.
    previewLabel = MakeNamed<ClickableTextImageLabel>(topDropFrame, "previewLabel");
    previewLabel->setMinimumHeight(10);
    topDropLayout->addWidget(previewLabel, 0, Qt::AlignHCenter);
    // Centring keeps the label, button and preview together as one block at its preferred size,
    // however large the drop area becomes.
    dropLayout->addWidget(topDropFrame, 0, Qt::AlignCenter);
    emptyLayout->addWidget(dropFrame);
    // Added first, so the empty page has index 0, which the setCurrentIndex call near the end
    // relies on.
    stackedWidget->addWidget(emptyPage);

    workPage = MakeNamed<QWidget>(nullptr, "workPage");
    // Unlike the start page, the work page and the view in it take drops themselves, so a picture
    // can be dropped onto an open one.
    workPage->setAcceptDrops(true);
    auto* workLayout = MakeLayout<QGridLayout>(workPage, "gridLayout_3", 0);
    // The "Before" and "After" captions have their own row above the view. When the frame is
    // hidden the row closes up and the view gets its height.
    sideBySideCompareFrame = MakeNamed<QFrame>(workPage, "sideBySideCompareFrame");
    sideBySideCompareFrame->setFrameShape(QFrame::NoFrame);
    sideBySideCompareFrame->setFrameShadow(QFrame::Raised);
    auto* captionLayout = MakeLayout<QHBoxLayout>(sideBySideCompareFrame, "horizontalLayout_11", 0);
    QFont captionFont;
    captionFont.setPointSize(16);
    labelBefore = MakeNamed<QLabel>(sideBySideCompareFrame, "labelBefore");
    labelBefore->setFont(captionFont);
    labelBefore->setIndent(0);
    captionLayout->addWidget(labelBefore);
    // Pushes the two captions to opposite ends. The policy lets the spacer shrink, so 945 is a
    // preferred width and does not force the window to be that wide.
    captionLayout->addItem(new QSpacerItem(945, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelAfter = MakeNamed<QLabel>(sideBySideCompareFrame, "labelAfter");
    labelAfter->setFont(captionFont);
    labelAfter->setIndent(0);
    captionLayout->addWidget(labelAfter);
    workLayout->addWidget(sideBySideCompareFrame, 0, 0);
    graphicsView = MakeNamed<WorkspaceView>(workPage, "graphicsView");
    graphicsView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    graphicsView->setAcceptDrops(true);
    // With the bars off, zooming in can't make one appear and take room from the viewport.
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    workLayout->addWidget(graphicsView, 1, 0);
    stackedWidget->addWidget(workPage);
    stackLayout->addWidget(stackedWidget);
    grid->addWidget(stackedWidgetFrame, 1, 0);

    // Tool-panel dock with the export and share buttons.
    auto* dockColumn = MakeLayout<QVBoxLayout>(nullptr, "verticalLayout_4", 0);
    instrumentsDockWidget = MakeNamed<QDockWidget>(widget, "instrumentsDockWidget");
    instrumentsDockWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::MinimumExpanding);
    instrumentsDockWidget->setMinimumSize(TOOL_DOCK_MINIMUM);
    instrumentsDockWidget->setFloating(false);
    instrumentsDockWidget->setFeatures(QDockWidget::NoDockWidgetFeatures);
    instrumentsDockWidget->setAllowedAreas(Qt::RightDockWidgetArea);
    instrumentsDockWidgetContents = MakeNamed<QWidget>(nullptr, "instrumentsDockWidgetContents");
    auto* dockGrid = MakeLayout<QGridLayout>(instrumentsDockWidgetContents, "gridLayout_2", 0);
    toolsWidget = MakeNamed<ToolsWidget>(instrumentsDockWidgetContents, "toolsWidget");
    dockGrid->addWidget(toolsWidget, 0, 0);
    instrumentsDockWidget->setWidget(instrumentsDockWidgetContents);
    dockColumn->addWidget(instrumentsDockWidget);
    // The export and share buttons sit outside the dock. Comparing photos disables the dock but
    // leaves these two usable; SetPanelsEnabled switches them separately.
    bottomRightFrame = MakeNamed<QFrame>(widget, "bottomRightFrame");
    auto* bottomRightLayout = MakeLayout<QHBoxLayout>(bottomRightFrame, "leftBottomlLayout", 0);
    bottomRightLayout->setContentsMargins(0, 0, 0, 0);
    bottomRightLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottomSubRightFrame = MakeNamed<QFrame>(bottomRightFrame, "bottomSubRightFrame");
    auto* exportLayout = MakeLayout<QHBoxLayout>(bottomSubRightFrame, "bottomSubRightL", 0);
    exportButton = MakeNamed<QToolButton>(bottomSubRightFrame, "exportButton");
    exportButton->setMinimumSize(70, 33);
    exportLayout->addWidget(exportButton);
    shareButton = MakeNamed<QToolButton>(bottomSubRightFrame, "shareButton");
    shareButton->setMinimumSize(70, 33);
    exportLayout->addWidget(shareButton);
    bottomRightLayout->addWidget(bottomSubRightFrame);
    dockColumn->addWidget(bottomRightFrame);
    // The span covers rows 1 to 11, past the last row in use, so the panel column runs beside the
    // strips and the bottom bar down to the window's lower edge.
    grid->addLayout(dockColumn, 1, 1, 11, 1);
    // The page stack takes all the width the panel column leaves; the column keeps its own width even
    // though the spacer before the export button could grow.
    grid->setColumnStretch(0, 1);

    // Demo offer strip.
    demoFrame = MakeNamed<QFrame>(widget, "demoFrame");
    auto* demoLayout = MakeLayout<QHBoxLayout>(demoFrame, "horizontalLayout_12", 0);
    demoLayout->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin at the end grow equally, which keeps the label and the button
    // centred with a fixed gap of 24 between them.
    demoLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    demoLabel = MakeNamed<QLabel>(demoFrame, "demoLabel");
    demoLabel->setAlignment(Qt::AlignCenter);
    demoLabel->setIndent(0);
    demoLayout->addWidget(demoLabel);
    demoLayout->addItem(new QSpacerItem(24, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    demoButton = MakeNamed<QToolButton>(demoFrame, "demoButton");
    demoButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    demoButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    demoLayout->addWidget(demoButton);
    demoLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(demoFrame, 4, 0);

    // Rate-us strip.
    socialFrame = MakeNamed<QFrame>(widget, "socialFrame");
    socialFrame->setMinimumHeight(20);
    auto* socialLayout = MakeLayout<QGridLayout>(socialFrame, "gridLayout_4", 0);
    socialLayout->setContentsMargins(0, 0, 0, 0);
    appStoreFrame = MakeNamed<AppStoreFeedbackWidget>(socialFrame, "appStoreFrame");
    socialLayout->addWidget(appStoreFrame, 0, 0);
    socialLayout->addItem(new QSpacerItem(1039, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    lineSocial = MakeNamed<QFrame>(socialFrame, "lineSocial");
    lineSocial->setFrameShape(QFrame::HLine);
    lineSocial->setFrameShadow(QFrame::Sunken);
    // The separator spans both columns, below the feedback widget and the spacer beside it.
    socialLayout->addWidget(lineSocial, 1, 0, 1, 2);
    grid->addWidget(socialFrame, 5, 0);

    // Bottom bar.
    bottomPanel = MakeNamed<QWidget>(widget, "bottomPanel");
    bottomPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    bottomPanel->setMinimumHeight(40);
    // WorkspaceWidget::AddWidgetAtCustomPosition puts widgets into this layout and that of
    // topPanel, and casts both to QBoxLayout. A grid here would make it drop the widget without a
    // word.
    auto* bottomLayout = MakeLayout<QVBoxLayout>(bottomPanel, "verticalLayout_3", 0);
    bottomSubPanel = MakeNamed<QWidget>(bottomPanel, "bottomSubPanel");
    auto* bottomSubLayout = MakeLayout<QHBoxLayout>(bottomSubPanel, "horizontalLayout_9", 0);
    navigationFrame = MakeNamed<WorkspaceScaleWidget>(bottomSubPanel, "navigationFrame");
    navigationFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    navigationFrame->setFrameShape(QFrame::StyledPanel);
    navigationFrame->setFrameShadow(QFrame::Raised);
    bottomSubLayout->addWidget(navigationFrame);
    fileWatcherWidget = MakeNamed<FileWatcherWidget>(bottomSubPanel, "fileWatcherWidget");
    bottomSubLayout->addWidget(fileWatcherWidget);
    infoButton = MakeNamed<QToolButton>(bottomSubPanel, "infoButton");
    bottomSubLayout->addWidget(infoButton);
    exportLine = MakeNamed<QFrame>(bottomSubPanel, "exportLine");
    exportLine->setFrameShape(QFrame::VLine);
    exportLine->setFrameShadow(QFrame::Sunken);
    bottomSubLayout->addWidget(exportLine);
    saveFrame = MakeNamed<QFrame>(bottomSubPanel, "saveFrame");
    saveFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* saveLayout = MakeLayout<QHBoxLayout>(saveFrame, "horizontalLayout_51", 0);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    bottomSubLayout->addWidget(saveFrame);
    bottomLayout->addWidget(bottomSubPanel);
    grid->addWidget(bottomPanel, 6, 0);

    // Film-strip band.
    bandContainerWidget = MakeNamed<QWidget>(widget, "bandContainerWidget");
    auto* bandOuter = MakeLayout<QHBoxLayout>(bandContainerWidget, "horizontalLayout_2", 0);
    // Kept as a member, unlike most layouts here, because WorkspaceWidget adds the film strip to
    // it when the band is shown.
    bandLayout = MakeLayout<QHBoxLayout>(nullptr, "bandLayout", 0);
    bandOuter->addLayout(bandLayout);
    grid->addWidget(bandContainerWidget, 7, 0);
    // The photo's row takes the height the bars leave; the bars keep their own.
    grid->setRowStretch(1, 1);
    // The top bar nests topLayout, subLayout, leftLayout and resetLayout. With style margins of 9
    // above and below, those four alone would add 4 x 18 = 72 pixels of height.
    for (QLayout* layout :
         std::initializer_list<QLayout*>{topLayout, subLayout, leftLayout, resetLayout, stackLayout,
                                         workLayout, bottomLayout, bottomSubLayout, bandOuter})
        NoVerticalMargins(layout);

    // Has to wait until the widgets exist, since retranslateUi uses its pointers without checking
    // them.
    retranslateUi(widget);
    stackedWidget->setCurrentIndex(0);
    // Finds children by object name to match slots called on_name_signal, so it comes after the
    // last widget is named.
    QMetaObject::connectSlotsByName(widget);
}

// Sets texts and tooltips and creates nothing, so it can run as often as the language changes. A
// text set elsewhere on one of these widgets is overwritten each time.
void Ui_WorkspaceWidget::retranslateUi(QWidget* widget)
{
    // The context "WorkspaceWidget" and the English text together are the key into the
    // translations. Changing either one, even the line break in the drag label, makes the lookup
    // fall back to English.
    const auto tr = [](const char* text) { return QApplication::translate("WorkspaceWidget", text); };
    widget->setWindowTitle(QString());
    // The information button's text is the photo's size, set by the zoom bar: it has nothing to translate.
    infoButton->setToolTip(tr("File information"));
    demoLabel->setText(tr("Or read the program in the training mode"));
    demoButton->setText(tr("Try demo"));
    openFileButton->setText(tr("Open File"));
    openFileButton->setToolTip(tr("Open File"));
    resetAllChangesButton->setText(tr("Reset All"));
    resetAllChangesButton->setToolTip(tr("Reset All"));
    compareSideBySideBtn->setText(tr("before/after"));
    compareSideBySideBtn->setToolTip(tr("Before / After"));
    compareOverlayBtn->setText(tr("Original"));
    compareOverlayBtn->setToolTip(tr("hold b"));
    dragLabel->setText(tr("Drag & Drop\nyour image here"));
    chooseFileButton->setText(tr("Choose file to upload"));
    labelBefore->setText(tr("Before"));
    labelAfter->setText(tr("After"));
    exportButton->setText(tr("Export"));
    shareButton->setText(tr("Share"));
}

}  // namespace Tirvane
}  // namespace Zelbor
