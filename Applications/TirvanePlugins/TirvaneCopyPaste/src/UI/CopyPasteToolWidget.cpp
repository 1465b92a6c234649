/*
 * Runs the copy-and-paste panel, which has a page of selection tools (index 0) and a page of
 * settings for a pasted image (index 1). Whether the drawer holds a pixmap shape mostly decides
 * pasteMode, and UpdateCurrentMode turns that into the active paint mode and page. Controls write
 * into the panel's own record and announce it by signals on the objects connector; Setup goes the
 * other way and fills the controls from a selected item. Images from a file or from the connector
 * meet in PasteNow, which applies a pending image before adding the next.
 */
#include "UI/Ui_CopyPasteToolWidget.h"

#include <TirvaneCopyPaste/CopyPasteOptions.h>
#include <TirvaneCopyPaste/IObjectsConnectorID.h>
#include <TirvaneCopyPaste/UI/CopyPasteToolWidget.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/Mapping/IntToIntMapping.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AlphaExtractorSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QPointer>

#include <cmath>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Keeps addresses rather than copies, so building the table does not read strings that another
// source file may not have initialised yet. Actions not listed here are not tracked.
const std::pair<MenuActionType, const std::string*> g_actionTrackMap[] = {
    {MenuActionType::Copy, &Statistics::VAL_COPYPASTE_ACTION_NAME_COPY},
    {MenuActionType::Cut, &Statistics::VAL_COPYPASTE_ACTION_NAME_CUT},
    {MenuActionType::Paste, &Statistics::VAL_COPYPASTE_ACTION_NAME_PASTE_BUF},
};

// Direction codes stored as dynamic properties on the button. A missing property reads as 0.
std::pair<int, int> GetOffsetFromBtn(const QAbstractButton* button)
{
    return {button->property("OffsetX").toInt(), button->property("OffsetY").toInt()};
}

// Holds the replacement for the file dialog. It is static and so shared by all panels; while it is
// empty, PasteImageFromFile opens the normal dialog.
std::function<QString(QWidget*)>& FileChooser()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

// Remembers a widget's signal blocking and gives it back.
class BlockedSignals
{
public:
    void Block(QObject* object)
    {
        // The earlier state is saved so that an object that was already blocked stays blocked
        // afterwards. The QPointer turns null if the object is destroyed in the meantime, and the
        // destructor then skips it.
        if (object)
            m_saved.emplace_back(object, object->blockSignals(true));
    }
    ~BlockedSignals()
    {
        for (const auto& entry : m_saved)
            if (entry.first)
                entry.first->blockSignals(entry.second);
    }

private:
    std::vector<std::pair<QPointer<QObject>, bool>> m_saved;
};

}  // namespace

const char* const CopyPasteToolWidget::DEFAULT_COLOR = "#3E97FF";

struct CopyPasteToolWidget::Impl
{
    Ui_CopyPasteToolWidget form;
    // Both actions come from the menu provider, which the panel does not own. The pointers are
    // null until showEvent has asked for them, and become null again if the actions are deleted.
    QPointer<QAction> pasteAction;
    QPointer<QAction> copyAction;
    QPointer<ToolActivator> pasteActivator;
    // The paint mode UpdateCurrentMode returns to when no pasted image is pending.
    std::string selectionMode = PaintTools::AREA_SELECTION_RECTANGLE;
    bool pasteMode = false;
    // The settings on display. New images start with these rendering settings, and selecting an
    // item replaces the record with that item's.
    DovizIded::PixmapInfo pixmapInfo{DovizIded::IToolsId::CopyPaste};
    QButtonGroup shadowDirectionGroup;
    // Indexed by the record's horizontal and vertical shadow directions, where 0 is none, 1
    // positive and 2 negative, so Setup can find the button for a stored direction.
    QPointer<QAbstractButton> shadowButtons[3][3];
    // Links the slider's 0 to 100 percent with the record's opacity of 15 to 255; GetForward leads
    // to the record and GetBackward to the slider.
    IntToIntMapping opacityMapping{0, 100, 15, 255};
    // The document the panel hears drawer events of.
    std::weak_ptr<IWorkspaceController> registered;
};

