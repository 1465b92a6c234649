/*
 * Builds the text panel on a form supplied by the caller: a tab widget with a scrolling text page
 * and a plain figure page, and below it a row that stays visible on both tabs. setupUi creates the
 * widgets with small private factories, arranges them, calls retranslateUi for the captions and
 * tags, and finally fixes the minimum heights of the pickers and sliders. The factories are static
 * and share no state; their results are kept in the public pointers, through which other code
 * connects signals and reads values. retranslateUi can be repeated after a language change, but
 * only once setupUi has filled those pointers.
 */
#pragma once

#include <TirvaneText/UI/FontFamilyCombobox.h>
#include <TirvaneText/UI/TextTransformationFrame.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The text panel's form: the Text tab (add, font, style, alignment, colours, thicknesses, position and
// warp), the Figure tab (add balloon, figure colour, position) and Remove All under the tabs.
class Ui_TextToolsWidget
{
public:
    // The pointers stay null until setupUi. The objects then belong to the form through Qt's
    // parent chain, so this class needs no destructor, and the pointers must not be used after the
    // form is destroyed.
    QVBoxLayout* verticalLayout_10 = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* mainTextTab = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QScrollArea* textScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFormLayout* addTextLayout = nullptr;
    QToolButton* toolButtonAddText = nullptr;
    QHBoxLayout* fontNameLayout = nullptr;
    QToolButton* toolButtonTextSearch = nullptr;
    FontFamilyCombobox* comboBoxFontFamily = nullptr;
    QComboBox* comboBoxFontSize = nullptr;
    QHBoxLayout* fontStyleLayout = nullptr;
    QToolButton* toolButtonFontStyleBold = nullptr;
    QToolButton* toolButtonFontStyleItalic = nullptr;
    QToolButton* toolButtonFontStyleUnderline = nullptr;
    QHBoxLayout* textAlignmentLayout = nullptr;
    QToolButton* toolButtonAlignmentLeft = nullptr;
    QToolButton* toolButtonAlignmentCenter = nullptr;
    QToolButton* toolButtonAlignmentRight = nullptr;
    ColorPickerWidgetLabeled* textColorPicker = nullptr;
    ColorPickerWidgetLabeled* outlineColorPicker = nullptr;
    LinearConversionSlider* outlineThicknessSlider = nullptr;
    QFrame* line_6 = nullptr;
    QFormLayout* backgroundColorsLayout = nullptr;
    ColorPickerWidgetLabeled* bgColorPicker = nullptr;
    ColorPickerWidgetLabeled* borderColorPicker = nullptr;
    LinearConversionSlider* borderThicknessSlider = nullptr;
    QFrame* line_4 = nullptr;
    QFormLayout* textPositionLayout = nullptr;
    QLabel* textPositionLabel = nullptr;
    QHBoxLayout* groupHorizontalAlignLayout = nullptr;
    QToolButton* btnAlignLeft = nullptr;
    QToolButton* btnAlignHorizontal = nullptr;
    QToolButton* btnAlignRight = nullptr;
    QHBoxLayout* groupVerticalAlignLayout = nullptr;
    QToolButton* btnAlignTop = nullptr;
    QToolButton* btnAlignVertical = nullptr;
    QToolButton* btnAlignBottom = nullptr;
    QFrame* line_1 = nullptr;
    QVBoxLayout* textDeformLayout = nullptr;
    QLabel* textDeformLabel = nullptr;
    TextTransformationFrame* textTransformationFrame = nullptr;
    QWidget* mainBaloonsTab = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    ButtonWithPopup<QToolButton>* toolButtonAddBalloon = nullptr;
    ColorPickerWidgetLabeled* figureColorPicker = nullptr;
    QFrame* line_2 = nullptr;
    QVBoxLayout* figurePositionLayout = nullptr;
    QLabel* figureAlignLabel = nullptr;
    QHBoxLayout* figureAlignLayout = nullptr;
    QHBoxLayout* figureHorizontalAlignLayout = nullptr;
    QToolButton* btnAlignFigureLeft = nullptr;
    QToolButton* btnAlignFigureHorizontal = nullptr;
    QToolButton* btnAlignFigureRight = nullptr;
    QHBoxLayout* figureVerticalAlignLayout = nullptr;
    QToolButton* btnAlignFigureTop = nullptr;
    QToolButton* btnAlignFigureVertical = nullptr;
    QToolButton* btnAlignFigureBottom = nullptr;
    QFrame* line_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* toolButtonRemoveAll = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("TextToolsWidget"));
        form->resize(500, 713);
        verticalLayout_10 = new QVBoxLayout(form);
        Name(verticalLayout_10, "verticalLayout_10");
        verticalLayout_10->setSpacing(12);
        // The side margins are 0 so that the tabs and separator lines reach the panel's edges; the
        // sections inside bring their own padding of 12.
        verticalLayout_10->setContentsMargins(0, 0, 0, 12);
        tabWidget = new QTabWidget(form);
        Name(tabWidget, "tabWidget");
        // Without scroll arrows the tab bar has to keep room for both tabs at once.
        tabWidget->setUsesScrollButtons(false);

        // Text tab.
        mainTextTab = new QWidget();
        Name(mainTextTab, "mainTextTab");
        verticalLayout_5 = new QVBoxLayout(mainTextTab);
        Name(verticalLayout_5, "verticalLayout_5");
        verticalLayout_5->setSpacing(12);
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        textScrollArea = new QScrollArea(mainTextTab);
        Name(textScrollArea, "textScrollArea");
        textScrollArea->setFrameShape(QFrame::NoFrame);
        // With no horizontal bar, the page has to fit the viewport's width, and whatever is wider
        // is cut off. This is why the controls below are given small minimum widths.
        textScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        textScrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        Name(scrollAreaWidgetContents, "scrollAreaWidgetContents");
        verticalLayout_4 = new QVBoxLayout(scrollAreaWidgetContents);
        Name(verticalLayout_4, "verticalLayout_4");
        verticalLayout_4->setSpacing(10);
        // Only the top gets padding here. Side padding comes from each section, because the
        // separators added straight to this layout should span the full width.
        verticalLayout_4->setContentsMargins(0, 12, 0, 0);
        // Parent for the widgets of the Text tab. The section layouts are created without a parent
        // and attach to the page when they are added to verticalLayout_4.
        QWidget* page = scrollAreaWidgetContents;

        addTextLayout = Form("addTextLayout", 32, 10);
        toolButtonAddText = Button(page, "toolButtonAddText", false);
        toolButtonAddText->setAutoRepeat(false);
        toolButtonAddText->setAutoExclusive(false);
        // Rows are addressed by number and QFormLayout adds them as needed. A cell that is already
        // taken refuses a second item with a warning, so inserting a row here means renumbering
        // the ones after it: 0 button, 1 font, 2 style and alignment, 3 colours, 4 outline
        // thickness.
        addTextLayout->setWidget(0, QFormLayout::SpanningRole, toolButtonAddText);
        fontNameLayout = Row("fontNameLayout", 3);
        // Row leaves the margins alone, so they can be set here without undoing anything: 2 pixels
        // above and below, on top of the form's vertical spacing of 10.
        fontNameLayout->setContentsMargins(0, 2, 0, 2);
        toolButtonTextSearch = Button(page, "toolButtonTextSearch", true);
        comboBoxFontFamily = new FontFamilyCombobox(page);
        Name(comboBoxFontFamily, "comboBoxFontFamily");
        comboBoxFontFamily->setFocusPolicy(Qt::WheelFocus);
        comboBoxFontFamily->setEditable(false);
        // Expanding, together with the stretch of 1 given in addWidget below, hands the row's
        // spare width to the family list, while the search button and the size box stay compact.
        comboBoxFontFamily->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Long family names must not widen the panel: the list shows them whole.
        comboBoxFontFamily->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Under this policy the width hint is computed from this count, 8 characters plus the
        // icon, and not from the longest entry.
        comboBoxFontFamily->setMinimumContentsLength(8);
        comboBoxFontSize = new QComboBox(page);
        Name(comboBoxFontSize, "comboBoxFontSize");
        comboBoxFontSize->setEditable(true);
        // A typed size is accepted as the current text but not added to the list, so the drop-down
        // keeps just the entries it was filled with.
        comboBoxFontSize->setInsertPolicy(QComboBox::NoInsert);
        comboBoxFontSize->setMinimumContentsLength(4);
        fontNameLayout->addWidget(toolButtonTextSearch);
        fontNameLayout->addWidget(comboBoxFontFamily, 1);
        fontNameLayout->addWidget(comboBoxFontSize);
        addTextLayout->setLayout(1, QFormLayout::SpanningRole, fontNameLayout);
        fontStyleLayout = Row("fontStyleLayout", 1);
        toolButtonFontStyleBold = Button(page, "toolButtonFontStyleBold", true);
        toolButtonFontStyleItalic = Button(page, "toolButtonFontStyleItalic", true);
        toolButtonFontStyleUnderline = Button(page, "toolButtonFontStyleUnderline", true);
        // The order in the braces is the order on screen, from left to right.
        for (QToolButton* button :
             {toolButtonFontStyleBold, toolButtonFontStyleItalic, toolButtonFontStyleUnderline})
            fontStyleLayout->addWidget(button);
        // The label column holds controls, not captions. Rows 2 and 3 both use the two columns, so
        // the style buttons line up with the text colour and the alignment buttons with the
        // outline colour.
        addTextLayout->setLayout(2, QFormLayout::LabelRole, fontStyleLayout);
        textAlignmentLayout = Row("textAlignmentLayout", 1);
        toolButtonAlignmentLeft = Button(page, "toolButtonAlignmentLeft", true);
        toolButtonAlignmentCenter = Button(page, "toolButtonAlignmentCenter", true);
        // Center is the initial state. No exclusive group is set up here, so checking another
        // button does not by itself release this one.
        toolButtonAlignmentCenter->setChecked(true);
        toolButtonAlignmentRight = Button(page, "toolButtonAlignmentRight", true);
        for (QToolButton* button :
             {toolButtonAlignmentLeft, toolButtonAlignmentCenter, toolButtonAlignmentRight})
            textAlignmentLayout->addWidget(button);
        addTextLayout->setLayout(2, QFormLayout::FieldRole, textAlignmentLayout);
        textColorPicker = Picker(page, "textColorPicker", true);
        // The two numbers have different lifetimes. The width of 20 remains as an explicit
        // minimum, which Qt layouts use in place of the widget's own minimum size hint; the height
        // of 20 is replaced at the end of setupUi by the height of the size hint.
        textColorPicker->setMinimumSize(20, 20);
        // Passing false leaves the opacityEnabled property unset; it does not set it to false.
        outlineColorPicker = Picker(page, "outlineColorPicker", false);
        outlineColorPicker->setMinimumHeight(20);
        addTextLayout->setWidget(3, QFormLayout::LabelRole, textColorPicker);
        addTextLayout->setWidget(3, QFormLayout::FieldRole, outlineColorPicker);
        outlineThicknessSlider = new LinearConversionSlider(page);
        Name(outlineThicknessSlider, "outlineThicknessSlider");
        outlineThicknessSlider->setMinimumHeight(20);
        addTextLayout->setWidget(4, QFormLayout::SpanningRole, outlineThicknessSlider);
        verticalLayout_4->addLayout(addTextLayout);
        line_6 = HorizontalLine(page, "line_6");
        verticalLayout_4->addWidget(line_6);

        // A separate form, so row numbers start again at 0 and its label column is sized
        // independently of the section above.
        backgroundColorsLayout = Form("backgroundColorsLayout", 32, 10);
        bgColorPicker = Picker(page, "bgColorPicker", true);
        bgColorPicker->setMinimumSize(20, 20);
        borderColorPicker = Picker(page, "borderColorPicker", true);
        borderColorPicker->setMinimumHeight(20);
        backgroundColorsLayout->setWidget(0, QFormLayout::LabelRole, bgColorPicker);
        backgroundColorsLayout->setWidget(0, QFormLayout::FieldRole, borderColorPicker);
        borderThicknessSlider = new LinearConversionSlider(page);
        Name(borderThicknessSlider, "borderThicknessSlider");
        // As with the pickers, only the width of 20 survives; the loop at the end of setupUi
        // overrides the height.
        borderThicknessSlider->setMinimumSize(20, 20);
        backgroundColorsLayout->setWidget(1, QFormLayout::SpanningRole, borderThicknessSlider);
        verticalLayout_4->addLayout(backgroundColorsLayout);
        line_4 = HorizontalLine(page, "line_4");
        verticalLayout_4->addWidget(line_4);

        textPositionLayout = Form("textPositionLayout", 32, 6);
        // Keeps the alignment buttons centred as a block when the panel is wider than they need.
        textPositionLayout->setFormAlignment(Qt::AlignCenter);
        textPositionLabel = new QLabel(page);
        Name(textPositionLabel, "textPositionLabel");
        textPositionLayout->setWidget(0, QFormLayout::SpanningRole, textPositionLabel);
        groupHorizontalAlignLayout = Row("groupHorizontalAlignLayout", 1);
        // Position also adds the button to the row it is given, so there is no addWidget here and
        // the order of the calls decides the order on screen. The letters are set once and are
        // left alone by retranslateUi, which gives these buttons only tool tips and a style tag.
        btnAlignLeft = Position(page, "btnAlignLeft", "L", groupHorizontalAlignLayout);
        btnAlignHorizontal = Position(page, "btnAlignHorizontal", "H", groupHorizontalAlignLayout);
        btnAlignRight = Position(page, "btnAlignRight", "R", groupHorizontalAlignLayout);
        textPositionLayout->setLayout(1, QFormLayout::LabelRole, groupHorizontalAlignLayout);
        groupVerticalAlignLayout = Row("groupVerticalAlignLayout", 1);
        btnAlignTop = Position(page, "btnAlignTop", "T", groupVerticalAlignLayout);
        btnAlignVertical = Position(page, "btnAlignVertical", "V", groupVerticalAlignLayout);
        btnAlignBottom = Position(page, "btnAlignBottom", "B", groupVerticalAlignLayout);
        textPositionLayout->setLayout(1, QFormLayout::FieldRole, groupVerticalAlignLayout);
        verticalLayout_4->addLayout(textPositionLayout);
        line_1 = HorizontalLine(page, "line_1");
        verticalLayout_4->addWidget(line_1);

        textDeformLayout = new QVBoxLayout();
        Name(textDeformLayout, "textDeformLayout");
        textDeformLayout->setSpacing(6);
        // Repeats the side margins of 12 that Form applies, so the label and the frame line up
        // with the sections above.
        textDeformLayout->setContentsMargins(12, 0, 12, 0);
        textDeformLabel = new QLabel(page);
        Name(textDeformLabel, "textDeformLabel");
        textDeformLayout->addWidget(textDeformLabel);
        textTransformationFrame = new TextTransformationFrame(page);
        Name(textTransformationFrame, "textTransformationFrame");
        textTransformationFrame->setFrameShape(QFrame::NoFrame);
        textDeformLayout->addWidget(textTransformationFrame);
        verticalLayout_4->addLayout(textDeformLayout);
        // Takes the leftover height, so on a tall panel the sections stay packed at the top.
        verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // Qt expects a page to have its layout before it is handed to the scroll area;
        // verticalLayout_4 was installed when it was constructed. From here on the scroll area
        // owns the page.
        textScrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout_5->addWidget(textScrollArea);
        // The title is empty for now; retranslateUi finds the tab again through its page widget
        // and names it.
        tabWidget->addTab(mainTextTab, QString());

        // Figure tab.
        mainBaloonsTab = new QWidget();
        Name(mainBaloonsTab, "mainBaloonsTab");
        verticalLayout_3 = new QVBoxLayout(mainBaloonsTab);
        Name(verticalLayout_3, "verticalLayout_3");
        verticalLayout_3->setSpacing(10);
        // Same paddings as on the Text tab, but this page has no scroll area: its content has to
        // fit the height of the tab.
        verticalLayout_3->setContentsMargins(0, 12, 0, 0);
        verticalLayout = new QVBoxLayout();
        Name(verticalLayout, "verticalLayout");
        verticalLayout->setSizeConstraint(QLayout::SetMinimumSize);
        verticalLayout->setContentsMargins(12, 0, 12, 2);
        toolButtonAddBalloon = new ButtonWithPopup<QToolButton>(mainBaloonsTab);
        Name(toolButtonAddBalloon, "toolButtonAddBalloon");
        // Checkable, so the button carries a pressed state that other code can read or reset.
        toolButtonAddBalloon->setCheckable(true);
        verticalLayout->addWidget(toolButtonAddBalloon);
        figureColorPicker = Picker(mainBaloonsTab, "figureColorPicker", false);
        verticalLayout->addWidget(figureColorPicker);
        verticalLayout_3->addLayout(verticalLayout);
        line_2 = HorizontalLine(mainBaloonsTab, "line_2");
        verticalLayout_3->addWidget(line_2);
        figurePositionLayout = new QVBoxLayout();
        Name(figurePositionLayout, "figurePositionLayout");
        figurePositionLayout->setSpacing(6);
        figurePositionLayout->setContentsMargins(12, 0, 8, 0);
        figureAlignLabel = new QLabel(mainBaloonsTab);
        Name(figureAlignLabel, "figureAlignLabel");
        figurePositionLayout->addWidget(figureAlignLabel);
        // The spacing of 40 separates the horizontal group from the vertical one, while inside
        // each group the buttons sit 1 pixel apart.
        figureAlignLayout = Row("figureAlignLayout", 40);
        figureHorizontalAlignLayout = Row("figureHorizontalAlignLayout", 1);
        // A null letter leaves the button blank until retranslateUi gives it a translated one,
        // unlike the text position buttons.
        btnAlignFigureLeft =
            Position(mainBaloonsTab, "btnAlignFigureLeft", nullptr, figureHorizontalAlignLayout);
        btnAlignFigureHorizontal =
            Position(mainBaloonsTab, "btnAlignFigureHorizontal", nullptr, figureHorizontalAlignLayout);
        btnAlignFigureRight =
            Position(mainBaloonsTab, "btnAlignFigureRight", nullptr, figureHorizontalAlignLayout);
        figureVerticalAlignLayout = Row("figureVerticalAlignLayout", 1);
        btnAlignFigureTop = Position(mainBaloonsTab, "btnAlignFigureTop", nullptr, figureVerticalAlignLayout);
        btnAlignFigureVertical =
            Position(mainBaloonsTab, "btnAlignFigureVertical", nullptr, figureVerticalAlignLayout);
        btnAlignFigureBottom =
            Position(mainBaloonsTab, "btnAlignFigureBottom", nullptr, figureVerticalAlignLayout);
        figureAlignLayout->addLayout(figureHorizontalAlignLayout);
        figureAlignLayout->addLayout(figureVerticalAlignLayout);
        // Keeps both groups at the left; without it the spare width would be shared out between
        // them.
        figureAlignLayout->addStretch();
        figurePositionLayout->addLayout(figureAlignLayout);
        verticalLayout_3->addLayout(figurePositionLayout);
        verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        tabWidget->addTab(mainBaloonsTab, QString());
        verticalLayout_10->addWidget(tabWidget);

        // Parented to the form and not to a tab, like the button below it, so both remain visible
        // whichever tab is open.
        line_3 = HorizontalLine(form, "line_3");
        verticalLayout_10->addWidget(line_3);
        horizontalLayout = new QHBoxLayout();
        Name(horizontalLayout, "horizontalLayout");
        horizontalLayout->setSpacing(0);
        // The row is not installed on a widget, so the margins read back as 0 and the result is
        // 12, 0, 12, 0.
        const QMargins margins = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(12, margins.top(), 12, margins.bottom());
        toolButtonRemoveAll = new QToolButton(form);
        Name(toolButtonRemoveAll, "toolButtonRemoveAll");
        horizontalLayout->addWidget(toolButtonRemoveAll, 0, Qt::AlignHCenter);
        verticalLayout_10->addLayout(horizontalLayout);

        // Runs after both tabs were added, because it looks them up by page, and before the size
        // hints are read below, so that a caption affecting a control's height would be counted.
        retranslateUi(form);
        // Opens on the Text tab. The loop that follows reads each size hint once, so heights are
        // not adjusted if the font or style changes later. Its list type is spelled out because
        // pickers and sliders are different classes and the compiler could not deduce a common
        // pointer type.
        tabWidget->setCurrentIndex(0);
        // The Text tab scrolls rather than squeezing its pickers and sliders below their height.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 textColorPicker, outlineColorPicker, outlineThicknessSlider, bgColorPicker,
                 borderColorPicker, borderThicknessSlider, figureColorPicker})
            control->setMinimumHeight(control->sizeHint().height());
    }

    // The form argument is unnamed because no window title is set here; the parameter keeps the
    // call the same shape as in the other forms.
    void retranslateUi(QWidget*)
    {
        // Every lookup uses the context "TextToolsWidget". When the catalogue has no entry,
        // translate returns the source text, so the English words double as the fallback.
        const auto tr = [](const char* text) { return QCoreApplication::translate("TextToolsWidget", text); };
        // These are property values, not captions, yet they pass through tr below. With no
        // catalogue entry the property holds the word itself, for example "darkButton"; a
        // translated entry would change the value seen by whatever compares it.
        const char* const dark = "darkButton";
        const char* const textTool = "textToolButton";
        const char* const reset = "reset";
        // Looking the index up by page keeps the titles right even if the tabs are reordered.
        tabWidget->setTabText(tabWidget->indexOf(mainTextTab), tr("Text"));
        tabWidget->setTabText(tabWidget->indexOf(mainBaloonsTab), tr("Figure"));
        Texts(toolButtonAddText, tr("Add Text"), tr("Create a new text area."));
        toolButtonAddText->setProperty("styleTag", tr(dark));
        // An empty caption: the button is described by its tool tip alone.
        Texts(toolButtonTextSearch, QString(), tr("Test search"));
        Texts(toolButtonFontStyleBold, tr("B"), tr("Bold"));
        Texts(toolButtonFontStyleItalic, tr("I"), tr("Italic"));
        Texts(toolButtonFontStyleUnderline, tr("U"), tr("Underline"));
        Texts(toolButtonAlignmentLeft, tr("Left"), tr("Align Left"));
        Texts(toolButtonAlignmentCenter, tr("Center"), tr("Align Center"));
        Texts(toolButtonAlignmentRight, tr("Right"), tr("Align Right"));
        for (QToolButton* button :
             {toolButtonFontStyleBold, toolButtonFontStyleItalic, toolButtonFontStyleUnderline,
              toolButtonAlignmentLeft, toolButtonAlignmentCenter, toolButtonAlignmentRight})
            button->setProperty("styleTag", tr(textTool));
        // The pickers and sliders receive their captions as accessible names; no separate QLabel
        // is created for them in this form.
        textColorPicker->setAccessibleName(tr("Text:"));
        textColorPicker->setToolTip(tr("Fill Color"));
        outlineColorPicker->setAccessibleName(tr("Outline:"));
        outlineColorPicker->setToolTip(tr("Outline Color"));
        outlineThicknessSlider->setAccessibleName(tr("Outline Thickness:"));
        bgColorPicker->setAccessibleName(tr("Background:"));
        bgColorPicker->setToolTip(tr("Fill Color"));
        borderColorPicker->setAccessibleName(tr("Border:"));
        borderColorPicker->setToolTip(tr("Border Color"));
        borderThicknessSlider->setAccessibleName(tr("Border Thickness:"));
        textPositionLabel->setText(tr("Text position:"));
        btnAlignLeft->setToolTip(tr("Align left"));
        btnAlignHorizontal->setToolTip(tr("Align center horizontally"));
        btnAlignRight->setToolTip(tr("Align right"));
        btnAlignTop->setToolTip(tr("Align top"));
        btnAlignVertical->setToolTip(tr("Align center vertically"));
        btnAlignBottom->setToolTip(tr("Align bottom"));
        for (QToolButton* button :
             {btnAlignLeft, btnAlignHorizontal, btnAlignRight, btnAlignTop, btnAlignVertical, btnAlignBottom})
            button->setProperty("styleTag", tr(dark));
        textDeformLabel->setText(tr("Text Warp:"));
        Texts(toolButtonAddBalloon, tr("Add Balloon"), tr("add balloon"));
        toolButtonAddBalloon->setProperty("manageTag", tr(reset));
        figureColorPicker->setAccessibleName(tr("Figure:"));
        figureAlignLabel->setText(tr("Figure position:"));
        // The letters go through tr here, so a catalogue can replace them, whereas the L, H, R, T,
        // V and B of the text position buttons are fixed.
        Texts(btnAlignFigureLeft, tr("L"), tr("Align left"));
        Texts(btnAlignFigureHorizontal, tr("H"), tr("Align center horizontally"));
        Texts(btnAlignFigureRight, tr("R"), tr("Align right"));
        Texts(btnAlignFigureTop, tr("T"), tr("Align top"));
        Texts(btnAlignFigureVertical, tr("V"), tr("Align center vertically"));
        Texts(btnAlignFigureBottom, tr("B"), tr("Align bottom"));
        Texts(toolButtonRemoveAll, tr("Remove All"), tr("Delete all text blocks from the image"));
        toolButtonRemoveAll->setProperty("manageTag", tr(reset));
    }

