/*
 * Lets the user pick the JPEG quality for saving with a slider from 1 to 100, while the settings
 * hold it on an inverted scale where a lower number is better. The constructor takes the settings
 * from the caller's list, or the last stored quality when the list has none for JPEG. Each
 * finished slider move goes through OnQualityChanged into m_settings, and SaveToReplaceSettings
 * puts them into a list. The destructor stores the quality for the next panel.
 */
#include <TirvaneUI/UI/Dialogs/SaveOptions/JpegOptions.h>

#include "ui_JpegOptions.h"

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Codecs/IFormatCodec.h>

#include <QEvent>

#include <array>

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

namespace JpegOptionsDetail {

struct QualityRange
{
    int upperBound;
    const char* name;
};

// Upper bounds are inclusive and must ascend, because LevelName takes the first range that reaches
// the value: 30 is Low, 31 is Medium, 61 is High.
const std::array<QualityRange, 3> g_qualityRanges = {{{30, QT_TRANSLATE_NOOP("JpegOptions", "Low")},
                                                      {60, QT_TRANSLATE_NOOP("JpegOptions", "Medium")},
                                                      {100, QT_TRANSLATE_NOOP("JpegOptions", "High")}}};

bool OnQualityScale(int quality)
{
    return quality >= RudidUtil::JpegFormatSettings::BEST_QUALITY &&
           quality <= RudidUtil::JpegFormatSettings::LOWEST_QUALITY;
}

}  // namespace JpegOptionsDetail

// The QPointer does not own the panel: the parent deletes it, or the caller does when the parent
// is null.
QPointer<IFormatOptionsWidget> JpegOptions::Create(RudidUtil::IFormatSettings::List& settings,
                                                   QWidget* parent)
{
    return new JpegOptions(settings, parent);
}

JpegOptions::JpegOptions(RudidUtil::IFormatSettings::List& settings, QWidget* parent)
    : IFormatOptionsWidget(parent), m_form(std::make_unique<Ui::JpegOptions>())
{
    m_form->setupUi(this);

    bool listHasJpeg = false;
    m_settings = SettingsToEdit<RudidUtil::JpegFormatSettings>(RudidUtil::FormatHelper::FORMAT_JPEG, settings,
                                                               listHasJpeg);
    if (!listHasJpeg) {
        // The defaults know nothing of the last choice: start from it when it is one.
        const int stored = GetApplication().GetSettingsManager()->GetInt(StoredQualityKey(), 0);
        if (JpegOptionsDetail::OnQualityScale(stored))
            m_settings->SetQuality(stored);
    }

    connect(m_form->sliderQuality, &AbstractSliderWidget::valueChangeFinished, this,
            &JpegOptions::OnQualityChanged);
    m_form->sliderQuality->SetPercentMode(true);
    m_form->sliderQuality->SetVisibleConstraint(1, 100);
    const int value = ValueForQuality(m_settings->GetQuality());
    m_form->sliderQuality->SetValue(value);
    UpdateTexts(value);
}

JpegOptions::~JpegOptions()
{
    // The application can already be gone when the panel is destroyed, and then the quality is not
    // stored.
    if (App::Application* application = FindApplication())
        application->GetSettingsManager()->SetInt(StoredQualityKey(), m_settings->GetQuality());
}

int JpegOptions::ValueForQuality(int quality)
{
    // Maps quality 32 to 1 and quality 1 to 100, cutting off the fraction. Quality 4 gives 28 * 99
    // / 31 + 1 = 90.4, so the slider shows 90.
    return static_cast<int>((quality - 32) * -99.0 / 31.0 + 1.0);
}

int JpegOptions::QualityForValue(int value)
{
    // The inverse of ValueForQuality, also truncated: 90 gives 32 - 89 * 31 / 99 = 4.1, so quality
    // 4. Several slider values share one quality.
    return static_cast<int>((value - 1) * (1.0 - 32.0) / (100.0 - 1.0) + 32.0);
}

const char* JpegOptions::LevelName(int value)
{
    for (const JpegOptionsDetail::QualityRange& range : JpegOptionsDetail::g_qualityRanges)
        if (range.upperBound >= value)
            return range.name;
    return JpegOptionsDetail::g_qualityRanges.back().name;
}

std::string JpegOptions::StoredQualityKey()
{
    return RudidUtil::Settings::Name(RudidUtil::FormatHelper::FORMAT_JPEG, Conf::IFormatCodec::TAG_QUALITY,
                                     RudidUtil::Settings::FORMAT_SAVE_SETTINGS);
}

int JpegOptions::GetQuality() const
{
    return m_settings->GetQuality();
}

void JpegOptions::OnQualityChanged()
{
    const int quality = QualityForValue(m_form->sliderQuality->GetValue());
    m_settings->SetQuality(quality);
    // Show where the stored quality lies, as a new panel would.
    const int shown = ValueForQuality(quality);
    // The slider snaps to the value of the stored quality: 50 becomes quality 16, which is shown
    // as 52. Since 52 maps back to 16, the position is then stable.
    m_form->sliderQuality->SetValue(shown);
    UpdateTexts(shown);
    emit settingsChanged();
}

void JpegOptions::UpdateTexts(int value)
{
    const QString quality = tr("Quality");
    const QString level = tr(LevelName(value));
    m_summary = QStringLiteral("%1 (%2)").arg(quality, level);
    m_form->sliderQuality->setAccessibleName(
        QStringLiteral("<html><head/><body><p>%1: <b>%2</b></p></body></html>")
            .arg(quality, level));
}

QString JpegOptions::toString() const
{
    return m_summary;
}

void JpegOptions::UpdateStatisticsParameters(std::map<std::string, std::string>& parameters) const
{
    // The level name is sent untranslated, so it does not depend on the interface language. An
    // entry already under this key stays, because emplace does not overwrite.
    parameters.emplace(DovizIded::IStatisticsEventHandler::KEY_SAVING_IMAGE_JPEG_SETTINGS,
                       LevelName(ValueForQuality(m_settings->GetQuality())));
}

void JpegOptions::SaveToReplaceSettings(RudidUtil::IFormatSettings::List& settings)
{
    RudidUtil::FormatHelperQt::SetFormatSettingForFormat(settings, m_settings,
                                                         RudidUtil::FormatHelper::FORMAT_JPEG);
}

void JpegOptions::changeEvent(QEvent* event)
{
    IFormatOptionsWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_form->retranslateUi(this);
        // The summary and the accessible name are built in code, so retranslateUi does not refresh
        // them.
        UpdateTexts(m_form->sliderQuality->GetValue());
    }
}

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