CopyPasteToolWidget::CopyPasteToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent)
    : QWidget(parent), ToolWidget(DovizIded::IToolsId::CopyPaste, paintTool), m_impl(std::make_unique<Impl>())
{
    // Pasting has no button of its own, but the paint tool's control group works with buttons, so
    // a hidden activator stands in for one.
    m_impl->pasteActivator = new ToolActivator(this);
    m_impl->pasteActivator->hide();
    Ui_CopyPasteToolWidget& ui = m_impl->form;
    // Creates the controls; the form's pointers must not be used before this call.
    ui.setupUi(this);

    ui.selectButtonsLayout->setSpacing(CopyPasteOptions::Option(StyleProvider::CopyPasteSpacing).toInt());
    ui.applyContainerLayout->setSpacing(CopyPasteOptions::Option(StyleProvider::ApplyResetSpacer).toInt());
    ui.shadowLeftSpacer->changeSize(
        CopyPasteOptions::Option(StyleProvider::CopyPasteShadowLeftSpacer).toInt(), 0, QSizePolicy::Fixed,
        QSizePolicy::Minimum);
    ui.gridLayout->setHorizontalSpacing(
        CopyPasteOptions::Option(StyleProvider::CopyPasteShadowSpacing).toInt());

    // Colours and ranges are set before ConnectControls, so filling in the starting values does
    // not send out item changes.
    const QColor outline(QString::fromLatin1(DEFAULT_COLOR));
    ui.colorPicker->SetDefaultColor(outline);
    ui.colorPicker->SetColor(outline);
    const Proc::Color& shadow = m_impl->pixmapInfo.RenderingSettings().shadowColor;
    ui.shadowColorPicker->SetDefaultColor(QColor(shadow.r, shadow.g, shadow.b, 255));
    ui.shadowColorPicker->SetColor(QColor(shadow.r, shadow.g, shadow.b, 255));

    // These are the two readings of the outline thickness: up to 100 units when it is absolute, or
    // up to 0.1 of the image's shorter side when it is relative.
    if (CopyPasteOptions::OutlinePolicyAbsolute())
        ui.thicknessSlider->Initialize(0, 0.0, 100, 100.0, 0);
    else
        ui.thicknessSlider->Initialize(0, 0.0, 50, 0.1, 0);
    ui.roundingCornersSlider->Initialize(0, 0.0, 20, 1.0, 0);
    ui.shadowSlider->Initialize(0, 0.0, 50, 0.5, 25);
    // The slider stops at 15 percent, so an image cannot be made fully invisible from the panel.
    ui.opacitySlider->SetConstraint(15, 100);
    ui.opacitySlider->SetValue(100);

    // The picker is not connected yet, so its starting colour has to be copied into the record by
    // hand.
    m_impl->pixmapInfo.RenderingSettings().outlineColor =
        Proc::Color(static_cast<std::uint8_t>(outline.red()), static_cast<std::uint8_t>(outline.green()),
                    static_cast<std::uint8_t>(outline.blue()), 255);

    const std::shared_ptr<IPaintTool> tool = GetPaintTool();
    const auto brush = [] {
        return new BrushSettings(1, 0, DovizIded::BrushConstants::INDEX_SELECT_BACKGROUND);
    };
    tool->AddControlWithSettingsToGroup(QPointer<QAbstractButton>(ui.rectangleBtn),
                                        PaintTools::AREA_SELECTION_RECTANGLE, brush);
    tool->AddControlWithSettingsToGroup(QPointer<QAbstractButton>(ui.lassoBtn),
                                        PaintTools::AREA_SELECTION_LASSO, brush);
    tool->AddControlWithSettingsToGroup(QPointer<QAbstractButton>(ui.polygonalBtn),
                                        PaintTools::AREA_SELECTION_POLYGON, brush);
    tool->AddControlToGroup(QPointer<QAbstractButton>(m_impl->pasteActivator.data()),
                            PaintTools::PASTE_IMAGE);

    ConnectControls();
    RegisterOnBus();
    UpdateSelectControlsState();
}

// The drawer's document may outlive the panel, so the event registration is withdrawn. If the
// document has gone first, the weak pointer yields nothing and there is nothing to undo.
CopyPasteToolWidget::~CopyPasteToolWidget()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_impl->registered.lock())
        document->UnregisterDrawerEventHandler(this);
}

Ui_CopyPasteToolWidget& CopyPasteToolWidget::Form() const
{
    return m_impl->form;
}

bool CopyPasteToolWidget::IsPasteMode() const
{
    return m_impl->pasteMode;
}

const DovizIded::PixmapInfo& CopyPasteToolWidget::GetPixmapInfo() const
{
    return m_impl->pixmapInfo;
}

// Replaces the file dialog for all panels; passing an empty function brings the normal dialog
// back.
void CopyPasteToolWidget::SetFileChooser(std::function<QString(QWidget*)> chooser)
{
    FileChooser() = std::move(chooser);
}

