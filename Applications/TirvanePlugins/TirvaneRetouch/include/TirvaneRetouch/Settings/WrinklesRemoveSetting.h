#pragma once

#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The wrinkle item: one brush that selects what the edge removal smooths.
class TIRVANERETOUCH_EXPORT WrinklesRemoveSetting : public RetouchSetting
{
    Q_OBJECT

public:
    explicit WrinklesRemoveSetting(Initializer&& initializer);
    ~WrinklesRemoveSetting() override;

    // Registers the item's single paint mode with a foreground-selecting brush.
    void Initialize(std::shared_ptr<IPaintTool> paintTool) override;

protected:
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
