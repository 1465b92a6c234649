/*
 * Runs a preset's slider popup: it builds one slider per setting found under a model index, writes
 * each drag back to the model and asks for a render on release. Values travel both ways through
 * the model, since its dataChanged signal brings UpdateUI back to reload the sliders. One running
 * flag, changed through SetRunning, decides what is enabled and whether the progress is visible;
 * releasing a slider raises it, and a finish report, a show or a hide lowers it.
 * SetPersistentIndex has to come first, because without a valid index the model is neither read
 * nor written.
 */
#include <TirvaneDenoise/UI/EffectPresetSettingsWidget.h>

#include "Ui_EffectPresetSettingsWidget.h"

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/NewPresetDialog.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

using Model = TirvanePresets::EffectPresetModel;

EffectPresetSettingsWidget::EffectPresetSettingsWidget(QWidget* parent)
    : QFrame(parent),
      m_ui(std::make_unique<Ui_EffectPresetSettingsWidget>()),
      m_progress(new ProgressController(this))
{
    m_ui->setupUi(this);
    m_ui->progressBar->setTextVisible(false);
    // eventFilter needs the close of the direct parent and the hide of the grandparent. The
    // filters go to the ancestors present at construction; a parent given later gets none from
    // here.
    if (parent != nullptr) {
        parent->installEventFilter(this);
        if (parent->parentWidget() != nullptr)
            parent->parentWidget()->installEventFilter(this);
    }
    // The bar draws no text itself, but text() still returns the formatted percentage, such as
    // "40%", and the label shows that instead.
    connect(m_ui->progressBar, &QProgressBar::valueChanged, this,
            [this](int) { m_ui->progressLabel->setText(m_ui->progressBar->text()); });
    connect(m_ui->addNewPreset, &QToolButton::clicked, this, &EffectPresetSettingsWidget::OnAddPresetClicked);
    connect(m_ui->resetSettings, &QToolButton::clicked, this, &EffectPresetSettingsWidget::OnResetClicked);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // SIGNAL() turns a signature into a string the compiler does not check, so a change to one of
    // these signals in the header has to be repeated here by hand.
    ObjectsConnector::registerEmitter(Int::ENABLE_MENU, this, SIGNAL(enableWindow(bool)));
    ObjectsConnector::registerEmitter(Int::SET_FILE_DROP_ENABLED, this, SIGNAL(setFileDropEnabled(bool)));
    ObjectsConnector::registerEmitter(
        Int::TRACK_EVENT_STRING, this,
        SIGNAL(trackEventString(const std::string&, const DovizIded::ParamListString&)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR_WIDGET, this,
                                      SIGNAL(setProgressBarWidget(ProgressBarWidgetType)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR, this,
                                      SIGNAL(setProgressBar(const IProgressBar*)));

    m_ui->progressLabel->hide();
    m_ui->progressBar->hide();
}

EffectPresetSettingsWidget::~EffectPresetSettingsWidget()
{
    // GetProgressController hands the controller to others, who may still hold it after this
    // widget is gone; it must not keep pointing at the destroyed bar.
    m_progress->ResetProgressBar(nullptr);
}

void EffectPresetSettingsWidget::SetPersistentIndex(const QPersistentModelIndex& index)
{
    m_index = index;
    UpdateUI();
    // Return is handled in keyPressEvent, which needs the keyboard focus to be here.
    setFocus(Qt::OtherFocusReason);
}

void EffectPresetSettingsWidget::UpdateUI()
{
    if (!m_index.isValid())
        return;
    // Taken before the loop adds sliders, so that one call either builds the whole set or just
    // refreshes it.
    const bool existed = !m_sliders.empty();
    m_current = m_index.data(Model::SettingsRole).value<TirvanePresets::SliderSetting::List>();
    // An empty settings list leaves m_sliders empty, and the next call comes through here again;
    // UniqueConnection keeps that from connecting the signal twice. Once sliders exist, the
    // defaults are not read again.
    if (!existed) {
        connect(m_index.model(), &QAbstractItemModel::dataChanged, this,
                &EffectPresetSettingsWidget::UpdateUI, Qt::UniqueConnection);
        m_defaults = m_index.data(Model::SettingsDefaultRole).value<TirvanePresets::SliderSetting::List>();
    }
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        const TirvanePresets::SliderSetting& setting = m_current[i];
        if (!existed) {
            auto* slider = new AbstractSliderWidget(this);
            slider->SetConstraint(setting.Min(), setting.Max());
            slider->setAccessibleName(QString::fromStdString(setting.GetTitle()));
            m_ui->slidersLayout->addWidget(slider);
            // The position is captured by value and ties the slider to its entry in m_current, so
            // the order of the list must stay the same between refreshes.
            connect(slider, &AbstractSliderWidget::valueChanging, this,
                    [this, i](int value) { OnSliderMoved(i, value); });
            connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                    &EffectPresetSettingsWidget::OnSliderReleased);
            m_sliders.push_back(slider);
        }
        // On a refresh the list may be longer than the set of sliders built at first; the surplus
        // entries get no slider.
        if (i < m_sliders.size())
            m_sliders[i]->SetValue(setting.Value());
    }
    m_ui->resetSettings->setEnabled(!m_running && DiffersFromDefaults());
}