void CopyPasteToolWidget::ConnectControls()
{
    Ui_CopyPasteToolWidget& ui = m_impl->form;
    // The lambdas below keep this reference, so the record has to remain the same object for as
    // long as the panel lives. Setup assigns to it and does not replace it.
    DovizIded::PixmapInfoDetails::RenderingType& rendering = m_impl->pixmapInfo.RenderingSettings();
    connect(ui.applyToolButton, &QToolButton::clicked, this, [this] { emit pasteImageApply(); });
    connect(ui.resetToolButton, &QToolButton::clicked, this, [this] { OnReset(); });
    connect(ui.copyButton, &QToolButton::clicked, this, [this] {
        LoggedCall("Copy button", [this] { TrackCopyPasteClicked(MenuActionType::Copy); });
        emit editMenuActionTriggered(MenuActionType::Copy);
    });
    connect(ui.cutButton, &QToolButton::clicked, this, [this] {
        LoggedCall("Cut button", [this] { TrackCopyPasteClicked(MenuActionType::Cut); });
        emit editMenuActionTriggered(MenuActionType::Cut);
    });
    connect(ui.pasteButton, &QToolButton::clicked, this, [this] {
        // Pasting is left to the application's own menu action, so without that action the button
        // does nothing.
        if (!m_impl->pasteAction)
            return;
        LoggedCall("Paste button", [this] { TrackCopyPasteClicked(MenuActionType::Paste); });
        m_impl->pasteAction->trigger();
    });
    connect(ui.imageButton, &QToolButton::clicked, this,
            [this] { LoggedCall("Image button", [this] { PasteImageFromFile(); }); });
    // Covers every slider on the form. A drag sends one start, a preview for each step and a
    // single final change, so listeners can tell passing values from the one to keep.
    for (AbstractSliderWidget* slider : findChildren<AbstractSliderWidget*>()) {
        connect(slider, &AbstractSliderWidget::valueChangeStarted, this, [this] { emit itemPreviewStart(); });
        connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                &CopyPasteToolWidget::OnItemStateChanged);
    }
    connect(ui.opacitySlider, &AbstractSliderWidget::valueChanging, this, [this, &rendering](int value) {
        rendering.opacity = static_cast<std::uint8_t>(m_impl->opacityMapping.GetForward(value));
        PreviewRecord();
    });
    // The signal carries the slider's integer position; the record takes the real value from
    // GetValue, which under the relative policy does not exceed 0.1.
    connect(ui.thicknessSlider, &AbstractSliderWidget::valueChanging, this, [this, &rendering](int) {
        rendering.outlineThickness = m_impl->form.thicknessSlider->GetValue();
        PreviewRecord();
    });
    connect(ui.roundingCornersSlider, &AbstractSliderWidget::valueChanging, this, [this, &rendering](int) {
        rendering.roundingRadius = m_impl->form.roundingCornersSlider->GetValue();
        PreviewRecord();
    });
    connect(ui.shadowSlider, &AbstractSliderWidget::valueChanging, this, [this, &rendering](int) {
        rendering.shadowBlur = m_impl->form.shadowSlider->GetValue();
        PreviewRecord();
    });
    // Colours chosen by the user are stored fully opaque; transparency comes from the opacity
    // setting and the shadow's own fixed alpha.
    const auto toColor = [](const QColor& c) {
        return Proc::Color(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                           static_cast<std::uint8_t>(c.blue()), 255);
    };
    connect(ui.colorPicker, &ColorPickerWidget::colorChanged, this,
            [this, &rendering, toColor](const QColor& c) {
                rendering.outlineColor = toColor(c);
                OnItemStateChanged();
            });
    connect(ui.shadowColorPicker, &ColorPickerWidget::colorChanged, this,
            [this, &rendering, toColor](const QColor& c) {
                rendering.shadowColor = toColor(c);
                OnItemStateChanged();
            });
    connect(ui.shadowCheckBox, &QCheckBox::stateChanged, this, [this, &rendering](int) {
        rendering.shadowEnabled = m_impl->form.shadowCheckBox->isChecked();
        m_impl->form.shadowFrame->setVisible(rendering.shadowEnabled);
        OnItemStateChanged();
    });
    for (ColorPickerWidget* picker : {ui.colorPicker, ui.shadowColorPicker})
        connect(picker, &ColorPickerWidget::pipetteClicked, this,
                [this] { LoggedCall("Pipette", [this] { TrackPipetteClicked(); }); });

    for (auto& column : m_impl->shadowButtons)
        for (QPointer<QAbstractButton>& cell : column)
            cell.clear();
    for (QRadioButton* button : ui.shadowAngle->findChildren<QRadioButton*>()) {
        const std::pair<int, int> offset = GetOffsetFromBtn(button);
        // The bounds check protects the 3 by 3 table. A button with other codes still joins the
        // group and works when clicked, but Setup cannot find it again.
        if (offset.first >= 0 && offset.first < 3 && offset.second >= 0 && offset.second < 3)
            m_impl->shadowButtons[offset.first][offset.second] = button;
        m_impl->shadowDirectionGroup.addButton(button);
    }
    // 0, 0 stands for no direction and is also what a button without the properties reads as, so
    // Setup must not check a button for it.
    m_impl->shadowButtons[0][0].clear();
    // The signal comes from clicks and not from setChecked, so Setup can mark a button without
    // changing the record.
    connect(&m_impl->shadowDirectionGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked),
            this, [this, &rendering](QAbstractButton* button) {
                const std::pair<int, int> offset = GetOffsetFromBtn(button);
                rendering.shadowOffsetX = offset.first;
                rendering.shadowOffsetY = offset.second;
                OnItemStateChanged();
            });
    connect(ui.returnButton, &QToolButton::clicked, this, [this] { OnReturn(); });
    ui.shadowFrame->setVisible(rendering.shadowEnabled);
}

