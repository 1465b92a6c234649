/*
 * Converts between what the user sees and a pair of pixel targets, and sends the targets to the
 * document as a resize effect. A box edit goes through FromUOM into one target, and with
 * keep-ratio on SetHeight or SetWidth derives the other. A unit change leaves the targets and
 * shows them anew through ToUOM, while a preset sets both and then passes through
 * OnKeepRatioChanged. OnResetImpl reads image size and resolution from the drawer, which these
 * steps depend on. The boxes are written with their signals blocked, so their handlers answer
 * edits and not the panel's own updates.
 */
#include <TirvaneResize/UI/ResizeToolsWidget.h>

#include "Ui_ResizeToolsWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/Utils/Drawing/UOMItems.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

namespace {

using SizeUOM = DovizIded::ResizeSettings::SizeUOM;
using Statistics = DovizIded::IStatisticsEventHandler;
using Conversion = double (*)(double value, int size, double resolution);

// Centimetres per inch, both ways.
constexpr double CM_PER_INCH = 2.5400000025908;
// No side of the result above this many pixels.
constexpr int MAX_SIDE = 10000;
constexpr int UOM_ROLE = Qt::UserRole + 2;
constexpr int UOM_NAME_ROLE = Qt::UserRole + 1;

double FromPixels(double value, int, double)
{
    return value;
}
double FromPercents(double value, int size, double)
{
    return value * size / 100;
}
// 10 cm at a resolution of 300 come to 1181.1 pixels.
double FromCm(double value, int, double resolution)
{
    return value * resolution / CM_PER_INCH;
}
double FromInches(double value, int, double resolution)
{
    return value * resolution;
}
double ToPixels(double value, int, double)
{
    return value;
}
double ToPercents(double value, int size, double)
{
    // Gives 0 for an image side not read yet instead of dividing by it.
    return size != 0 ? value * 100 / size : 0;
}
double ToCm(double value, int, double resolution)
{
    return value * CM_PER_INCH / resolution;
}
double ToInches(double value, int, double resolution)
{
    return value / resolution;
}

// These three arrays are indexed by the number of the unit, so their entries must keep the order
// of SizeUOM and grow together.
const Conversion g_fromUOMFunctions[] = {&FromPixels, &FromPercents, &FromCm, &FromInches};
const Conversion g_toUOMFunctions[] = {&ToPixels, &ToPercents, &ToCm, &ToInches};
const int g_spinBoxDecimalsConstraints[] = {0, 2, 3, 3};

// A unit number outside the arrays is treated as pixels, index 0.
int UnitIndex(SizeUOM uom)
{
    const int index = static_cast<int>(uom);
    return index >= 0 && index <= 3 ? index : 0;
}

double FromUOM(SizeUOM uom, double value, int size, double resolution)
{
    return g_fromUOMFunctions[UnitIndex(uom)](value, size, resolution);
}

double ToUOM(SizeUOM uom, double value, int size, double resolution)
{
    return g_toUOMFunctions[UnitIndex(uom)](value, size, resolution);
}

// A size in pixels as whole pixels: rounded half away from zero, at least 1.
int Whole(double pixels)
{
    const int whole = static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
    return whole > 0 ? whole : 1;
}

// Qt stacks override cursors, so each set needs one restore; the destructor gives it on early
// returns and exceptions too. A copy would restore twice, hence no copying.
class ResizeBusyCursor
{
public:
    ResizeBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~ResizeBusyCursor() { QApplication::restoreOverrideCursor(); }
    ResizeBusyCursor(const ResizeBusyCursor&) = delete;
    ResizeBusyCursor& operator=(const ResizeBusyCursor&) = delete;
};

}  // namespace

