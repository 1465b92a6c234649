/*
 * Runs the panel that adds and edits texts and balloons and keeps its controls in step with the
 * selected shape. Two records, m_textTemplate and m_balloonTemplate, hold the current settings:
 * controls write into them, and OnItemStateChanged follows when a change is complete. Selections
 * arrive through OnShapeItemChanged, which loads the shape by Setup and brings its tab forward.
 * Other parts of the program are reached through signals and slots registered by id with
 * ObjectsConnector. SetWorkspaceController ties the panel to one document at a time, and much of
 * the work runs inside LoggedCall.
 */
#include <TirvaneText/UI/TextToolsWidget.h>

#include "Ui_TextToolsWidget.h"

#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/UI/BalloonsWidget.h>

#include <TirvaneDrawingTools/IObjectsConnectorID.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Returns a reference to the one shared reader, so SetOptionReader can replace it by assignment.
// Until then options come from StyleProvider.
TextToolsWidget::OptionReader& Options()
{
    static TextToolsWidget::OptionReader reader = [](const std::string& name) {
        return StyleProvider::Option(name);
    };
    return reader;
}

}  // namespace

// An empty reader brings the default back, so Init can call Options() without testing it. Init
// reads the balloon option once, so a reader set later does not change a panel that already
// exists.
void TextToolsWidget::SetOptionReader(OptionReader reader)
{
    Options() = reader ? std::move(reader)
                       : OptionReader([](const std::string& name) { return StyleProvider::Option(name); });
}

TextToolsWidget::TextToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                 Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Text, paintTool),
      m_ui(std::make_unique<Ui_TextToolsWidget>()),
      m_textTemplate(std::make_unique<DovizIded::TextInfo>(DovizIded::IToolsId::Text)),
      m_balloonTemplate(std::make_unique<DovizIded::BalloonInfo>(DovizIded::IToolsId::Text))
{
    // Registered by name so that resetModeActivated can carry this type through queued connections
    // as well.
    qRegisterMetaType<Tirvane::ResetMode>("Tirvane::ResetMode");
    // The activator is hidden and serves only as the panel's member of the TEXT control group.
    m_modeActivator = new ToolActivator(this);
    m_modeActivator->hide();
    m_ui->setupUi(this);
    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_modeActivator.data()), PaintTools::TEXT);
    Init();
}

TextToolsWidget::~TextToolsWidget()
{
    // Nothing may leave a destructor: a store that fails to write is logged.
    LoggedCall("Text panel: saving its settings", [this] { SaveSettings(); });
    // The document was given a plain pointer to this panel, so it has to drop it before the panel
    // is gone. The weak pointer covers a document that was destroyed first.
    if (std::shared_ptr<IWorkspaceController> document = m_registeredDocument.lock())
        LoggedCall("Text panel: leaving the document", [&] { document->UnregisterDrawerEventHandler(this); });
}