// Connects the panel to the named channels. SIGNAL and SLOT turn the signatures into text that is
// matched at run time, so a changed parameter type has to be changed here too; the compiler will
// not notice a mismatch.
void CopyPasteToolWidget::RegisterOnBus()
{
    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Shapes = TirvaneShapes::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerReceiver(Int::PASTE_IMAGE, this,
                                       SLOT(OnPasteImage(const QPixmap&, const QPointF&)));
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       SLOT(OnRequestToolChange(RequestResponse&)));
    ObjectsConnector::registerReceiver(Int::SAVE_FILE_BEFORE, this, SLOT(OnSaveFileBefore()));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::PASTE_IMAGE_BAKED, this,
                                       SLOT(OnPastedImageApplied(int)));
    ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_SELECTED, this, SLOT(OnShapeItemSelected(int)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::PASTE_IMAGE_APPLIED, this,
                                      SIGNAL(pasteImageApply()));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::PASTE_IMAGE_CANCELED, this,
                                      SIGNAL(pasteImageCancel()));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::RESET_SELECTION, this, SIGNAL(resetSelection()));
    ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                      SIGNAL(editMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::EMULATE_USERCLICK_TOOL, this, SIGNAL(emulateUserClick(int, int)));
    ObjectsConnector::registerEmitter(Int::REQUEST_MENU_PROVIDER, this,
                                      SIGNAL(requestMenuProvider(IAppMenuProvider*&)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));
    ObjectsConnector::registerEmitter(
        Int::TRACK_EVENT_STRING, this,
        SIGNAL(trackEventString(const std::string&, const DovizIded::ParamListString&)));
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_CHANGED, this,
                                      SIGNAL(itemStateChanged(DovizIded::ShapeInfo)));
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_PREVIEW, this,
                                      SIGNAL(itemPreview(DovizIded::ShapeInfo)));
    ObjectsConnector::registerEmitter(Shapes::SHAPE_ITEM_STATE_PREVIEW_START, this,
                                      SIGNAL(itemPreviewStart()));
    ObjectsConnector::registerEmitter(Int::THROW, this,
                                      SIGNAL(throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)));
}

void CopyPasteToolWidget::PreviewRecord()
{
    emit itemPreview(DovizIded::ShapeInfo(m_impl->pixmapInfo));
}

void CopyPasteToolWidget::OnItemStateChanged()
{
    emit itemStateChanged(DovizIded::ShapeInfo(m_impl->pixmapInfo));
}

void CopyPasteToolWidget::OnReset()
{
    // The reset is tracked here because OnRequestToolChange sends the same cancel signal under a
    // different event name.
    emit trackEventString(Statistics::NAME_COPYPASTE + Statistics::SUFFIX_RESETED, {});
    emit pasteImageCancel();
}

// Leaves the paste page by asking the same question as a change of tool. The page turns back only
// if the request is still accepted after the answer.
void CopyPasteToolWidget::OnReturn()
{
    RequestResponse response;
    response.toolId = DovizIded::IToolsId::CopyPaste;
    // Of the possible reasons, 3 is the one that skips the question in OnRequestToolChange; with 2
    // the user is asked.
    response.reason = 2;
    // Must be set beforehand, because OnRequestToolChange writes the field only to refuse.
    response.accepted = true;
    emit setWorkspaceFocus(true);
    OnRequestToolChange(response);
    if (response.accepted)
        m_impl->form.stackedWidget->setCurrentIndex(0);
}