ResizeToolsWidget::ResizeToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Resize, paintTool),
      m_ui(std::make_unique<Ui_ResizeToolsWidget>()),
      m_binding(*this, *this)
{
    qRegisterMetaType<SizeUOM>("ResizeSettings::SizeUOM");
    m_ui->setupUi(this);
    // Runs before the connections, so filling the unit list does not call OnUOMChanged.
    InitGUI();

    MakeItemViewDesignable(m_ui->comboBoxUOM->view());
    if (auto* list = qobject_cast<QListView*>(m_ui->comboBoxUOM->view()))
        list->setSpacing(0);
    m_ui->comboBoxUOM->view()->verticalScrollBar()->setEnabled(false);
    m_ui->comboBoxUOM->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->horizontalLayout_2->setSpacing(StyleProvider::Option(StyleProvider::ApplyResetSpacer).toInt());

    connect(m_ui->presetsWidget, &ResizePresetsWidget::presetChanged, this,
            &ResizeToolsWidget::OnPresetChanged);
    connect(m_ui->spinBoxWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ResizeToolsWidget::OnWidthChanged);
    connect(m_ui->spinBoxHeight, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ResizeToolsWidget::OnHeightChanged);
    connect(m_ui->spinBoxWidth, &DoubleSpinBox::apply, this, &ResizeToolsWidget::OnApply);
    connect(m_ui->spinBoxHeight, &DoubleSpinBox::apply, this, &ResizeToolsWidget::OnApply);
    connect(m_ui->comboBoxUOM, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ResizeToolsWidget::OnUOMChanged);
    connect(m_ui->keepRatioCheckbox, &QCheckBox::stateChanged, this, &ResizeToolsWidget::OnKeepRatioChanged);
    connect(m_ui->applyToolButton, &QToolButton::clicked, this, &ResizeToolsWidget::OnApply);
    connect(m_ui->resetToolButton, &QToolButton::clicked, this, &ResizeToolsWidget::OnResetClicked);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. These
    // are plain strings, so a renamed method has to be renamed here by hand.
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, "1OnRequestToolChange()", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);

    Util::RemoveMacFocusBorder(m_ui->spinBoxWidth);
    Util::RemoveMacFocusBorder(m_ui->spinBoxHeight);

    // Tab from the height box lands in the width box, Shift+Tab from the width box in the height box,
    // with the box's text selected.
    QWidget* boxes = m_ui->spinBoxWidth->parentWidget();
    auto* toHeight = new FocusForwarderSelect<QAbstractSpinBox>(boxes, m_ui->spinBoxHeight);
    auto* toWidth = new FocusForwarderSelect<QAbstractSpinBox>(boxes, m_ui->spinBoxWidth);
    for (QWidget* forwarder : {static_cast<QWidget*>(toHeight), static_cast<QWidget*>(toWidth)}) {
        forwarder->setFocusPolicy(Qt::WheelFocus);
        forwarder->setFixedSize(0, 0);
    }
    // The forwarders stand at the two ends of the chain, so stepping past either box reaches one
    // of them and goes on to the other box.
    setTabOrder(toHeight, m_ui->spinBoxWidth);
    setTabOrder(m_ui->spinBoxWidth, m_ui->keepRatioCheckbox);
    setTabOrder(m_ui->keepRatioCheckbox, m_ui->spinBoxHeight);
    setTabOrder(m_ui->spinBoxHeight, toWidth);
}

ResizeToolsWidget::~ResizeToolsWidget()
{
    // Leaves the document while m_ui and the base classes still exist.
    m_binding.Leave();
}

void ResizeToolsWidget::InitGUI()
{
    for (const auto& [unit, info] : UOMItems::s_items) {
        m_ui->comboBoxUOM->addItem(QString());
        const int index = m_ui->comboBoxUOM->count() - 1;
        m_ui->comboBoxUOM->setItemData(index, static_cast<int>(unit), UOM_ROLE);
        m_ui->comboBoxUOM->setItemData(index, info.title, UOM_NAME_ROLE);
    }
    // Uses the unit's number as the row, as OnResetImpl does, so the rows have to run in the order
    // of SizeUOM from 0.
    m_ui->comboBoxUOM->setCurrentIndex(static_cast<int>(m_uom));
    UpdateNames();
    m_ui->presetsWidget->UpdateState(m_uom, GetCurrentOrientation(), false);
}

void ResizeToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // Join needs the base to hold the new controller already, so the order is leave, replace,
    // join.
    m_binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_binding.Join(GetWorkspaceController(false));
}

// Sizes

int ResizeToolsWidget::GetWidth() const
{
    return Whole(m_targetWidth);
}

int ResizeToolsWidget::GetHeight() const
{
    return Whole(m_targetHeight);
}

Orientation ResizeToolsWidget::GetCurrentOrientation() const
{
    // A square image counts as Vertical, and so does a panel with no image size yet.
    return m_imageWidth <= m_imageHeight ? Vertical : Horizontal;
}