// The order matters: template defaults are set before LoadSettings, the templates are shown after
// it, and ConnectControls comes last, so whatever was put into the controls before that call
// reaches none of the handlers connected there.
void TextToolsWidget::Init()
{
    Ui_TextToolsWidget& ui = *m_ui;
    ui.toolButtonAddBalloon->setVisible(Options()(StyleProvider::TextBalloonsIsEnabled).toBool());

    ui.textColorPicker->GetColorPicker()->SetDefaultColor(Qt::white);
    ui.outlineColorPicker->GetColorPicker()->SetDefaultColor(Qt::black);
    ui.bgColorPicker->GetColorPicker()->SetDefaultColor(Qt::black);
    ui.borderColorPicker->GetColorPicker()->SetDefaultColor(Qt::white);
    ui.figureColorPicker->GetColorPicker()->SetDefaultColor(Qt::white);
    for (ColorPickerWidget* picker : findChildren<ColorPickerWidget*>())
        picker->SetOpacityEnabled(true);

    ui.outlineThicknessSlider->Initialize(0, 0.0, 25, 0.5, 0);
    ui.borderThicknessSlider->Initialize(0, 0.0, 25, 0.25, 0);

    ui.toolButtonAddBalloon->SetPopupOffset(QPoint(-1, -12));
    if (QWidget* popup = ui.toolButtonAddBalloon->popup()) {
        auto* layout = new QVBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        popup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        // Adding the gallery to the layout makes the popup its parent, so it is deleted with the
        // popup, not directly by this panel.
        auto* gallery = new BalloonsWidget(this);
        layout->addWidget(gallery);
        connect(gallery, &BalloonsWidget::balloonChanged, this, [this](const QString& preset) {
            LoggedCall("Text panel: Add Balloon", [&] { OnAddBalloon(preset); });
        });
    }
    // The wrap mode lasts only while the balloon button is down; HandleChangeShapeItemInternal can
    // end it earlier.
    connect(ui.toolButtonAddBalloon, &QToolButton::toggled, this, [this](bool checked) {
        if (!checked)
            m_balloonWrapsText = false;
    });

    m_alignmentGroup.setExclusive(true);
    // The ids 0, 1 and 2 are what OnAlignmentChanged receives from the group.
    m_alignmentGroup.addButton(ui.toolButtonAlignmentLeft, 0);
    m_alignmentGroup.addButton(ui.toolButtonAlignmentCenter, 1);
    m_alignmentGroup.addButton(ui.toolButtonAlignmentRight, 2);

    auto& text = m_textTemplate->RenderingSettings();
    text.backgroundColor = Proc::Color(0, 0, 0, 255);
    text.borderColor = Proc::Color(255, 255, 255, 255);
    text.alignment = 1;
    m_balloonTemplate->RenderingSettings().color = Proc::Color(255, 255, 255, 255);

    LoadSettings();
    Setup(*m_balloonTemplate);
    // The text template is shown only from this callback, where an empty font family can first be
    // filled with the combo box's current entry.
    ui.comboBoxFontFamily->Init([this] {
        if (m_textTemplate->RenderingSettings().fontFamily.empty())
            m_textTemplate->RenderingSettings().fontFamily =
                m_ui->comboBoxFontFamily->currentText().toStdString();
        Setup(*m_textTemplate);
    });

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Shapes = TirvaneShapes::IObjectsConnectorID;
    // The strings are what Qt's SIGNAL and SLOT macros produce: a leading 2 marks a signal, a
    // leading 1 a slot. The compiler does not check them, so a changed name or parameter list has
    // to be repeated here by hand.
    ObjectsConnector::registerEmitter(Int::CORE_DRAWER_LOCK, this, "2setCoreDrawerLock(bool)", false);
    ObjectsConnector::registerEmitter(Int::DISABLE_REDO, this, "2disableRedo(bool)", false);
    ObjectsConnector::registerEmitter(Int::REQUEST_CURRENT_DRAWING_TOOL, this,
                                      "2requestDrawingTool(IRequestCurrentDrawingTool&)", false);
    ObjectsConnector::registerEmitter(Int::RESET_MODE_ACTIVATED, this,
                                      "2resetModeActivated(Tirvane::ResetMode, bool)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    ObjectsConnector::registerEmitter(
        Int::TRACK_EVENT_STRING, this,
        "2trackEventString(const std::string&, const DovizIded::ParamListString&)", false);
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_CHANGED, this,
                                      "2itemStateChanged(DovizIded::ShapeInfo)", false);
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_PREVIEW, this,
                                      "2itemPreview(DovizIded::ShapeInfo)", false);
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_PREVIEW_START, this, "2itemPreviewStart()",
                                      false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_ADD, this,
                                      "2addTextItem(const DovizIded::ShapeInfo&)", false);
    ObjectsConnector::registerEmitter(
        TirvaneDrawingTools::IObjectsConnectorID::DRAWING_TOOLS_SET_SHAPE_ALIGNMENT, this,
        "2setShapeAlignment(DovizIded::AlignmentDirection, DovizIded::AlignmentValue)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::RESET_ITEM_SELECTION, this, "2resetSelection()",
                                      false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::TEXT_ITEM_PREVIEW_TO_TAB, this,
                                       "1OnShapeItemPreview(const DovizIded::ShapeInfo&)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, "1OnRequestToolChange()", false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::TEXT_ITEM_TYPED, this, "1OnNewTextTyped(int)",
                                       false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::TEXT_ITEM_LEFT_EMPTY, this,
                                       "1OnNewTextLeftEmpty(int)", false);
    ObjectsConnector::registerReceiver(Int::STATISTIC_ERROR, this,
                                       "1OnStatisticError(const std::string&, const std::string&)", false);
    ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_SELECTED, this, "1OnShapeItemChanged(int)", false);

    ConnectControls();
}

