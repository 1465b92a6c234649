#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/IFormatOptionsWidget.h>

#include <FormatInfo/Format/JpegFormatSettings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QPointer>

#include <memory>

namespace Ui {
class JpegOptions;
}  // namespace Ui

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

// The JPEG quality panel: a slider from 1 (lowest) to 100 (best) over the settings' quality scale, 32
// (lowest) to 1 (best). The quality the settings hold is kept until the user moves the slider; after a
// move the slider shows the value that the stored quality maps back to, so what is shown is what a new
// panel shows for the same settings. The last quality is stored in the preferences when the panel ends;
// a list without JPEG settings starts from that stored quality when it lies on the scale.
class TIRVANEUI_EXPORT JpegOptions : public IFormatOptionsWidget
{
    Q_OBJECT

public:
    static QPointer<IFormatOptionsWidget> Create(RudidUtil::IFormatSettings::List& settings, QWidget* parent);

    JpegOptions(RudidUtil::IFormatSettings::List& settings, QWidget* parent);
    ~JpegOptions() override;

    void SaveToReplaceSettings(RudidUtil::IFormatSettings::List& settings) override;
    QString toString() const override;
    void UpdateStatisticsParameters(std::map<std::string, std::string>& parameters) const override;

    int GetQuality() const;

    // trunc((quality - 32) * -99 / 31 + 1) and trunc((value - 1) * -31 / 99 + 32).
    static int ValueForQuality(int quality);
    static int QualityForValue(int value);
    // "Low" up to 30, "Medium" up to 60, "High" above (untranslated).
    static const char* LevelName(int value);
    // The preferences key of the last quality.
    static std::string StoredQualityKey();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnQualityChanged();

private:
    void UpdateTexts(int value);

    std::unique_ptr<Ui::JpegOptions> m_form;
    SP<RudidUtil::JpegFormatSettings> m_settings;
    QString m_summary;
};

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