void ResizeToolsWidget::SetCurrentWidth(double width)
{
    m_targetWidth = width;
    CheckApplyEnabled();
}

void ResizeToolsWidget::SetCurrentHeight(double height)
{
    m_targetHeight = height;
    CheckApplyEnabled();
}

// Compares whole pixels, so a target of 800.3 on an image 800 wide is no change.
// OnRequestToolChange later reads the Reset button's state as the sign of a size not yet applied.
void ResizeToolsWidget::CheckApplyEnabled()
{
    const bool changed = GetWidth() != m_imageWidth || GetHeight() != m_imageHeight;
    m_ui->applyToolButton->setEnabled(changed);
    m_ui->resetToolButton->setEnabled(changed);
}

void ResizeToolsWidget::UpdateState()
{
    UpdateNames();
    m_ui->presetsWidget->UpdateState(m_uom, GetCurrentOrientation(), false);
}

void ResizeToolsWidget::UpdatePresetsState(bool namesOnly)
{
    m_ui->presetsWidget->UpdateState(m_uom, GetCurrentOrientation(), namesOnly);
}

void ResizeToolsWidget::SetSize(double size, QDoubleSpinBox* box, SizeUOM uom, int imageSize,
                                double resolution)
{
    SetValue(ToUOM(uom, size, imageSize, resolution), box);
}

void ResizeToolsWidget::SetValue(double value, QDoubleSpinBox* box)
{
    // Without the blocker the box would call OnWidthChanged or OnHeightChanged, which drop the
    // chosen preset and recompute the target from the value as the box rounded it.
    const QSignalBlocker block(box);
    box->setValue(value);
}

// A unit with a resolution of its own uses that unless the one in use is higher. If the unit's
// were 300, an image at 72 would be measured at 300 and an image at 600 would stay at 600. A unit
// without one goes back to the image's resolution.
void ResizeToolsWidget::AssignUOM(SizeUOM uom)
{
    m_uom = uom;
    const double nominal = UOMItems::GetInfo(uom).resolution;
    m_resolution = nominal > 0 && !(m_resolution > nominal) ? nominal : m_imageResolution;
}