// Most controls report in two stages: a handler or a preview while the value is moving, then
// OnItemStateChanged once it is settled. The colour pickers go straight to OnItemStateChanged.
void TextToolsWidget::ConnectControls()
{
    Ui_TextToolsWidget& ui = *m_ui;
    // Wraps a handler so that it runs inside LoggedCall. The context is kept as a bare pointer, so
    // it must outlive the connection, as a string literal does.
    const auto logged = [this](const char* context, void (TextToolsWidget::*handler)()) {
        return [this, context, handler] { LoggedCall(context, [&] { (this->*handler)(); }); };
    };
    connect(ui.toolButtonAddText, &QToolButton::clicked, this,
            logged("Text panel: Add Text", &TextToolsWidget::OnAddText));
    connect(ui.toolButtonRemoveAll, &QToolButton::clicked, this,
            logged("Text panel: Remove All", &TextToolsWidget::OnRemoveAllClicked));
    connect(ui.comboBoxFontFamily, &FontFamilyCombobox::updateFontSizes, this,
            &TextToolsWidget::UpdateFontSizeCombobox);
    connect(ui.comboBoxFontFamily, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &TextToolsWidget::OnFontFamilyChanged);
    connect(ui.comboBoxFontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { OnFontSizeEditFinished(); });
    connect(ui.comboBoxFontSize->lineEdit(), &QLineEdit::textChanged, this,
            &TextToolsWidget::OnFontSizeTextChanged);
    // A state change only after the user typed a size: the line edit also ends its editing on every
    // loss of focus, when the panel's record may not be the document's latest.
    connect(ui.comboBoxFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* edit = m_ui->comboBoxFontSize->lineEdit();
        if (!edit->isModified())
            return;
        // Cleared so that the next loss of focus is not taken for another typed size.
        // QLineEdit::setText clears the mark too, so sizes set by code do not count as typed.
        edit->setModified(false);
        OnItemStateChanged();
    });
    for (QToolButton* button :
         {ui.toolButtonFontStyleBold, ui.toolButtonFontStyleItalic, ui.toolButtonFontStyleUnderline})
        connect(button, &QToolButton::toggled, this, [this] { OnFontStyleChanged(); });
    connect(&m_alignmentGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &TextToolsWidget::OnAlignmentChanged);
    connect(ui.outlineThicknessSlider, &AbstractSliderWidget::valueChanging, this,
            [this](int) { OnOutlineWidthChanged(); });
    connect(ui.borderThicknessSlider, &AbstractSliderWidget::valueChanging, this,
            [this](int) { OnBorderWidthChanged(); });

    // The connection keeps a raw pointer to the colour inside the template. The template records
    // must therefore be changed in place; replacing either object would leave the pickers writing
    // to freed memory.
    const auto colour = [this](ColorPickerWidgetLabeled* picker, Proc::Color* field) {
        connect(picker->GetColorPicker(), &ColorPickerWidget::colorChanged, this,
                [this, field](const QColor& value) {
                    *field = Color::fromQColor(value);
                    OnItemStateChanged();
                });
        connect(picker->GetColorPicker(), &ColorPickerWidget::pipetteClicked, this,
                [this] { LoggedCall("Text panel: pipette", [this] { TrackPipetteClicked(); }); });
    };
    auto& text = m_textTemplate->RenderingSettings();
    colour(ui.textColorPicker, &text.textColor);
    colour(ui.outlineColorPicker, &text.outlineColor);
    colour(ui.bgColorPicker, &text.backgroundColor);
    colour(ui.borderColorPicker, &text.borderColor);
    colour(ui.figureColorPicker, &m_balloonTemplate->RenderingSettings().color);

    connect(ui.comboBoxFontFamily, &FontFamilyCombobox::exitSearchMode, this,
            [this] { m_ui->toolButtonTextSearch->setChecked(false); });
    connect(ui.toolButtonTextSearch, &QToolButton::toggled, ui.comboBoxFontFamily,
            &FontFamilyCombobox::OnSearchModeChanged);

    // Each id stands for two buttons, one of the text set and one of the figure set: btnAlignRight
    // and btnAlignFigureRight both send 3. The groups are not exclusive because the buttons are
    // commands, with no lasting choice to keep as in m_alignmentGroup. The id is cast directly to
    // AlignmentValue, so the numbers must match that enum.
    m_horizontalGroup = new QButtonGroup(this);
    m_verticalGroup = new QButtonGroup(this);
    m_horizontalGroup->setExclusive(false);
    m_verticalGroup->setExclusive(false);
    const std::pair<QToolButton*, int> horizontal[] = {
        {ui.btnAlignLeft, 1},       {ui.btnAlignHorizontal, 2},       {ui.btnAlignRight, 3},
        {ui.btnAlignFigureLeft, 1}, {ui.btnAlignFigureHorizontal, 2}, {ui.btnAlignFigureRight, 3}};
    const std::pair<QToolButton*, int> vertical[] = {
        {ui.btnAlignTop, 1},       {ui.btnAlignVertical, 2},       {ui.btnAlignBottom, 3},
        {ui.btnAlignFigureTop, 1}, {ui.btnAlignFigureVertical, 2}, {ui.btnAlignFigureBottom, 3}};
    for (const auto& entry : horizontal)
        m_horizontalGroup->addButton(entry.first, entry.second);
    for (const auto& entry : vertical)
        m_verticalGroup->addButton(entry.first, entry.second);
    connect(
        m_horizontalGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        [this](int id) {
            emit setShapeAlignment(DovizIded::AlignmentHorizontal,
                                   static_cast<DovizIded::AlignmentValue>(id));
        },
        Qt::DirectConnection);
    connect(
        m_verticalGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        [this](int id) {
            emit setShapeAlignment(DovizIded::AlignmentVertical, static_cast<DovizIded::AlignmentValue>(id));
        },
        Qt::DirectConnection);

    for (AbstractSliderWidget* slider : findChildren<AbstractSliderWidget*>())
        connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                &TextToolsWidget::OnItemStateChanged);
    connect(ui.textTransformationFrame, &TextTransformationFrame::sliderValueChanging, this,
            &TextToolsWidget::EmitTextItemPreview);
    connect(ui.textTransformationFrame, &TextTransformationFrame::sliderValueChangeFinished, this,
            &TextToolsWidget::OnItemStateChanged);

    // While the text is not acceptable, for example empty, the line edit withholds
    // editingFinished; the FocusOut branch of eventFilter deals with that case.
    ui.comboBoxFontSize->lineEdit()->setValidator(new QIntValidator(1, 9999, this));
    ui.comboBoxFontSize->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit{}"));
    ui.comboBoxFontSize->setItemDelegate(new QStyledItemDelegate(ui.comboBoxFontSize));

    // All three filters end in eventFilter, which tells the widgets apart by pointer.
    ui.comboBoxFontSize->installEventFilter(this);
    ui.toolButtonAddText->installEventFilter(this);
    ui.tabWidget->tabBar()->installEventFilter(this);

    // The frame gets a raw pointer to the text template, one more reason why that record must stay
    // the same object.
    ui.textTransformationFrame->SetupTransformations(m_textTemplate.get());
    connect(ui.textTransformationFrame, &TextTransformationFrame::transformTypeChanged, this, [this] {
        // The zero timer lets the handlers of the current event finish first, so the scrolling
        // works with the frame as they leave it.
        QTimer::singleShot(0, this, [this] {
            m_ui->textScrollArea->ensureWidgetVisible(m_ui->textTransformationFrame, 50, 50);
        });
    });
    // Resetting the selection can come back as OnShapeItemChanged with a negative index, which
    // clears m_selectedTextId. The id is saved and put back so that the chosen text is still known
    // on the other tab. A selected group is left alone.
    connect(ui.tabWidget, &QTabWidget::currentChanged, this, [this](int) {
        const int selectedText = m_selectedTextId;
        if (m_currentShapeType != DovizIded::ShapeTypeGroup)
            emit resetSelection();
        m_selectedTextId = selectedText;
    });
}