// Puts pasteMode into effect. If the tool is already in the wanted mode it returns at once and
// leaves the page untouched, so repeated calls from the event handlers cost little.
void CopyPasteToolWidget::UpdateCurrentMode()
{
    const std::string mode = m_impl->pasteMode ? PaintTools::PASTE_IMAGE : m_impl->selectionMode;
    const std::shared_ptr<IPaintTool> tool = GetPaintTool();
    if (tool->GetActiveMode() == mode)
        return;
    tool->ActivateMode(mode);
    m_impl->form.stackedWidget->setCurrentIndex(m_impl->pasteMode ? 1 : 0);
}

// Asks the drawer instead of trusting pasteMode, which may lag behind after an apply, a cancel or
// an undo. Without a document or drawer the answer is false.
bool CopyPasteToolWidget::HasPasteItems() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    return drawer && drawer->FindShape(DovizIded::ShapeTypePixmap);
}

// Makes the buttons mirror the menu actions. Cut follows the state of the copy action, and while
// the panel is hidden the three are disabled.
void CopyPasteToolWidget::UpdateSelectControlsState()
{
    Ui_CopyPasteToolWidget& ui = m_impl->form;
    const bool visible = isVisible();
    const bool copy = visible && m_impl->copyAction && m_impl->copyAction->isEnabled();
    ui.copyButton->setEnabled(copy);
    ui.cutButton->setEnabled(copy);
    ui.pasteButton->setEnabled(visible && m_impl->pasteAction && m_impl->pasteAction->isEnabled());
}

void CopyPasteToolWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    static bool firstTime = false;
    if (!firstTime) {
        firstTime = true;
        // The receiver answers through the reference parameter, so the pointer can be read
        // straight after the emit. It stays null if nobody responds.
        IAppMenuProvider* provider = nullptr;
        emit requestMenuProvider(provider);
        if (provider) {
            m_impl->copyAction = provider->GetAction(MenuActionType::Copy);
            m_impl->pasteAction = provider->GetAction(MenuActionType::Paste);
            // A QAction receives an ActionChanged event when its state changes; the filter uses it
            // to keep the panel's buttons up to date.
            for (QAction* action : {m_impl->copyAction.data(), m_impl->pasteAction.data()})
                if (action)
                    action->installEventFilter(this);
        }
    }
    UpdateSelectControlsState();
}

bool CopyPasteToolWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ActionChanged)
        UpdateSelectControlsState();
    // The event is passed on and not swallowed, so the action still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void CopyPasteToolWidget::changeEvent(QEvent* event)
{
    // Qt sends this event after a translator is installed or removed; the form's texts are then
    // set again in the new language.
    if (event->type() == QEvent::LanguageChange)
        m_impl->form.retranslateUi(this);
    QWidget::changeEvent(event);
}

// Moves the drawer event registration from the old document to the new one. The old one is kept in
// its own weak pointer, because after the base class call GetWorkspaceController already returns
// the new document. Only pasteMode is updated here; the paint mode follows with the next
// activation or drawer event.
void CopyPasteToolWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    if (const std::shared_ptr<IWorkspaceController> previous = m_impl->registered.lock())
        previous->UnregisterDrawerEventHandler(this);
    m_impl->registered.reset();
    IWorkspaceUser::SetWorkspaceController(controller);
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false)) {
        document->RegisterDrawerEventHandler(this);
        m_impl->registered = document;
        m_impl->pasteMode = HasPasteItems();
    }
}

void CopyPasteToolWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    if (!isVisible())
        return;
    // A selection belongs to the picture it was drawn on, so it is dropped before the mode is
    // worked out for the new frame.
    emit resetSelection();
    m_impl->pasteMode = HasPasteItems();
    UpdateCurrentMode();
}

void CopyPasteToolWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    // IsEmpty has to be tested before the shape is dereferenced. Shapes of other tools do not
    // affect this panel.
    if (!isVisible() || event.shapeInfo.IsEmpty() ||
        event.shapeInfo->GetCurrentToolID() != DovizIded::IToolsId::CopyPaste)
        return;
    m_impl->pasteMode = HasPasteItems();
    UpdateCurrentMode();
}

void CopyPasteToolWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::CopyPaste)
        return;
    LoggedCall("Copy-and-paste panel: activation", [this] {
        // The mode is worked out afresh on activation, so an image still waiting to be applied
        // brings its settings page back.
        m_impl->pasteMode = HasPasteItems();
        UpdateCurrentMode();
    });
}

