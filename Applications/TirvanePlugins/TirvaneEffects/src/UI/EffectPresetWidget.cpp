/*
 * Shows one filter preset as a tile: thumbnail button, name, favourite button, and an intensity
 * slider with reset and apply buttons that appear once the preset is applied. User input runs
 * through Finish(), which records what happened and emits editingFinish, and the listener then
 * asks GetLastAction() and the getters for the details. In the other direction the setters fill
 * the tile from the model. Those that touch the slider or a checkable button block its signals
 * first, so a refresh from the model is not reported back as a user action.
 */
#include <TirvaneEffects/UI/EffectPresetWidget.h>

#include <TirvaneEffects/UI/Ui_EffectPresetWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

QString IntensityTip(int value)
{
    // A free function has no tr(), so the translation context is named by hand. Translations have
    // to keep the %1, or the number is missing from the tip.
    return QCoreApplication::translate("EffectPresetWidget", "Intensity: %1").arg(value);
}

}  // namespace

EffectPresetWidget::EffectPresetWidget(const QSize& previewSize, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(std::make_unique<Ui_EffectPresetWidget>()), m_previewSize(previewSize)
{
    m_ui->setupUi(this);
    m_ui->activateButton->setFixedSize(m_previewSize);
    m_ui->activateButton->SetDisableStateOpacity(0.4);
    // The thumbnail goes over the button's styled background, under the name and the favourite button.
    m_ui->activateButton->SetPaintBeforeStyling(false);
    m_ui->intensitySlider->hide();
    m_ui->applyContainer->hide();

    // Qt runs slots in the order they were connected, so these two put the tile back to its plain
    // look before the Finish() connections below report the click. The other way round, a refresh
    // of the tile caused by the report could be overwritten here.
    connect(m_ui->resetBtn, &QPushButton::clicked, this, [this] { SetApplied(false, false); });
    connect(m_ui->applyBtn, &QPushButton::clicked, this, [this] { SetApplied(false, false); });
    connect(m_ui->activateButton, &QToolButton::toggled, this,
            [this](bool checked) { Finish(checked ? Activated : Deactivated); });
    connect(m_ui->favouriteButton, &QPushButton::toggled, this, [this] { Finish(FavouriteToggled); });
    connect(m_ui->applyBtn, &QPushButton::clicked, this, [this] { Finish(ApplyClicked); });
    connect(m_ui->resetBtn, &QPushButton::clicked, this, [this] { Finish(Deactivated); });
    // Each step of the slider is reported as it happens, then the tip is shown at the slider. If
    // the tipYOffest property is not set, it reads as 0 and the tip starts from the slider's top
    // edge.
    connect(m_ui->intensitySlider, &QSlider::valueChanged, this, [this](int value) {
        Finish(IntensityChanged);
        const int y = m_ui->intensitySlider->property("tipYOffest").toInt();
        QToolTip::showText(m_ui->intensitySlider->mapToGlobal(QPoint(0, y)), IntensityTip(value));
    });
    // The end of a drag is reported apart from its steps, as is the end of a wheel turn below, so
    // the receiver can tell interim values from the final one.
    connect(m_ui->intensitySlider, &QSlider::sliderReleased, this, [this] {
        Finish(IntensityChangeEnded);
        m_ui->intensitySlider->setToolTip(IntensityTip(m_ui->intensitySlider->value()));
    });
    connect(m_ui->intensitySlider, &ClickSlider::wheelFinished, this,
            [this] { Finish(IntensityChangeEnded); });
}

EffectPresetWidget::~EffectPresetWidget() = default;

// The action has to be stored before the signal goes out, because the connected slot reads it back
// while the signal is still being delivered.
void EffectPresetWidget::Finish(int action)
{
    m_lastAction = action;
    emit editingFinish();
}

int EffectPresetWidget::GetLastAction() const
{
    return m_lastAction;
}

int EffectPresetWidget::GetIntensity() const
{
    return m_ui->intensitySlider->value();
}

bool EffectPresetWidget::IsFavourite() const
{
    return m_ui->favouriteButton->isChecked();
}

void EffectPresetWidget::SetPresetName(const std::string& name)
{
    // The untranslated name is kept, since it is the lookup key when the language changes later.
    m_presetName = name;
    UpdateText();
}

void EffectPresetWidget::UpdateText()
{
    m_ui->presetNameLbel->setText(QCoreApplication::translate("EffectPresetWidget", m_presetName.c_str()));
}

// The range is set before the value because a slider clamps to its current range: with the maximum
// still at 100, a value of 150 for a new range of 0 to 200 would end up as 100.
void EffectPresetWidget::SetIntensity(int minimum, int maximum, int value)
{
    const QSignalBlocker blocker(m_ui->intensitySlider);
    m_ui->intensitySlider->setMinimum(minimum);
    m_ui->intensitySlider->setMaximum(maximum);
    m_ui->intensitySlider->setValue(value);
    m_ui->intensitySlider->setToolTip(IntensityTip(value));
}

// The slider needs both flags, the button row only the first: a preset applied without an
// intensity shows reset and apply but no slider.
void EffectPresetWidget::SetApplied(bool applied, bool hasIntensity)
{
    const QSignalBlocker blocker(m_ui->activateButton);
    m_ui->activateButton->setChecked(applied);
    const bool slider = applied && hasIntensity;
    m_ui->intensitySlider->setVisible(slider);
    m_ui->applyContainer->setVisible(applied);
    updateGeometry();
    Util::ApplyWidgetStyle(m_ui->activateButton, slider ? QStringLiteral("true") : QStringLiteral("false"),
                           "Intensity");
}

void EffectPresetWidget::SetFavourite(bool favourite)
{
    const QSignalBlocker blocker(m_ui->favouriteButton);
    m_ui->favouriteButton->setChecked(favourite);
}

void EffectPresetWidget::SetDownloadable(bool downloadable)
{
    // The tile is refilled many times, so an existing button is kept and its signal stays
    // connected just once.
    if (!downloadable || m_downloadButton)
        return;
    m_downloadButton = new DownloadableButton(this);
    m_downloadButton->SetResourceName(QStringLiteral("effect"));
    // Over the thumbnail, below the name and the favourite button's line.
    const int header = m_ui->headerFrame->sizeHint().height();
    // With a preview of 200 x 100 and a header of 30, the button covers 200 x 70 starting at y =
    // 30. A header taller than the preview gives height 0, not a negative one.
    m_downloadButton->setGeometry(0, header, m_previewSize.width(),
                                  std::max(0, m_previewSize.height() - header));
    m_downloadButton->raise();
    connect(m_downloadButton, &DownloadableButton::startDownload, this,
            [this] { Finish(DownloadRequested); });
}

void EffectPresetWidget::SetDownloadableStatus(const DownloadInfo& info)
{
    if (m_downloadButton)
        m_downloadButton->OnStatusChanged(info);
}

void EffectPresetWidget::SetPreview(const QPixmap& preview)
{
    m_ui->activateButton->SetPreview(preview, 0, 0);
}

void EffectPresetWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The preset name comes from the model and not from the form, so it has to be translated
        // separately, after the form has set its own texts.
        UpdateText();
    }
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