// Returning true swallows the event. That keeps the wheel and the arrow keys from also reaching
// the combo box's own handling, and stops the wheel from switching tabs.
bool TextToolsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->comboBoxFontSize) {
        switch (event->type()) {
            case QEvent::Wheel:
                // A wheel turn of +120 passes true, as the Up key does; -120 passes false, as the
                // Down key does.
                SetNeighbourFontSize(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0);
                return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Up || key == Qt::Key_Down) {
                    SetNeighbourFontSize(key == Qt::Key_Up);
                    return true;
                }
                break;
            }
            case QEvent::FocusOut: {
                QLineEdit* edit = m_ui->comboBoxFontSize->lineEdit();
                QString text = edit->text();
                int position = 0;
                if (edit->validator() &&
                    edit->validator()->validate(text, position) != QValidator::Acceptable)
                    OnFontSizePreview();
                // The set is sorted, so its first element is the smallest size of the family. If
                // that is 8, a typed 5 is replaced by m_lastFontSize, and so is an empty field,
                // which toInt() reads as 0.
                const std::set<int>& sizes = m_ui->comboBoxFontFamily->CurrentFontSizes();
                if (!sizes.empty() && edit->text().toInt() < *sizes.begin())
                    edit->setText(QString::number(m_lastFontSize));
                break;
            }
            default:
                break;
        }
    } else if (watched == m_ui->tabWidget->tabBar()) {
        if (event->type() == QEvent::Wheel)
            return true;
    } else if (watched == m_ui->toolButtonAddText && event->type() == QEvent::FocusIn) {
        // The event is not swallowed: the button still gets its focus event after the workspace
        // has been asked to take the focus.
        emit setWorkspaceFocus(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TextToolsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

// Init registers this slot by name, so it has to exist even though the panel does nothing on the
// request.
void TextToolsWidget::OnRequestToolChange() {}

// Joins the undo steps made since start, so that typing a new text can be undone in one go. Does
// nothing without a document or an undo engine.
void TextToolsWidget::OnNewTextTyped(int start)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine())
        undo->JoinSteps(start);
}