// Follows the selection on the canvas. A negative index means that nothing is selected and leads
// back to the selection tools; any other index loads that item's record into the controls before
// the page is switched. If the shape comes back empty, the page is still switched but the controls
// keep their values.
void CopyPasteToolWidget::OnShapeItemSelected(int index)
{
    if (!isVisible())
        return;
    LoggedCall("Copy-and-paste panel: item selection", [this, index] {
        if (index < 0) {
            m_impl->pasteMode = false;
        } else {
            const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
            if (!document) {
                LOG(WARNING) << "A pasted image was selected without a document";
                return;
            }
            m_impl->pasteMode = true;
            const DovizIded::ShapeInfo shape = document->GetTirvaneDrawer()->GetShape(index, -1);
            if (!shape.IsEmpty())
                Setup(shape->ToPixmapInfo());
        }
        UpdateCurrentMode();
    });
}

// Fills the controls from a record. Their signals are blocked until the function returns;
// otherwise each control set here would report a change and send a record back to the item while
// the panel is still being filled.
void CopyPasteToolWidget::Setup(const DovizIded::PixmapInfo& record)
{
    Ui_CopyPasteToolWidget& ui = m_impl->form;
    BlockedSignals blocked;
    for (QObject* object : std::initializer_list<QObject*>{
             ui.shadowCheckBox, ui.shadowColorPicker, ui.shadowSlider, &m_impl->shadowDirectionGroup,
             ui.colorPicker, ui.thicknessSlider, ui.opacitySlider, ui.roundingCornersSlider})
        blocked.Block(object);

    m_impl->pixmapInfo = record;
    const DovizIded::PixmapInfoDetails::RenderingType& rendering = m_impl->pixmapInfo.RenderingSettings();
    ui.shadowCheckBox->setChecked(rendering.shadowEnabled);
    // The check box's signal, which normally does this, is blocked at this point.
    ui.shadowFrame->setVisible(rendering.shadowEnabled);
    const Proc::Color& shadow = rendering.shadowColor;
    ui.shadowColorPicker->TrySetColor(QColor(shadow.r, shadow.g, shadow.b, shadow.a));
    const int x = rendering.shadowOffsetX;
    const int y = rendering.shadowOffsetY;
    // The stored directions index the table, so they are checked first; the cell may also be null,
    // as it is for 0, 0.
    if (x >= 0 && x < 3 && y >= 0 && y < 3 && m_impl->shadowButtons[x][y])
        m_impl->shadowButtons[x][y]->setChecked(true);
    ui.shadowSlider->SetValue(rendering.shadowBlur);
    const int percent = m_impl->opacityMapping.GetBackward(rendering.opacity);
    // The percentage is a whole number, so the slider is moved only when it shows a different one.
    if (std::fabs(ui.opacitySlider->GetValue() - percent) > 1e-5)
        ui.opacitySlider->SetValue(static_cast<double>(percent));
    const Proc::Color& outline = rendering.outlineColor;
    ui.colorPicker->TrySetColor(QColor(outline.r, outline.g, outline.b, outline.a));
    ui.thicknessSlider->SetValue(rendering.outlineThickness);
    ui.roundingCornersSlider->SetValue(rendering.roundingRadius);
    // Images with transparent pixels are not rounded by the scene item, so the rounding controls
    // are hidden for them.
    ui.roundinframe->setVisible(rendering.isRectangular);
}

void CopyPasteToolWidget::OnSaveFileBefore()
{
    // The settings page is open while an image is pending; applying it before the save puts it
    // into the saved picture.
    if (m_impl->form.stackedWidget->currentIndex() == 1)
        emit pasteImageApply();
}

void CopyPasteToolWidget::OnPastedImageApplied(int start)
{
    // The paste, its moves and changes and the apply are one change for the user: one undo takes the
    // picture back to before the paste, one redo brings the applied image.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine())
        undo->JoinSteps(start);
}

