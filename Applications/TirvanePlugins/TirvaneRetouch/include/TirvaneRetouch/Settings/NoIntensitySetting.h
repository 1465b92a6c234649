#pragma once

#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The blemish item: its click brush brings its own effects; the brush learns where the item's run began.
class TIRVANERETOUCH_EXPORT NoIntensitySetting : public RetouchSetting
{
    Q_OBJECT

public:
    explicit NoIntensitySetting(Initializer&& initializer);
    ~NoIntensitySetting() override;

    // After the apply the brush set on the document carries the new reset index.
    void ApplyChanges() override;

protected:
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
    void PaintReInit() const override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
