/*
 * Shows one preset of the model as a checkable button with a picture, a name, an intensity slider,
 * a settings popup and a progress bar. It does nothing useful until SetPersistentIndex gives it a
 * row; from then on UpdateInfo copies the model into the widgets, and user actions go back through
 * setModelData. Checking the button first makes it the place where progress is reported, then
 * writes the applied state. The progress controller drives the bar until LeaveRendering or the
 * destructor detaches it.
 */
#include <TirvaneDenoise/UI/EffectPresetItemWidget.h>
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>

#include "Ui_EffectPresetItemWidget.h"

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/NewPresetDialog.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

namespace {

using Model = TirvanePresets::EffectPresetModel;

const char* const ITEM_CONTEXT = "Zelbor::Tirvane::TirvaneDenoise::EffectPresetItemWidget";
// Used until SetPersistentIndex works out an offset from the height of the settings.
const QPoint POPUP_OFFSET(28, 24);
// The style property that tells the style sheet whether the preset is applied.
const char* const INTENSITY_PROPERTY = "Intensity";
// The progress bar along the bottom edge: its height and its distance from the edges.
constexpr int PROGRESS_HEIGHT = 6;
constexpr int PROGRESS_MARGIN = 4;

}  // namespace

EffectPresetItemWidget::EffectPresetItemWidget(QWidget* parent)
    : ToolButtonWithImage(parent),
      m_ui(std::make_unique<Ui_EffectPresetItemWidget>()),
      m_progress(new ProgressController(this))
{
    m_ui->setupUi(this);
    m_ui->intensitySlider->hide();
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("presetProgress"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    // Clicks on the bar, and on the name below, fall through to the button and so still toggle the
    // preset.
    m_progressBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressBar->hide();
    m_ui->effectPresetName->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(WIDTH, HEIGHT);
    setCheckable(true);
    // The picture goes over the button's own look; the name and the buttons over the picture.
    SetPaintBeforeStyling(false);

    QWidget* popup = m_ui->settingsBtn->popup();
    auto* popupLayout = new QVBoxLayout(popup);
    m_settings = new EffectPresetSettingsWidget(popup);
    // The mouse press that closes the popup is not replayed to the widget under it, so a press on
    // the settings button does not open it again at once.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->addWidget(m_settings);
    m_ui->settingsBtn->SetPopupOffset(POPUP_OFFSET);

    // Every change of the checked state is taken as a request to the model, which is why
    // SetApplied has to block signals.
    connect(this, &QToolButton::toggled, this, &EffectPresetItemWidget::OnApplyChanged);
    connect(m_ui->renameBtn, &QToolButton::clicked, this, &EffectPresetItemWidget::OnRenameTrigger);
    connect(m_ui->removeBtn, &QToolButton::clicked, this, &EffectPresetItemWidget::OnDeleteTrigger);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(
        Int::TRACK_EVENT_STRING, this,
        SIGNAL(trackEventString(const std::string&, const DovizIded::ParamListString&)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR, this,
                                      SIGNAL(setProgressBar(const IProgressBar*)));
    // A release of the intensity renders the preset again: its progress shows here too, also after the
    // settings popup had it shown there.
    connect(m_ui->intensitySlider, &QSlider::sliderPressed, this, &EffectPresetItemWidget::ReportHere);

    connect(m_ui->settingsBtn, &QToolButton::clicked, this, [this] {
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_DENOISE_SETTINGS_CLICK,
                              DovizIded::ParamListString());
    });
    UpdateInfo();
}

EffectPresetItemWidget::~EffectPresetItemWidget()
{
    // GetProgressController hands the controller out as a shared pointer, so it may outlive the
    // button; without this it would keep pointing at a destroyed progress bar owner.
    m_progress->ResetProgressBar(nullptr);
}

void EffectPresetItemWidget::SetPersistentIndex(const QPersistentModelIndex& index)
{
    m_index = index;
    m_ui->intensitySlider->SetPersistentIndex(index);
    if (m_settings) {
        m_settings->SetPersistentIndex(index);
        // The height is read after the settings received their preset, since the number of sliders
        // depends on it. A height of 100 gives 100 / 3 + 24 = 57.33, cut to a vertical offset of
        // 57.
        m_ui->settingsBtn->SetPopupOffset(
            QPoint(28, static_cast<int>(std::trunc(m_settings->height() / 3.0 + 24.0))));
    }
    UpdateInfo();
}

void EffectPresetItemWidget::UpdateInfo()
{
    if (!m_index.isValid())
        return;
    const bool applied = m_index.data(Model::AppliedRole).toBool();
    const bool editable = m_index.data(Model::EditableRole).toBool();
    // A value that does not convert counts as type 0. Only type 1 brings up the intensity slider,
    // and only while the preset is applied.
    const QVariant typeValue = m_index.data(Model::IntensityTypeRole);
    const int intensityType = typeValue.canConvert<TirvanePresets::IntensitySettingType>()
                                  ? static_cast<int>(typeValue.value<TirvanePresets::IntensitySettingType>())
                                  : 0;
    const QString name = m_index.data(Model::NameRole).toString();
    const QImage image = m_index.data(Model::ImageRole).value<QImage>();

    // A null image leaves the earlier preview in place. Others are stretched to the fixed button
    // size without keeping their proportions.
    if (!image.isNull()) {
        SetPreview(
            QPixmap::fromImage(image.scaled(WIDTH, HEIGHT, Qt::IgnoreAspectRatio, Qt::FastTransformation)), 0,
            0);
    }
    SetApplied(applied, intensityType == 1);
    // The settings belong to the applied preset, so the popup must not stay open once another
    // state has come from the model.
    if (!applied)
        m_ui->settingsBtn->ShowPopup(false);
    m_ui->renameBtn->setVisible(editable);
    m_ui->removeBtn->setVisible(editable);

    // Built-in names are translation keys, looked up again on each update; an editable name is
    // shown as stored, even if it equals such a key.
    const QString full =
        editable ? name : QCoreApplication::translate(ITEM_CONTEXT, name.toUtf8().constData());
    adjustSize();
    QString shown = full;
    if (editable) {
        shown = QFontMetrics(m_ui->effectPresetName->font())
                    .elidedText(full, Qt::ElideRight, m_ui->effectPresetName->width());
    }
    m_ui->effectPresetName->setText(shown);
    // The tooltip carries the full name only when it was shortened; otherwise it is cleared, so
    // none remains from an earlier, longer name.
    m_ui->effectPresetName->setToolTip(shown == full ? QString() : full);
}

bool EffectPresetItemWidget::IsApplied() const
{
    return isChecked();
}

void EffectPresetItemWidget::SetApplied(bool applied, bool showIntensity)
{
    // Without the blocker setChecked would emit toggled, and OnApplyChanged would write the state
    // just read from the model back into it and redirect the progress.
    const QSignalBlocker blocker(this);
    setChecked(applied);
    m_ui->intensitySlider->setVisible(applied && showIntensity);
    m_ui->settingsBtn->setVisible(applied);
    // Polishing the button and its children again costs about a tenth of a second: only for a new state.
    const QString state = applied ? QStringLiteral("true") : QStringLiteral("false");
    // Before the first call the property is unset and reads as an empty string, which differs from
    // both states, so the first call does style the button.
    if (property(INTENSITY_PROPERTY).toString() != state)
        Util::ApplyWidgetStyle(this, state, INTENSITY_PROPERTY);
}

void EffectPresetItemWidget::setModelData(int role, const QVariant& value)
{
    // An index gives out its model only as const, hence the cast. With an invalid index, such as
    // that of a removed row, the write is dropped.
    if (m_index.isValid())
        const_cast<QAbstractItemModel*>(m_index.model())->setData(m_index, value, role);
}

void EffectPresetItemWidget::OnApplyChanged(bool applied)
{
    // This must come before the model is written: that write can start the rendering, whose
    // progress has to find this button.
    if (applied)
        ReportHere();
    setModelData(Model::AppliedRole, applied);
    // The rendering the click asked for runs, or waits for another preset's to stop: its bar shows now,
    // not once it has begun.
    if (applied && IsApplied() && DocumentWork::IsAnyBusy() && !IsRendering())
        OnStarted();
}

void EffectPresetItemWidget::ReportHere()
{
    m_progress->ResetProgressBar(this);
    emit setProgressBar(this);
}

void EffectPresetItemWidget::LeaveRendering()
{
    // The controller is detached before the bar is hidden, so a later report of the old rendering
    // cannot bring it back.
    m_progress->ResetProgressBar(nullptr);
    m_progressBar->hide();
}

void EffectPresetItemWidget::OnStarted()
{
    // The range is set again because SetInfiniteProgress may have left it at 0 to 0.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_progressBar->raise();
}

void EffectPresetItemWidget::OnFinished(Core::NotifyEvent)
{
    // The bar goes whatever the outcome; the event is not looked at.
    m_progressBar->hide();
}

void EffectPresetItemWidget::SetValue(int percent)
{
    // A negative percent leaves the bar where it stands.
    if (percent >= 0)
        m_progressBar->setValue(percent);
}

SP<Core::IProgressController> EffectPresetItemWidget::GetProgressController() const
{
    return SP<Core::IProgressController>(m_progress.get());
}

void EffectPresetItemWidget::SetInfiniteProgress(bool infinite)
{
    // A QProgressBar with the range 0 to 0 shows a busy indicator instead of a percentage.
    m_progressBar->setRange(0, infinite ? 0 : 100);
}

bool EffectPresetItemWidget::IsRendering() const
{
    // Uses isHidden, not !isVisible: a bar that was shown still counts as rendering while the
    // button's tab is in the background.
    return !m_progressBar->isHidden();
}

void EffectPresetItemWidget::resizeEvent(QResizeEvent* event)
{
    ToolButtonWithImage::resizeEvent(event);
    // The bar is in no layout, so it is placed by hand. In a button 100 high its top is 100 - 4 -
    // 6 = 90, which leaves 4 below it.
    m_progressBar->setGeometry(PROGRESS_MARGIN, height() - PROGRESS_MARGIN - PROGRESS_HEIGHT,
                               width() - 2 * PROGRESS_MARGIN, PROGRESS_HEIGHT);
}

void EffectPresetItemWidget::OnRenameTrigger()
{
    if (!m_index.isValid())
        return;
    // The cast gives null when the index belongs to another kind of model; the dialog then gets an
    // empty list of names.
    const auto* model = dynamic_cast<const Model*>(m_index.model());
    TirvanePresets::NewPresetDialog dialog(model != nullptr ? model->GetUserPresetNames() : QStringList(),
                                           TirvanePresets::NewPresetDialog::Rename, parentWidget());
    dialog.SetName(m_index.data(Model::NameRole).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row may have gone while the dialog was open; setModelData and UpdateInfo both check the
    // index again.
    setModelData(Model::NameRole, dialog.GetName());
    UpdateInfo();
}

void EffectPresetItemWidget::OnDeleteTrigger()
{
    if (!m_index.isValid())
        return;
    Util::AlertBox box(Util::AlertBox::Question, QCoreApplication::translate(ITEM_CONTEXT, "Preset deletion"),
                       QCoreApplication::translate(ITEM_CONTEXT, "Are you sure to delete this preset?"),
                       QMessageBox::Yes | QMessageBox::No, window(),
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto run = StyleAlertBox(box, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No);
    // Only Yes deletes: Escape and the close button keep the preset, as No does.
    if (run() != QMessageBox::Yes)
        return;
    // Works on a local copy, since removing the row may destroy this button and its members during
    // the call. The index is checked again because the row may have gone while the question was
    // open.
    const QPersistentModelIndex index = m_index;
    if (index.isValid())
        const_cast<QAbstractItemModel*>(index.model())->removeRows(index.row(), 1, index.parent());
}

void EffectPresetItemWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Has to follow retranslateUi, which can overwrite the label with the form's own text; it
        // also translates a built-in name into the new language.
        UpdateInfo();
    }
    ToolButtonWithImage::changeEvent(event);
}

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