bool EffectPresetSettingsWidget::DiffersFromDefaults() const
{
    // Comparing the sizes first keeps the index into m_defaults in range below. Values 40, 10
    // against defaults 40, 12 differ at the second entry, which enables Reset.
    if (m_current.size() != m_defaults.size())
        return true;
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        if (!(m_current[i] == m_defaults[i]))
            return true;
    }
    return false;
}

void EffectPresetSettingsWidget::OnSliderMoved(std::size_t index, int value)
{
    if (index >= m_current.size())
        return;
    m_current[index].SetValue(value);
    // The variant holds a copy of the list, so UpdateUI may replace m_current while the model is
    // still handling this call.
    SetModelData(Model::SettingsRole, QVariant::fromValue(m_current));
    m_ui->resetSettings->setEnabled(!m_running && DiffersFromDefaults());
}

void EffectPresetSettingsWidget::OnSliderReleased()
{
    // The running state is set before the model is told to start: an end reported from within
    // setData then still clears it, instead of being overwritten by a late start.
    OnStarted();
    SetModelData(Model::TuneRole, QVariant::fromValue(TirvanePresets::TuneSettingType::Start));
}

void EffectPresetSettingsWidget::OnStarted()
{
    // Goes to the bar directly, because SetValue would drop this 0 when the previous run ended at
    // 100.
    m_ui->progressBar->setValue(0);
    SetRunning(true);
}

void EffectPresetSettingsWidget::OnFinished(Core::NotifyEvent)
{
    SetRunning(false);
}

void EffectPresetSettingsWidget::SetValue(int percent)
{
    // A 0 that arrives after the bar has filled is ignored, so a finished run keeps showing 100.
    if (percent == 0 && m_ui->progressBar->value() == 100)
        return;
    m_ui->progressBar->setValue(percent);
}

SP<Core::IProgressController> EffectPresetSettingsWidget::GetProgressController() const
{
    // The new pointer is made from the raw one, which relies on the reference count living in the
    // controller itself.
    return SP<Core::IProgressController>(m_progress.get());
}