// Takes a new text that was left empty back out of the document by joining its steps and undoing
// the result.
void TextToolsWidget::OnNewTextLeftEmpty(int start)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    if (!undo)
        return;
    LoggedCall("Text panel: taking back an empty text", [&] {
        const int position = document->GetTirvaneDrawer()->GetCurrentPosition();
        // Nothing was recorded since start, so an undo would strike an older step. With start 4,
        // position 6 is joined and undone, while position 4 is left as it is.
        if (position <= start)
            return;
        undo->JoinSteps(start);
        undo->Undo();
    });
}

void TextToolsWidget::OnCurrentToolsChanged(int index)
{
    // The id of whichever tool was activated arrives here, so other tools' ids are ignored.
    if (index != GetId())
        return;
    LoggedCall("Text panel: activation", [this] {
        GetPaintTool()->ActivateMode(PaintTools::TEXT);
        UpdateRemoveAllState();
    });
}

// Leaves the previous document before joining the new one, so that events of only one document
// reach the panel. An empty controller leaves it registered nowhere.
void TextToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    if (std::shared_ptr<IWorkspaceController> previous = m_registeredDocument.lock())
        previous->UnregisterDrawerEventHandler(this);
    m_registeredDocument.reset();
    IWorkspaceUser::SetWorkspaceController(controller);
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    m_registeredDocument = document;
    UpdateRemoveAllState();
    m_currentShapeType = 0;
    // With -1 the first shape selected in the new document counts as a new selection even if its
    // id equals the last one of the old document.
    m_lastSelectedId = -1;
}

// The tool is not owned. A tool of another type leaves m_drawingTool null.
void TextToolsWidget::SetDrawingTool(IDrawingTool& tool)
{
    m_drawingTool = dynamic_cast<DrawingToolText*>(&tool);
}

// For actions that need a document: a missing one is logged under the action's name and null is
// returned, which the caller must still test. Methods for which a missing document is normal call
// GetWorkspaceController(false) directly and stay silent.
std::shared_ptr<IWorkspaceController> TextToolsWidget::Document(const char* action) const
{
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        LOG(WARNING) << "Text panel: " << action << " without an open document does nothing.";
    return document;
}

