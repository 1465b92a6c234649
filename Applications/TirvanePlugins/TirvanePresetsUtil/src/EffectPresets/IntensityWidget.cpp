/*
 * Binds a slider to one preset of the model. SetPersistentIndex pulls range and value from it,
 * slider movement writes the intensity back, and releasing the slider or finishing a wheel turn
 * sends Stop through TuneRole. The tooltip follows the current value.
 */
#include <TirvanePresetsUtil/EffectPresets/IntensityWidget.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <QAbstractItemModel>
#include <QEvent>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

IntensityWidget::IntensityWidget(QWidget* parent) : ClickSlider(parent)
{
    connect(this, &QSlider::valueChanged, this, &IntensityWidget::OnIntensityChanged);
    connect(this, &QSlider::sliderReleased, this, &IntensityWidget::OnIntensityStop);
    connect(this, &ClickSlider::wheelFinished, this, &IntensityWidget::OnIntensityStop);
}

IntensityWidget::~IntensityWidget() = default;

void IntensityWidget::SetPersistentIndex(const QPersistentModelIndex& index)
{
    m_index = index;
    UpdateInfo();
}

void IntensityWidget::UpdateInfo()
{
    // Blocking signals stops setValue from triggering OnIntensityChanged and writing the value
    // straight back to the model. The range is set first because the slider clamps: 150 would
    // become 100 under an old maximum of 100.
    const bool blocked = blockSignals(true);
    if (m_index.isValid()) {
        setMinimum(m_index.data(EffectPresetModel::IntensityMinRole).toInt());
        setMaximum(m_index.data(EffectPresetModel::IntensityMaxRole).toInt());
        setValue(m_index.data(EffectPresetModel::IntensityRole).toInt());
    }
    blockSignals(blocked);
    UpdateIntensityInfo();
}

void IntensityWidget::UpdateIntensityInfo()
{
    setToolTip(tr("Intensity: %1").arg(value()));
}

void IntensityWidget::ShowIntensityToolTip()
{
    // An unset property converts to 0, placing the tip at the widget's top edge.
    const int y = property("tipYOffest").toInt();
    QToolTip::showText(mapToGlobal(QPoint(0, y)), toolTip(), this);
}

void IntensityWidget::OnIntensityChanged(int value)
{
    if (m_index.isValid())
        const_cast<QAbstractItemModel*>(m_index.model())
            ->setData(m_index, value, EffectPresetModel::IntensityRole);
    UpdateIntensityInfo();
    ShowIntensityToolTip();
}

void IntensityWidget::OnIntensityStop()
{
    if (m_index.isValid())
        const_cast<QAbstractItemModel*>(m_index.model())
            ->setData(m_index, QVariant::fromValue(TuneSettingType::Stop), EffectPresetModel::TuneRole);
    ShowIntensityToolTip();
}

void IntensityWidget::changeEvent(QEvent* event)
{
    ClickSlider::changeEvent(event);
    // The tooltip text comes from tr(), so it must be rebuilt when the language changes.
    if (event->type() == QEvent::LanguageChange) {
        UpdateInfo();
        UpdateIntensityInfo();
    }
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
