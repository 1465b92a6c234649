#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <QFrame>
#include <QString>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

// The options panel of one format in the save dialog. It edits a settings object of its format, puts
// that object into the dialog's settings list on request, describes the choice in a short text and adds
// its usage-statistics parameter. settingsChanged() follows every change the user makes.
class TIRVANEUI_EXPORT IFormatOptionsWidget : public QFrame
{
    Q_OBJECT

public:
    explicit IFormatOptionsWidget(QWidget* parent = nullptr);
    ~IFormatOptionsWidget() override;

    // Puts the panel's current settings into the list in place of earlier ones of its format.
    virtual void SaveToReplaceSettings(RudidUtil::IFormatSettings::List& settings) = 0;
    virtual QString toString() const = 0;
    // Adds the panel's entry; an entry already in the map keeps its value.
    virtual void UpdateStatisticsParameters(std::map<std::string, std::string>& parameters) const = 0;

signals:
    void settingsChanged();
};

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
