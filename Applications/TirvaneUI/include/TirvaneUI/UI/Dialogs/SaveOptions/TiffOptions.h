#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/IFormatOptionsWidget.h>

#include <FormatInfo/Format/TiffFormatSettings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QPointer>

#include <memory>

namespace Ui {
class TiffOptions;
}  // namespace Ui

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

// The TIFF compression panel: PackBits, None, LZW or ZIP. Settings whose compression is none of these
// start on PackBits and say so. The last compression is stored in the preferences when the panel ends;
// a list without TIFF settings starts from that stored compression when it is one of the four.
class TIRVANEUI_EXPORT TiffOptions : public IFormatOptionsWidget
{
    Q_OBJECT

public:
    static QPointer<IFormatOptionsWidget> Create(RudidUtil::IFormatSettings::List& settings, QWidget* parent);

    TiffOptions(RudidUtil::IFormatSettings::List& settings, QWidget* parent);
    ~TiffOptions() override;

    void SaveToReplaceSettings(RudidUtil::IFormatSettings::List& settings) override;
    QString toString() const override;
    void UpdateStatisticsParameters(std::map<std::string, std::string>& parameters) const override;

    std::string GetCompression() const;
    // The preferences key of the last compression.
    static std::string StoredCompressionKey();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnCompressionChanged(int index);

private:
    std::unique_ptr<Ui::TiffOptions> m_form;
    SP<RudidUtil::TiffFormatSettings> m_settings;
    int m_initialIndex = -1;
};

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