// Asks what to do with a pending image before the user leaves the tool. Without a document, a
// visible panel or a pending image, or with reason 3, the response is left as it came. Apply bakes
// the image in, Reset discards it, and both let the change go ahead.
void CopyPasteToolWidget::OnRequestToolChange(RequestResponse& response)
{
    if (!GetWorkspaceController(false) || !isVisible() || !m_impl->pasteMode || response.reason == 3)
        return;
    Util::AlertBox box(
        Util::AlertBox::Question, tr("Attention"),
        tr("<b>Would you like to paste your current image?</b><br>The image will be pasted if you "
           "leave."),
        QMessageBox::NoButton, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto run = StyleAlertBox(box, {QMessageBox::Apply, QMessageBox::Reset, QMessageBox::Cancel},
                                   QMessageBox::NoButton);
    switch (run()) {
        case QMessageBox::Apply:
            emit pasteImageApply();
            // The image should be gone from the drawer once the apply signal returns. If it is
            // still there, applying did not work, and refusing the change keeps the user with it.
            if (HasPasteItems())
                response.accepted = false;
            break;
        case QMessageBox::Reset:
            emit trackEventString(Statistics::NAME_COPYPASTE + Statistics::SUFFIX_CANCELED, {});
            emit pasteImageCancel();
            break;
        // Cancel, or closing the box without a choice, keeps the user in this tool.
        default:
            response.accepted = false;
            break;
    }
}

void CopyPasteToolWidget::PasteImageFromFile()
{
    const QString path = FileChooser() ? FileChooser()(this)
                                       : ChooseFileFromFilesystem(QPointer<QWidget>(this),
                                                                  DovizIded::Settings::OPEN_COPYPASTE, false);
    // An empty path means that the user closed the dialog, so no message is shown.
    if (path.isEmpty())
        return;
    const QPixmap pixmap = RudidUtil::ImageUtils::LoadPixmap(path);
    if (pixmap.isNull()) {
        Util::AlertBox box(Util::AlertBox::Question, tr("Can't open file"), tr("Can't open chosen file"),
                           QMessageBox::Ok, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        StyleAlertBox(box, {}, QMessageBox::NoButton)();
        return;
    }
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        LOG(WARNING) << "An image file was chosen for pasting without a document";
        return;
    }
    // Tracked only once the image has loaded and a document is there, so cancelled and failed
    // attempts are not counted.
    document->GetTrackerEngine().TrackEvent(
        Statistics::NAME_COPYPASTE_BUTTON_CLICK,
        {{Statistics::KEY_ACTION_NAME, Statistics::VAL_COPYPASTE_ACTION_NAME_PASTE_PC}});
    OnPasteImage(pixmap, GetVisibleCenter(document->GetScene()));
}

void CopyPasteToolWidget::OnPasteImage(const QPixmap& pixmap, const QPointF& pastePosition)
{
    LoggedCall("The image could not be pasted", [&] { PasteNow(pixmap, pastePosition); });
}

// Brings the panel into paste mode, settles a pending image, and adds the new one to the drawer as
// a shape. At most one image is to be pending, so the order matters: the earlier one must be
// applied and gone before AddShape is reached.
void CopyPasteToolWidget::PasteNow(const QPixmap& pixmap, const QPointF& pastePosition)
{
    // Read before the mode changes below. A hidden panel does not count as having an item here.
    const bool hadItem = isVisible() && HasPasteItems();
    m_impl->pasteMode = true;
    if (isVisible() && isEnabled())
        UpdateCurrentMode();
    else
        emit emulateUserClick(DovizIded::IToolsId::CopyPaste, 2);
    // The tool was not opened by the simulated click, so the paste is dropped.
    if (!isVisible() && isEnabled())
        return;
    if (hadItem) {
        emit pasteImageApply();
        // The earlier image is still in the drawer, so applying it failed. The new one is given up
        // and the user is told, rather than losing the first.
        if (isVisible() && HasPasteItems()) {
            ReportPendingImageKept();
            return;
        }
    }
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    emit setWorkspaceFocus(true);

    DovizIded::PixmapInfo record(DovizIded::IToolsId::CopyPaste);
    // The new image takes over the look set in the panel, such as outline, shadow and opacity, but
    // starts unscaled at the given position. The scene item shrinks it later if it does not fit.
    record.RenderingSettings() = m_impl->pixmapInfo.RenderingSettings();
    record.scale = DovizIded::ScaleType(1.0, 1.0);
    record.position.x = pastePosition.x();
    record.position.y = pastePosition.y();

    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const SP<Proc::IDataVideo> frame = RudidUtil::ImageUtils::ImageToFrame(pixmap.toImage());
    const SP<Proc::IDataVideo> visible = frame ? TrimToVisible(*drawer, frame) : nullptr;
    // Reached when the picture could not be converted or has no visible pixel; no shape is added
    // then.
    if (!visible)
        return;
    DovizIded::ShapeInfoBase::Ptr stored;
    drawer->AddShape(DovizIded::ShapeInfo(record), visible, stored);
}

// Cuts fully transparent margins off a picture, so that the pasted item is no larger than what can
// be seen. Returns the frame itself when there is nothing to cut, and null when no pixel is
// visible.
SP<Proc::IDataVideo> CopyPasteToolWidget::TrimToVisible(DovizIded::IDovizIdedDrawer& drawer,
                                                        const SP<Proc::IDataVideo>& frame)
{
    // A picture without alpha is visible everywhere (and the extractor has nothing to give for it).
    const Proc::PixFmtDescription* format = Proc::PixFmtDescription::Find(frame->GetPixelFormat());
    if (!format || !format->HasAlpha())
        return frame;
    // RenderFrames works on the list in place: the picture goes in and its alpha plane comes out.
    // An empty list, a null entry or the same frame means there is no plane to examine, so the
    // picture is used whole.
    std::vector<SP<Proc::IDataVideo>> alpha{frame};
    drawer.RenderFrames(alpha, DovizIded::IEffectSettings::Ptr(new DovizIded::AlphaExtractorSettings()),
                        false);
    if (alpha.empty() || !alpha.front() || alpha.front().get() == frame.get())
        return frame;
    const Proc::IDataVideo& plane = *alpha.front();
    const std::uint32_t w = plane.GetFrameInfo()->width;
    const std::uint32_t h = plane.GetFrameInfo()->height;
    // Must come before the corner test, where w - 1 and h - 1 would wrap around for an empty
    // plane.
    if (w == 0 || h == 0)
        return nullptr;
    const Proc::ConstPlane bytes = plane.GetPlane(0);
    const auto at = [&bytes](std::uint32_t x, std::uint32_t y) { return bytes.GetOffsetPtr(0, y)[x]; };
    // Four visible corners already prove that the box spans the whole picture, which spares the
    // scan of all pixels.
    if (at(0, 0) && at(0, h - 1) && at(w - 1, 0) && at(w - 1, h - 1))
        return frame;
    // Starts inside out, with left and top at the far edge and right and bottom at 0, so the first
    // visible pixel sets all four sides and later ones widen them.
    Proc::CropInfo box(w, 0, h, 0);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = bytes.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < w; ++x)
            if (row[x] != 0)
                box.Apart(x, y);
    }
    // Still inside out after the scan, so not one pixel was visible.
    if (box == Proc::CropInfo(w, 0, h, 0))
        return nullptr;
    if (box == Proc::CropInfo(0, w, 0, h))
        return frame;
    // The region is set on a clone that shares the pixels, which leaves the caller's frame
    // unchanged; the second clone then copies that region out. A box of left 10, right 60, top 5
    // and bottom 25 gives a region 50 wide and 20 high.
    const SP<Proc::IDataVideo> view = frame->Clone(Proc::IDataVideo::ShareData);
    view->SetRegion(box.left, box.top, box.right - box.left, box.bottom - box.top);
    return view->Clone(Proc::IDataVideo::CopyDataCompact);
}