// The type mask alone is not enough, since a record of a matching type may carry another tool's
// id; only those with this panel's id are kept. Without a document the list is empty.
std::vector<DovizIded::ShapeInfo> TextToolsWidget::RemovableShapes() const
{
    std::vector<DovizIded::ShapeInfo> removable;
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return removable;
    for (const DovizIded::ShapeInfo& record :
         document->GetTirvaneDrawer()->GetShapes(DovizIded::ShapeTypeMask::TEXT_TOOL)) {
        if (record->GetCurrentToolID() == GetId())
            removable.push_back(record);
    }
    return removable;
}

// Without a document the button keeps its present state.
void TextToolsWidget::UpdateRemoveAllState()
{
    if (!GetWorkspaceController(false))
        return;
    m_ui->toolButtonRemoveAll->setEnabled(!RemovableShapes().empty());
}

void TextToolsWidget::HandleUndoInternal(const DrawerEventUndo&)
{
    // A hidden panel skips the update; OnCurrentToolsChanged makes up for it when the tool is
    // activated.
    if (isVisible())
        LoggedCall("Text panel: undo event", [this] { UpdateRemoveAllState(); });
}

void TextToolsWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const int kind = event.changeKind;
    if (kind == 3 || kind == 4 || kind == 6 || kind == 7)
        m_balloonWrapsText = false;
    // A text whose record no longer counts as saved must not stay the selected one, or later work
    // would refer to its id.
    if (event.shapeInfo && !event.shapeInfo->IsSaved() && event.shapeInfo->id == m_selectedTextId)
        m_selectedTextId = -1;
}

// Switches tabs for the program, not the user. Blocking currentChanged keeps the handler in
// ConnectControls from resetting the very selection that brought the tab forward. The page still
// changes, because the tab bar's own signals are not blocked.
void TextToolsWidget::ShowTab(int index)
{
    if (m_ui->tabWidget->currentIndex() == index)
        return;
    const QSignalBlocker blocker(m_ui->tabWidget);
    m_ui->tabWidget->setCurrentIndex(index);
}

// A negative index means that nothing is selected. The previous id is kept for comparison: a
// repeated notice for the same shape refreshes the controls but neither changes the tab nor sets
// up the transformations again, so a tab the user has opened stays open.
void TextToolsWidget::OnShapeItemChanged(int index)
{
    const int previous = m_lastSelectedId;
    m_lastSelectedId = index;
    if (index < 0) {
        m_currentShapeType = 0;
        m_selectedTextId = -1;
        m_ui->textTransformationFrame->ResetTransformations();
        return;
    }
    // A hidden panel does not load the shape; it only drops the selected text and the
    // transformations that belonged to it.
    if (!isVisible()) {
        m_selectedTextId = -1;
        m_ui->textTransformationFrame->ResetTransformations();
        return;
    }
    LoggedCall("Text panel: selection", [&] {
        std::shared_ptr<IWorkspaceController> document = Document("a selection");
        if (!document)
            return;
        const DovizIded::ShapeInfo record = document->GetTirvaneDrawer()->GetShape(index, -1);
        if (!record)
            return;
        const int type = static_cast<int>(record->GetShapeType());
        if (type == DovizIded::ShapeTypeText) {
            m_selectedTextId = index;
            Setup(record->ToTextInfo());
            if (index != previous) {
                ShowTab(m_ui->tabWidget->indexOf(m_ui->mainTextTab));
                m_ui->textTransformationFrame->SetupTransformations(m_textTemplate.get());
            }
        } else if (type == DovizIded::ShapeTypeBalloon) {
            Setup(record->ToBalloonInfo());
            if (index != previous)
                ShowTab(m_ui->tabWidget->indexOf(m_ui->mainBaloonsTab));
        }
        // Stored for other types as well, such as a group, which the tab handler in
        // ConnectControls checks for.
        m_currentShapeType = type;
    });
}

void TextToolsWidget::OnStatisticError(const std::string& name, const std::string& value)
{
    LOG(ERROR) << name << value;
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