private:
    static void Name(QObject* object, const char* name) { object->setObjectName(QString::fromLatin1(name)); }
    // A layout pointer converts to both QObject and QLayout; overload resolution takes the nearer
    // base, so layouts land here. The effect is the same as above, and names are read as Latin-1
    // in both.
    static void Name(QLayout* layout, const char* name) { layout->setObjectName(QString::fromLatin1(name)); }
    static void Texts(QAbstractButton* button, const QString& text, const QString& toolTip)
    {
        button->setText(text);
        button->setToolTip(toolTip);
    }
    // Returns a layout without a parent: the caller must add it to another layout, which then
    // takes ownership. The margins are the common section padding, 12 at the sides and 2 at the
    // bottom.
    static QFormLayout* Form(const char* name, int horizontal, int vertical)
    {
        auto* layout = new QFormLayout();
        Name(layout, name);
        layout->setHorizontalSpacing(horizontal);
        layout->setVerticalSpacing(vertical);
        layout->setContentsMargins(12, 0, 12, 2);
        return layout;
    }
    // Sets no margins. A nested layout uses 0 by default, so a row adds no padding unless the
    // caller asks for it, as fontNameLayout does. As with Form, the caller has to add it
    // somewhere.
    static QHBoxLayout* Row(const char* name, int spacing)
    {
        auto* layout = new QHBoxLayout();
        Name(layout, name);
        layout->setSpacing(spacing);
        return layout;
    }
    // The parent owns the button from the start, but it has no place on screen until the caller
    // adds it to a layout.
    static QToolButton* Button(QWidget* parent, const char* name, bool checkable)
    {
        auto* button = new QToolButton(parent);
        Name(button, name);
        button->setCheckable(checkable);
        return button;
    }
    // A position button; a fixed letter is not translated.
    static QToolButton* Position(QWidget* parent, const char* name, const char* letter, QHBoxLayout* layout)
    {
        QToolButton* button = Button(parent, name, false);
        // Null means that the caller supplies the text later; passing it on would only set an
        // empty caption.
        if (letter)
            button->setText(QString::fromLatin1(letter));
        layout->addWidget(button);
        return button;
    }
    // Applies to the inner colour picker. Two of them in a row, with Form's margins and a spacing
    // of 32, come to 12 + 112 + 32 + 112 + 12 = 280 pixels, before anything the labelled widget
    // adds around them.
    static constexpr int PICKER_MINIMUM_WIDTH = 112;
    static ColorPickerWidgetLabeled* Picker(QWidget* parent, const char* name, bool opacity)
    {
        auto* picker = new ColorPickerWidgetLabeled(parent);
        Name(picker, name);
        // Two pickers share a row: each may be narrower than its full width, so that the panel leaves the
        // photo its room in a small window.
        picker->GetColorPicker()->setMinimumWidth(PICKER_MINIMUM_WIDTH);
        // Set only when wanted, so a picker without opacity keeps whatever default its class has.
        if (opacity)
            picker->setProperty("opacityEnabled", true);
        return picker;
    }
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