// With keep-ratio on, the longer side may reach MAX_SIDE and the shorter its share of it: an image
// of 2000 by 4000 allows 5000 by 10000. With it off both sides may reach MAX_SIDE.
void ResizeToolsWidget::SetSizeConstraints()
{
    // No image size read yet: nothing to limit by.
    if (m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    const QSignalBlocker blockWidth(m_ui->spinBoxWidth);
    const QSignalBlocker blockHeight(m_ui->spinBoxHeight);
    const bool keep = m_ui->keepRatioCheckbox->isChecked();
    // Multiplied in 64 bits, because a side times 10000 passes the 32-bit range from 214749 on.
    const int maxWidth =
        keep && m_imageWidth <= m_imageHeight
            ? static_cast<int>(static_cast<std::int64_t>(m_imageWidth) * MAX_SIDE / m_imageHeight)
            : MAX_SIDE;
    const int maxHeight =
        keep && m_imageHeight <= m_imageWidth
            ? static_cast<int>(static_cast<std::int64_t>(m_imageHeight) * MAX_SIDE / m_imageWidth)
            : MAX_SIDE;
    const int decimals = g_spinBoxDecimalsConstraints[UnitIndex(m_uom)];
    // Decimals come first, as the box rounds its maximum to the number of decimals it has at that
    // moment.
    m_ui->spinBoxWidth->setDecimals(decimals);
    m_ui->spinBoxHeight->setDecimals(decimals);
    m_ui->spinBoxWidth->setMaximum(ToUOM(m_uom, maxWidth, m_imageWidth, m_resolution));
    m_ui->spinBoxHeight->setMaximum(ToUOM(m_uom, maxHeight, m_imageHeight, m_resolution));
}

void ResizeToolsWidget::ShowTargets()
{
    SetSize(m_targetWidth, m_ui->spinBoxWidth, m_uom, m_imageWidth, m_resolution);
    SetSize(m_targetHeight, m_ui->spinBoxHeight, m_uom, m_imageHeight, m_resolution);
}

// The pixel targets stay and just their display changes: 800 of 1600 pixels turns into 50 percent.
// The limits are set before the values, or a box could cut the new value to the old unit's
// maximum.
void ResizeToolsWidget::SetUOM(SizeUOM uom)
{
    AssignUOM(uom);
    SetSizeConstraints();
    ShowTargets();
}

void ResizeToolsWidget::SetHeight()
{
    if (m_imageWidth <= 0)
        return;
    // An image of 1600 by 1200 with a target width of 800 gets a height of 600.
    m_targetHeight = m_imageHeight * m_targetWidth / m_imageWidth;
    CheckApplyEnabled();
    // In percent the two boxes must agree, so the number is copied; converting the target could
    // differ in the last digit.
    if (m_uom == SizeUOM::Percents)
        SetValue(m_ui->spinBoxWidth->value(), m_ui->spinBoxHeight);
    else
        SetSize(m_targetHeight, m_ui->spinBoxHeight, m_uom, m_imageHeight, m_resolution);
}

void ResizeToolsWidget::SetWidth()
{
    if (m_imageHeight <= 0)
        return;
    m_targetWidth = m_imageWidth * m_targetHeight / m_imageHeight;
    CheckApplyEnabled();
    if (m_uom == SizeUOM::Percents)
        SetValue(m_ui->spinBoxHeight->value(), m_ui->spinBoxWidth);
    else
        SetSize(m_targetWidth, m_ui->spinBoxWidth, m_uom, m_imageWidth, m_resolution);
}

void ResizeToolsWidget::OnWidthChanged(double value)
{
    // A value below 1 in the current unit, or a missing image size, leaves the targets as they
    // were.
    if (value < 1 || m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    m_ui->presetsWidget->ResetActivePreset();
    m_targetWidth = FromUOM(m_uom, value, m_imageWidth, m_resolution);
    CheckApplyEnabled();
    if (m_ui->keepRatioCheckbox->isChecked())
        SetHeight();
}

void ResizeToolsWidget::OnHeightChanged(double value)
{
    if (value < 1 || m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    m_ui->presetsWidget->ResetActivePreset();
    m_targetHeight = FromUOM(m_uom, value, m_imageHeight, m_resolution);
    CheckApplyEnabled();
    if (m_ui->keepRatioCheckbox->isChecked())
        SetWidth();
}

void ResizeToolsWidget::OnKeepRatioChanged(int state)
{
    SetSizeConstraints();
    if (m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    if (state != 0) {
        // The side that was scaled less leads, so the result fits inside the wanted size. For a
        // 1600 by 1000 image and 800 by 600, the factors are 0.5 and 0.6, and the height drops to
        // 500.
        if (m_targetHeight / m_imageHeight > m_targetWidth / m_imageWidth)
            SetHeight();
        else
            SetWidth();
        return;
    }
    // With the ratio off the preset's exact sides come back, 800 by 600 in that example. Without a
    // preset both targets return to the image size, and typed values are dropped.
    if (const IPresetInfo::Ptr preset = m_ui->presetsWidget->GetActivePreset()) {
        const Orientation orientation = GetCurrentOrientation();
        m_targetWidth = FromUOM(preset->GetUOM(), preset->GetWidth(orientation), m_imageWidth, m_resolution);
        m_targetHeight =
            FromUOM(preset->GetUOM(), preset->GetHeight(orientation), m_imageHeight, m_resolution);
    } else {
        m_targetWidth = m_imageWidth;
        m_targetHeight = m_imageHeight;
    }
    CheckApplyEnabled();
    ShowTargets();
}

void ResizeToolsWidget::OnUOMChanged(int index)
{
    bool ok = false;
    const int value = m_ui->comboBoxUOM->itemData(index, UOM_ROLE).toInt(&ok);
    const SizeUOM uom = ok && value >= 0 && value <= 3 ? static_cast<SizeUOM>(value) : SizeUOM::Pixels;
    SetUOM(uom);
    m_ui->presetsWidget->UpdateState(uom, GetCurrentOrientation(), false);
}

void ResizeToolsWidget::OnPresetChanged(IPresetInfo::Ptr preset)
{
    if (!preset) {
        // OnResetImpl calls this method itself after setting the targets to the image size;
        // returning here ends that exchange.
        if (GetWidth() == m_imageWidth && GetHeight() == m_imageHeight)
            return;
        OnResetImpl(KeepUOM | KeepPreset | KeepRatioState);
        return;
    }
    // Without an image size there is nothing to fit the preset to.
    if (m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    const SizeUOM uom = preset->GetUOM();
    // Comes first because the conversions below use the m_resolution it picks. The 10 by 15 cm
    // preset on a landscape image, measured at 300, gives 1771.7 by 1181.1 pixels.
    AssignUOM(uom);
    const Orientation orientation = GetCurrentOrientation();
    m_targetWidth = FromUOM(uom, preset->GetWidth(orientation), m_imageWidth, m_resolution);
    m_targetHeight = FromUOM(uom, preset->GetHeight(orientation), m_imageHeight, m_resolution);
    CheckApplyEnabled();
    {
        // Keeps the row change from calling OnUOMChanged; SetUOM does the needed part directly.
        const QSignalBlocker block(m_ui->comboBoxUOM);
        m_ui->comboBoxUOM->setCurrentIndex(m_ui->comboBoxUOM->findData(static_cast<int>(uom), UOM_ROLE));
        SetUOM(uom);
    }
    m_ui->presetsWidget->UpdateState(uom, orientation, false);
    // The checkbox itself has not changed, so the ratio is applied by a direct call, after both
    // targets are set.
    OnKeepRatioChanged(m_ui->keepRatioCheckbox->checkState());
}

// Apply, reset and statistics

void ResizeToolsWidget::OnApply()
{
    LoggedCall("Resize panel: apply", [this] { OnApplyImpl(); });
}

void ResizeToolsWidget::OnApplyImpl()
{
    const ResizeBusyCursor busy;
    const int width = GetWidth();
    const int height = GetHeight();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    Proc::SettingsResizer resizer;
    resizer.Mode = Proc::SettingsResizer::MODE_SIZE;
    resizer.Fit = Proc::SettingsResizer::FIT_EXACT;
    resizer.Width = width;
    resizer.Height = height;
    resizer.AspectNum = 1;
    resizer.AspectDen = 1;
    resizer.ExactWidth = true;
    resizer.ExactHeight = true;
    resizer.Method = Proc::SettingsResizer::METHOD_BICUBIC;
    SP<DovizIded::ResizeSettings> settings(new DovizIded::ResizeSettings(resizer));
    // OnResetImpl reads this unit back from the applied effect and shows the panel in it.
    settings->SetUOM(m_uom);
    if (std::fabs(m_resolution - m_imageResolution) > 1e-5)
        settings->SetResolution(m_resolution);

    DovizIded::EffectsSettings package;
    PrepareStatisticSettingsForApply(package.GetStatisticSettings());
    package.GetEffects().push_back(settings);
    drawer->ApplyEffectsSettings(package, {});
    // Leaving the tool right after Apply is then not reported as cancelled by OnRequestToolChange.
    m_ui->resetToolButton->setEnabled(false);
}

void ResizeToolsWidget::PrepareStatisticSettingsForApply(DovizIded::StatisticSettings& record)
{
    record.SetName(Statistics::NAME_RESIZE);
    record.AddSetting<int>(Statistics::KEY_RESIZE_UNITS, m_ui->comboBoxUOM->currentIndex());
    const IPresetInfo::Ptr preset = m_ui->presetsWidget->GetActivePreset();
    record.AddSetting(Statistics::KEY_PRESET_APPLIED, preset ? Statistics::VAL_YES : Statistics::VAL_NO);
    if (preset) {
        // Untranslated, so a preset has the same name in the statistics whatever the language.
        record.AddSetting(Statistics::KEY_PRESET_NAME,
                          preset->GetName(GetCurrentOrientation(), false).toStdString());
        record.AddSetting(Statistics::KEY_RESIZE_PRESET_SELECTION,
                          m_ui->presetsWidget->GetPresetTab() == 0
                              ? Statistics::VAL_RESIZE_PRESET_SELECTION_PREVIEW
                              : Statistics::VAL_TYPE_OTHER);
    }
    // These are the unrounded targets with six decimals, such as 800.000000, not the whole pixels
    // sent to the resizer.
    record.AddSetting(Statistics::KEY_WIDTH, std::to_string(m_targetWidth));
    record.AddSetting(Statistics::KEY_HEIGHT, std::to_string(m_targetHeight));
    record.AddSetting(Statistics::KEY_SAVE_PROPORTION, m_ui->keepRatioCheckbox->isChecked());
    record.SetEffectNames({Proc::SettingsResizer::CLASS_ID});
}

void ResizeToolsWidget::SendStatisticsCancel(const std::string& suffix)
{
    const std::string name = Statistics::NAME_RESIZE + suffix;
    PerformForEachEventHandler([&name](Statistics* handler) { handler->TrackEventString(name, {}); });
}

void ResizeToolsWidget::OnResetClicked()
{
    LoggedCall("Resize panel: reset", [this] {
        OnResetImpl(KeepUOM | KeepRatioState);
        SendStatisticsCancel(Statistics::SUFFIX_RESETED);
        emit setWorkspaceFocus(true);
    });
}

// Starts the panel over from the document: image size, resolution, unit, limits, preset, then
// ratio, in that order, since later steps use what earlier ones set. Without a drawer nothing
// changes.
void ResizeToolsWidget::OnResetImpl(int flags)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    drawer->GetImageSize(-1, width, height);
    m_imageWidth = width;
    m_targetWidth = width;
    CheckApplyEnabled();
    m_imageHeight = height;
    m_targetHeight = height;
    CheckApplyEnabled();

    const double resolution = drawer->GetFrameInfo(-1).resolution;
    // A frame without a positive resolution leaves the previous one in use; otherwise the fraction
    // is cut, 299.9 becoming 299.
    if (resolution > 0) {
        m_imageResolution = std::trunc(resolution);
        // AssignUOM compares m_resolution with the unit's own, so it has to start from the image's
        // value, not from one left by another unit.
        m_resolution = m_imageResolution;
    }
    AssignUOM((flags & KeepUOM) ? m_uom : SizeUOM::Pixels);
    // The unit of a resize already in the document wins over both the kept unit and pixels.
    if (const DovizIded::IEffectSettings::Ptr applied =
            drawer->GetEffectSettings(Proc::SettingsResizer::CLASS_ID))
        AssignUOM(dynamic_cast<const DovizIded::ResizeSettings&>(*applied).GetUOM());

    m_ui->comboBoxUOM->setCurrentIndex(static_cast<int>(m_uom));
    // setCurrentIndex signals when the row differs; the direct call also covers the same row,
    // where limits and boxes still need the new image size.
    OnUOMChanged(m_ui->comboBoxUOM->currentIndex());
    if (!(flags & KeepPreset))
        m_ui->presetsWidget->ResetActivePreset();
    // With KeepPreset the preset is applied again, now to the new image size.
    OnPresetChanged(m_ui->presetsWidget->GetActivePreset());
    // Ticking the box signals OnKeepRatioChanged when it was off, which then brings the targets
    // set by the preset into proportion.
    if (!(flags & KeepRatioState))
        m_ui->keepRatioCheckbox->setChecked(true);
    UpdateNames();
    m_ui->presetsWidget->UpdateState(m_uom, GetCurrentOrientation(), false);
}

// Events

void ResizeToolsWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::Resize)
        return;
    LoggedCall("Resize panel: activation", [this] {
        OnResetImpl(KeepUOM | KeepPreset);
        GetPaintTool()->ActivateMode(PaintTools::EMPTY);
    });
}

void ResizeToolsWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    // A hidden panel skips the work, as OnCurrentToolsChanged rereads the image when the tool is
    // activated.
    if (!isVisible())
        return;
    LoggedCall("Resize panel: frame event", [this] { OnResetImpl(0); });
}

void ResizeToolsWidget::OnRequestToolChange()
{
    // An enabled Reset button stands for a size chosen but not applied.
    if (isVisible() && m_ui->resetToolButton->isEnabled())
        SendStatisticsCancel(Statistics::SUFFIX_CANCELED);
}

void ResizeToolsWidget::UpdateNames()
{
    m_ui->labelCurrentSize->setText(tr("Current image size is %1 %3 %2")
                                        .arg(m_imageWidth)
                                        .arg(m_imageHeight)
                                        .arg(QString::fromUtf8("\u00d7")));
    for (int index = 0; index < m_ui->comboBoxUOM->count(); ++index) {
        // Starts from the stored source title, as the shown text may already be a translation.
        const QString name = m_ui->comboBoxUOM->itemData(index, UOM_NAME_ROLE).toString();
        m_ui->comboBoxUOM->setItemText(index, QCoreApplication::translate("UOM", name.toUtf8().constData()));
    }
}

void ResizeToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        UpdateNames();
        m_ui->presetsWidget->UpdateState(m_uom, GetCurrentOrientation(), true);
    }
}

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
