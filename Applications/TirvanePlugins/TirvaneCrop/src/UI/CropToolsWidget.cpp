/*
 * Runs the crop panel: it keeps the size boxes, preset tiles and the Apply and Reset buttons in
 * step with the crop frame through channels on the object bus. A typed size goes out as
 * CropAreaChanged, and a frame arriving on that channel fills the boxes with their signals
 * blocked. The picture's size, read from the document's drawer, sets the limits and decides
 * whether there is something to apply. m_saved bridges the time the crop mode is off: Deactivate
 * fills it, Activate plays it back, and a new document or frame event drops it.
 */
#include <TirvaneCrop/IObjectsConnectorID.h>
#include <TirvaneCrop/UI/CropPresetButton.h>
#include <TirvaneCrop/UI/CropToolsWidget.h>
#include <TirvaneCrop/UI/SavedCropState.h>

#include "Ui_CropToolsWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/Controls/UncheckableButtonGroup.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QEvent>
#include <QSignalBlocker>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

namespace {

constexpr int CROP_BOX_MAXIMUM = 2147483647;

}  // namespace

CropToolsWidget::CropToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                 Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Crop, paintTool),
      m_ui(std::make_unique<Ui_CropToolsWidget>()),
      m_binding(*this, *this)
{
    qRegisterMetaType<Preset>("Preset");
    m_modeActivator = new ToolActivator(this);
    m_customActivator = new ToolActivator(this);
    // Custom has no tile, as FillRatioPresets starts at Square, so m_customActivator is the button
    // behind that id.
    m_presetGroup =
        new UncheckableButtonGroup(QPointer<QAbstractButton>(m_customActivator.data()), this, Custom);
    m_ui->setupUi(this);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_modeActivator.data()), PaintTools::CROP);

    // The limit is the largest int and not the picture's width, so a value too large still reaches
    // UpdateCropWidth and is cut there.
    m_ui->widthSpinBox->setMaximum(CROP_BOX_MAXIMUM);
    m_ui->heightSpinBox->setMaximum(CROP_BOX_MAXIMUM);
    FillRatioPresets();

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Base = TirvaneCropBase::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, SLOT(OnRequestToolChange()));
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                       SLOT(OnCropPresetChanged(Preset)));
    // The check box both listens and sends on this channel. setChecked with the state it already
    // has emits no toggled, so an echo stops there.
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_KEEP_RATIO_CHANGED, m_ui->keepRatioCheckBox,
                                       SLOT(setChecked(bool)));
    ObjectsConnector::registerReceiver(Base::CROP_AREA_CHANGED, this, SLOT(OnCropAreaChanged(QRect)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                      SIGNAL(CropPresetChanged(Preset)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_KEEP_RATIO_CHANGED, m_ui->keepRatioCheckBox,
                                      SIGNAL(toggled(bool)));
    ObjectsConnector::registerEmitter(Base::CROP_APPLY, m_ui->applyToolButton, SIGNAL(clicked()));
    ObjectsConnector::registerEmitter(Base::CROP_APPLY, m_ui->widthSpinBox, SIGNAL(apply()));
    ObjectsConnector::registerEmitter(Base::CROP_APPLY, m_ui->heightSpinBox, SIGNAL(apply()));
    ObjectsConnector::registerEmitter(Base::CROP_AREA_CHANGED, this, SIGNAL(CropAreaChanged(QRect)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_AREA_ROTATE, m_ui->rotateCropToolButton,
                                      SIGNAL(clicked()));

    connect(m_presetGroup, &UncheckableButtonGroup::currentButtonChanged, this,
            &CropToolsWidget::OnCropPresetIndexChanged);
    connect(m_ui->widthSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &CropToolsWidget::UpdateCropWidth);
    connect(m_ui->heightSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &CropToolsWidget::UpdateCropHeight);
    connect(m_ui->resetToolButton, &QToolButton::clicked, this, &CropToolsWidget::OnResetClicked);
    connect(m_ui->rotateCropToolButton, &QToolButton::clicked, this, &CropToolsWidget::OnCropRotateClicked);
    // Queued, so OnSetActive runs from the event loop after the code that clicked the activator
    // has finished.
    connect(m_modeActivator, &QToolButton::toggled, this, &CropToolsWidget::OnSetActive,
            Qt::QueuedConnection);

    Util::RemoveMacFocusBorder(m_ui->widthSpinBox);
    Util::RemoveMacFocusBorder(m_ui->heightSpinBox);
    Util::RemoveMacFocusBorder(m_ui->sizePresetsView);

    // Tab from the turn button and from the height box goes to the width box, Shift+Tab from the width
    // box to the height box; a box reached so has its text selected.
    QWidget* boxes = m_ui->settingsWidget;
    // The forwarders are empty stops in the tab chain. toHeight stands right before the width box,
    // so Shift+Tab from there meets it, and wrapToWidth closes the loop behind the height box.
    auto* toWidth = new FocusForwarderSelect<QAbstractSpinBox>(boxes, m_ui->widthSpinBox);
    auto* toHeight = new FocusForwarderSelect<QAbstractSpinBox>(boxes, m_ui->heightSpinBox);
    auto* wrapToWidth = new FocusForwarderSelect<QAbstractSpinBox>(boxes, m_ui->widthSpinBox);
    for (QWidget* forwarder : {static_cast<QWidget*>(toWidth), static_cast<QWidget*>(toHeight),
                               static_cast<QWidget*>(wrapToWidth)}) {
        forwarder->setFocusPolicy(Qt::WheelFocus);
        forwarder->setFixedSize(0, 0);
    }
    setTabOrder(m_ui->rotateCropToolButton, toWidth);
    setTabOrder(toWidth, toHeight);
    setTabOrder(toHeight, m_ui->widthSpinBox);
    setTabOrder(m_ui->widthSpinBox, m_ui->keepRatioCheckBox);
    setTabOrder(m_ui->keepRatioCheckBox, m_ui->heightSpinBox);
    setTabOrder(m_ui->heightSpinBox, wrapToWidth);

    m_ui->applyToolButton->setEnabled(false);
    m_ui->resetToolButton->setEnabled(false);
}

CropToolsWidget::~CropToolsWidget()
{
    m_binding.Leave();
    m_saved.reset();
}

// Document and frame events

void CropToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The saved frame belongs to the previous document and must not be played back on the next.
    // The binding leaves the old document before the base class switches and joins the new one
    // afterwards.
    m_saved.reset();
    m_binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    m_binding.Join(document);
    if (!document)
        return;
    ReadGeometry(m_geometry);
    if (isVisible())
        OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
}

// Asks the drawer for width and height and leaves the last two elements at 0, so comparing whole
// arrays compares sizes. Without a document or drawer it returns false and leaves the array
// untouched.
bool CropToolsWidget::ReadGeometry(std::array<std::int32_t, 4>& geometry) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return false;
    geometry = {0, 0, 0, 0};
    drawer->GetImageSize(-1, geometry[0], geometry[1]);
    return true;
}

void CropToolsWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    LoggedCall("Crop panel: frame event", [this] {
        m_saved.reset();
        std::array<std::int32_t, 4> geometry{};
        if (!ReadGeometry(geometry) || geometry == m_geometry)
            return;
        // Remembered for a hidden panel too, whose limits catch up in OnCurrentToolsChanged. If
        // 800 x 600 becomes 400 x 600, a visible panel takes the new limits at once and goes back
        // to Custom.
        m_geometry = geometry;
        if (!isVisible())
            return;
        UpdateMaxSizeConstraint();
        emit CropPresetChanged(Custom);
        m_customActivator->click();
    });
}

void CropToolsWidget::OnRequestToolChange()
{
    LoggedCall("Crop panel: tool change", [this] {
        if (isVisible())
            SendResetStatistics();
    });
}

void CropToolsWidget::SendResetStatistics()
{
    std::array<std::int32_t, 4> geometry{};
    if (!ReadGeometry(geometry))
        return;
    // Boxes that still show the full picture leave nothing to reset: for 800 x 600, boxes at 800
    // and 600 send no event, 400 and 600 do.
    if (m_ui->widthSpinBox->value() == geometry[0] && m_ui->heightSpinBox->value() == geometry[1])
        return;
    const std::string name =
        DovizIded::IStatisticsEventHandler::NAME_CROP + DovizIded::IStatisticsEventHandler::SUFFIX_RESETED;
    PerformForEachEventHandler(
        [&name](DovizIded::IStatisticsEventHandler* handler) { handler->TrackEventString(name, {}); });
}

void CropToolsWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::Crop)
        return;
    LoggedCall("Crop panel: activation", [this] {
        m_orientation = true;
        UpdateMaxSizeConstraint();
        m_modeActivator->click();
        emit setWorkspaceFocus(true);
    });
}

// Frame, presets and boxes

void CropToolsWidget::OnCropAreaChanged(const QRect& rect)
{
    m_frameX = rect.x();
    m_frameY = rect.y();
    {
        // Without the blocks setValue would run UpdateCropWidth and UpdateCropHeight, which would
        // send new rectangles in answer to the frame just received.
        const QSignalBlocker blockWidth(m_ui->widthSpinBox);
        const QSignalBlocker blockHeight(m_ui->heightSpinBox);
        m_ui->widthSpinBox->setValue(rect.width());
        m_ui->heightSpinBox->setValue(rect.height());
    }
    // The position does not count. For an 800 x 600 picture a 400 x 600 frame turns both buttons
    // on, and a full-size one turns them off.
    const bool changed = rect.width() != m_geometry[0] || rect.height() != m_geometry[1];
    m_ui->applyToolButton->setEnabled(changed);
    m_ui->resetToolButton->setEnabled(changed);
}

void CropToolsWidget::OnCropPresetChanged(Preset preset)
{
    if (QAbstractButton* button = m_presetGroup->button(preset))
        button->setChecked(true);
}

void CropToolsWidget::OnCropPresetIndexChanged(int id)
{
    // While the mode is off the choice also goes into the saved state, so that Activate brings
    // back this preset and not the older one.
    if (m_saved)
        m_saved->presetId = id;
    emit CropPresetChanged(static_cast<Preset>(id));
    emit setWorkspaceFocus(true);
}

void CropToolsWidget::UpdateCropWidth(int width)
{
    // With m_maxWidth at 800, typing 1200 puts 800 back in the box and sends a rectangle 800 wide
    // and 0 high. The block keeps the correction from calling this method again.
    if (width > m_maxWidth) {
        const QSignalBlocker block(m_ui->widthSpinBox);
        m_ui->widthSpinBox->setValue(m_maxWidth);
        width = m_maxWidth;
    }
    emit CropAreaChanged(QRect(m_frameX, m_frameY, width, 0));
}

void CropToolsWidget::UpdateCropHeight(int height)
{
    if (height > m_maxHeight) {
        const QSignalBlocker block(m_ui->heightSpinBox);
        m_ui->heightSpinBox->setValue(m_maxHeight);
        height = m_maxHeight;
    }
    emit CropAreaChanged(QRect(m_frameX, m_frameY, 0, height));
}

void CropToolsWidget::OnResetClicked()
{
    LoggedCall("Crop panel: reset", [this] {
        // Goes first, while the boxes still hold the size being given up.
        SendResetStatistics();
        UpdateMaxSizeConstraint();
        emit CropPresetChanged(Custom);
        m_customActivator->click();
    });
}

void CropToolsWidget::OnCropRotateClicked()
{
    // Here just the tiles turn; the same click goes out on CROP_AREA_ROTATE.
    m_orientation = !m_orientation;
    UpdateRatioPresets();
}

void CropToolsWidget::FillRatioPresets()
{
    for (int id = Square; id <= Tablet; ++id) {
        auto* tile = new CropPresetButton(id, m_ui->sizePresetsView);
        // Two tiles to a row: id 1 lands in row 0, column 0, id 2 in column 1, and id 3 starts row
        // 1.
        m_ui->presetsGridLayout->addWidget(tile, (id - 1) / 2, (id - 1) % 2);
        m_presetGroup->addButton(tile->btn(), id);
    }
    UpdateRatioPresets();
}