// Tells the user that the earlier image stayed and the new one was dropped. The exception is
// thrown and caught on the spot so that it picks up its source position and stack; it leaves as a
// signal and does not unwind PasteNow.
void CopyPasteToolWidget::ReportPendingImageKept()
{
    try {
        BOOST_THROW_EXCEPTION(AddStack(
            Exception("The pasted image could not be applied")
            << TagDescription(tr("The pasted image could not be applied, so the new image was not pasted.")
                                  .toStdString())));
    } catch (const Exception& error) {
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::copy_exception(error), std::string(), {}));
    }
}

void CopyPasteToolWidget::TrackPipetteClicked() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        LOG(WARNING) << "The pipette was clicked without a document";
        return;
    }
    document->GetTrackerEngine().TrackEvent(
        Statistics::NAME_PIPETTE_TOOL_APPLIED,
        {{Statistics::KEY_TAB_NAME, DovizIded::IToolsId::GetToolName(DovizIded::IToolsId::CopyPaste)}});
}

// Records which button was used. Without a document there is no tracker engine, so the click is
// logged and nothing is sent; an action missing from the table passes silently.
void CopyPasteToolWidget::TrackCopyPasteClicked(MenuActionType type) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        LOG(WARNING) << "An Edit button was clicked without a document";
        return;
    }
    for (const auto& entry : g_actionTrackMap)
        if (entry.first == type) {
            document->GetTrackerEngine().TrackEvent(Statistics::NAME_COPYPASTE_BUTTON_CLICK,
                                                    {{Statistics::KEY_ACTION_NAME, *entry.second}});
            return;
        }
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