void EffectPresetSettingsWidget::SetRunning(bool running)
{
    m_running = running;
    // The menu bar stays on: a click on File, Export or Save during the render is answered at once (the
    // save waits for the work), and a render whose end this popup does not hear leaves no menu off.
    emit setFileDropEnabled(!running);
    m_ui->progressLabel->setVisible(running);
    m_ui->progressBar->setVisible(running);
    m_ui->addNewPreset->setEnabled(!running);
    m_ui->resetSettings->setEnabled(!running && DiffersFromDefaults());
    // UpdateUI fills this layout at run time, so the sliders are reached through it; an item
    // without a widget, such as a spacer, returns null.
    for (int i = 0; i < m_ui->slidersLayout->count(); ++i) {
        if (QWidget* widget = m_ui->slidersLayout->itemAt(i)->widget())
            widget->setEnabled(!running);
    }
    // The pop-up takes the height of what it shows, no more: a window only grows with its content, so
    // each rendering would leave the room of its progress behind and push "Add new preset" down.
    // The layouts measure the new content first: a window is never made smaller than the minimum its
    // layout last set, and the layouts measure again only later, when the window would be left as it is.
    QWidget* popup = parentWidget();
    if (popup && popup->isWindow() && popup->isVisible()) {
        Util::ForgetMeasuredSizes(popup);
        if (popup->layout())
            popup->layout()->activate();
        popup->adjustSize();
    }
}

void EffectPresetSettingsWidget::StopRunning()
{
    if (!m_running)
        return;
    // This just asks the work to stop; the controls come back at once, without waiting for its
    // end.
    m_progress->SetStop(true);
    SetRunning(false);
}

void EffectPresetSettingsWidget::showEvent(QShowEvent* event)
{
    // Work left from before the popup was shown is stopped first, and then this widget is
    // announced as the progress bar. hideEvent does the same in reverse, handing progress back to
    // the dialog.
    StopRunning();
    emit setProgressBar(this);
    QFrame::showEvent(event);
}

void EffectPresetSettingsWidget::hideEvent(QHideEvent* event)
{
    StopRunning();
    emit setProgressBarWidget(ProgressBarWidgetType::Dialog);
    QFrame::hideEvent(event);
}

void EffectPresetSettingsWidget::keyPressEvent(QKeyEvent* event)
{
    QFrame::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnAddPresetClicked(false);
}

bool EffectPresetSettingsWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Hide && type != QEvent::Close && type != QEvent::Quit)
        return QFrame::eventFilter(watched, event);
    QWidget* popup = parentWidget();
    // The popup follows its owner out of sight, while the owner's own event goes on as usual.
    if (popup != nullptr && watched == popup->parentWidget()) {
        popup->hide();
        return QFrame::eventFilter(watched, event);
    }
    // An ignored and swallowed close event makes QWidget::close() fail, so the popup stays open
    // until the running flag is lowered.
    if (watched == popup && m_running) {
        event->ignore();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void EffectPresetSettingsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QFrame::changeEvent(event);
}

void EffectPresetSettingsWidget::OnAddPresetClicked(bool)
{
    if (!m_index.isValid())
        return;
    const auto* model = dynamic_cast<const Model*>(m_index.model());
    // Pending values are saved before the dialog opens, so cancelling the dialog does not take
    // that save back.
    if (model != nullptr && model->HasUnsavedChanges())
        SetModelData(Model::SaveRole, QVariant::fromValue(m_current));
    // A model of another type gives no list of taken names, and the dialog then starts with an
    // empty one.
    TirvanePresets::NewPresetDialog dialog(model != nullptr ? model->GetUserPresetNames() : QStringList(),
                                           TirvanePresets::NewPresetDialog::Create, GetMainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.GetName();
    if (name.isEmpty())
        return;
    // The dialog ran its own event loop, in which the row may have gone; SetModelData checks the
    // index again.
    SetModelData(Model::AddUserPresetRole, name);
    emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_DENOISE_PRESET_CREATED,
                          DovizIded::ParamListString());
}

void EffectPresetSettingsWidget::OnResetClicked(bool)
{
    // Neither m_current nor the sliders change here; they follow when the model emits dataChanged
    // and UpdateUI reloads them.
    SetModelData(Model::ResetSettingsRole, 1);
}

void EffectPresetSettingsWidget::SetModelData(int role, const QVariant& value)
{
    if (!m_index.isValid())
        return;
    // QModelIndex gives out its model as const, though setData needs a mutable one.
    const_cast<QAbstractItemModel*>(m_index.model())->setData(m_index, value, role);
}

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