QStringList CropToolsWidget::GetRatioNameList() const
{
    QStringList names;
    for (int id = Custom; id <= Tablet; ++id) {
        // The context is the class name with its namespaces, unlike the form's plain
        // "CropToolsWidget". PresetName needs an entry for each id in the range, since at() throws
        // for a missing one.
        names << QCoreApplication::translate(metaObject()->className(),
                                             PresetName.at(static_cast<Preset>(id)).c_str());
    }
    return names;
}

void CropToolsWidget::UpdateRatioPresets()
{
    const QStringList names = GetRatioNameList();
    const QList<PresetButton*> tiles =
        m_ui->sizePresetsView->findChildren<PresetButton*>(QString(), Qt::FindDirectChildrenOnly);
    // The tiles come in the order they were created, which must stay the id order. The first name
    // is Custom's, so tile 0 takes names[1].
    for (int i = 0; i < tiles.size() && i + 1 < names.size(); ++i) {
        // A 600 x 800 picture with m_orientation true gives vertical tiles, and one turn makes
        // them horizontal; an 800 x 600 or square picture starts horizontal.
        tiles[i]->UpdateState(
            names[i + 1], m_orientation == m_portrait ? PresetButton::Vertical : PresetButton::Horizontal);
    }
}

void CropToolsWidget::UpdateMaxSizeConstraint()
{
    m_orientation = true;
    std::array<std::int32_t, 4> geometry{};
    if (!ReadGeometry(geometry)) {
        UpdateRatioPresets();
        return;
    }
    // A side of 0 keeps the former limits; taking it over would cut each typed value to 0.
    if (geometry[0] == 0 || geometry[1] == 0)
        return;
    m_maxWidth = geometry[0];
    m_maxHeight = geometry[1];
    m_portrait = geometry[0] < geometry[1];
    UpdateRatioPresets();
}

// The crop mode coming and going

void CropToolsWidget::OnSetActive(bool active)
{
    m_ui->settingsWidget->setEnabled(active);
    if (active)
        Activate();
    else
        Deactivate();
}

void CropToolsWidget::Deactivate()
{
    m_saved = std::make_unique<SavedCropState>();
    m_saved->width = m_ui->widthSpinBox->value();
    m_saved->height = m_ui->heightSpinBox->value();
    m_saved->x = m_frameX;
    m_saved->y = m_frameY;
    m_saved->keepRatio = m_ui->keepRatioCheckBox->isChecked();
    m_saved->presetId = m_presetGroup->checkedId();
    // Apply and Reset lie outside settingsWidget, so disabling that widget does not reach them.
    m_ui->applyToolButton->setEnabled(false);
    m_ui->resetToolButton->setEnabled(false);
}

void CropToolsWidget::Activate()
{
    // Nothing is saved before the first Deactivate or after a document or frame event; the panel
    // then stays as it is.
    if (!m_saved)
        return;
    // The blocks keep the restored check box and preset from going out as if the user had just
    // chosen them.
    const QSignalBlocker blockCheckBox(m_ui->keepRatioCheckBox);
    const QSignalBlocker blockGroup(m_presetGroup);
    m_ui->keepRatioCheckBox->setChecked(m_saved->keepRatio);
    const QRect rect(m_saved->x, m_saved->y, m_saved->width, m_saved->height);
    OnCropAreaChanged(rect);
    emit CropAreaChanged(rect);
    if (QAbstractButton* button = m_presetGroup->button(m_saved->presetId))
        button->setChecked(true);
    // Copied out before m_saved is freed. Once it is gone, OnCropPresetIndexChanged stops writing
    // into it.
    const auto preset = static_cast<Preset>(m_saved->presetId);
    m_saved.reset();
    if (preset != Custom)
        emit CropPresetChanged(preset);
}

void CropToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The tiles' names are not part of the form, so retranslateUi does not reach them.
        UpdateRatioPresets();
    }
}

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
