#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QFrame>
#include <QString>

#include <algorithm>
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

protected:
    // The settings a panel of the format edits: a copy of the list's own settings of that class, else the
    // format's defaults. ownInList tells whether the list had settings of its own.
    template <class FormatSettings>
    static SP<FormatSettings> SettingsToEdit(const std::string& format,
                                             const RudidUtil::IFormatSettings::List& settings,
                                             bool& ownInList)
    {
        const auto isOwn = [](const SP<RudidUtil::IFormatSettings>& entry) {
            return entry && entry->GetClassId() == FormatSettings::CLASS_ID;
        };
        ownInList = std::any_of(settings.begin(), settings.end(), isOwn);
        for (const SP<RudidUtil::IFormatSettings>& entry :
             RudidUtil::FormatHelperQt::GetSaveOptionsDefault(format, settings))
            if (isOwn(entry))
                return SP<FormatSettings>(dynamic_cast<FormatSettings*>(entry.get()));
        return SP<FormatSettings>(new FormatSettings());
    }
};

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
